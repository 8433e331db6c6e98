// The category list, built once at start-up from the catalogue's category sections.
#include <QTreeWidget>

#include "core/catalogue/records.h"
#include "gui/editing/category_item.h"
#include "gui/shell/main_window.h"

namespace vorkel::gui {
namespace {
constexpr int kMaxCaptionLength = 100;
}  // namespace

void TForm_main::FillCategoryList() {
    const QStringList sections = catalogueIni->ReadSections();
    lvCategory->clear();
    QList<QTreeWidgetItem*> items;
    for (const QString& section : sections) {
        if (!section.startsWith(catalogue::kCategorySectionPrefix)) {
            continue;
        }
        const QString name =
            section.mid(catalogue::kCategorySectionPrefix.size()).left(kMaxCaptionLength);
        items << new CategoryItem({name, catalogue::ReadSummaryType(*catalogueIni, section),
                                   catalogue::ReadSummaryAmount(*catalogueIni, section),
                                   catalogue::ReadSummarySize(*catalogueIni, section)});
    }
    lvCategory->addTopLevelItems(items);
    if (lvCategory->topLevelItemCount() > 0) {
        lvCategory->setCurrentItem(lvCategory->topLevelItem(0));
    }
}

}  // namespace vorkel::gui
