// The category list, built once at start-up from the catalogue's category sections.
#include <QTreeWidget>

#include "core/app/session.h"
#include "core/catalogue/records.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_item.h"

namespace vorkel::gui {
namespace {
constexpr int kMaxCaptionLength = 100;
}  // namespace

void CataloguePanel::FillCategoryList() {
    const ini::IniStore& store = session_.Catalogue();
    const QStringList sections = store.ReadSections();
    lvCategory->clear();
    QList<QTreeWidgetItem*> items;
    for (const QString& section : sections) {
        if (!section.startsWith(catalogue::kCategorySectionPrefix)) {
            continue;
        }
        const QString name =
            section.mid(catalogue::kCategorySectionPrefix.size()).left(kMaxCaptionLength);
        items << new CategoryItem({name, catalogue::ReadSummaryType(store, section),
                                   catalogue::ReadSummaryAmount(store, section),
                                   catalogue::ReadSummarySize(store, section)});
    }
    lvCategory->addTopLevelItems(items);
    if (lvCategory->topLevelItemCount() > 0) {
        lvCategory->setCurrentItem(lvCategory->topLevelItem(0));
    }
}

}  // namespace vorkel::gui
