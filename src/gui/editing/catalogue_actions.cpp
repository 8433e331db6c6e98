#include "gui/editing/catalogue_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "gui/catalogue/catalogue_panel.h"
#include "gui/widgets/control_makers.h"

namespace vorkel::gui {

CatalogueActions::CatalogueActions(app::Session& session, CataloguePanel& panel, QWidget* window)
    : QObject(window), session_(session), panel_(panel) {
    BuildMenus(window);
    connect(&panel_, &CataloguePanel::categoryShown, this,
            [this](const QString&, int type) { OnCategoryShown(type); });
}

CatalogueActions::~CatalogueActions() = default;

void CatalogueActions::BuildMenus(QWidget* window) {
    pmAdd = new QMenu(window);
    pmAdd->setObjectName(QStringLiteral("pmAdd"));
    AddFolderasnewCategory =
        MenuItem(pmAdd, "AddFolderasnewCategory", tr("Add Folder as new Category"), 4, 2);
    Addnewcategory = MenuItem(pmAdd, "Addnewcategory", tr("Add new category"), 3, 1);

    pmAddCL = new QMenu(window);
    pmAddCL->setObjectName(QStringLiteral("pmAddCL"));
    AddFolderintocurrentCategoryL = MenuItem(pmAddCL, "AddFolderintocurrentCategoryL",
                                             tr("Add Folder into current Category"), 5, 3);
    AddPicturesintocurrentCategoryL = MenuItem(pmAddCL, "AddPicturesintocurrentCategoryL",
                                               tr("Add Pictures into current Category"), 6, 4);

    pmCat = new QMenu(window);
    pmCat->setObjectName(QStringLiteral("pmCat"));
    auto* typeGroup = new QActionGroup(pmCat);
    Monitoring1 = MenuItem(pmCat, "Monitoring1", tr("Monitoring"), -1, 1);
    Usual1 = MenuItem(pmCat, "Usual1", tr("Listed"), -1, 0);
    for (QAction* item : {Monitoring1, Usual1}) {
        item->setCheckable(true);
        typeGroup->addAction(item);
    }
}

void CatalogueActions::OnCategoryShown(int type) {
    AddPicturesintocurrentCategoryL->setEnabled(type != 1);
}

}  // namespace vorkel::gui
