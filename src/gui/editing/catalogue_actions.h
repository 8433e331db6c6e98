#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace vorkel::app {
class Session;
}

namespace vorkel::gui {

class CataloguePanel;

// The commands that change the catalogue: the add menus of the toolbar (`pmAdd`, `pmAddCL`) and
// the category type menu `pmCat`, with the actions the toolbar buttons take as their defaults.
// Every edit goes through the session and is shown by the catalogue panel.
class CatalogueActions : public QObject {
    Q_OBJECT

  public:
    CatalogueActions(app::Session& session, CataloguePanel& panel, QWidget* window);
    ~CatalogueActions() override;

    QMenu* pmAdd = nullptr;
    QAction* AddFolderasnewCategory = nullptr;
    QAction* Addnewcategory = nullptr;
    QMenu* pmAddCL = nullptr;
    QAction* AddFolderintocurrentCategoryL = nullptr;
    QAction* AddPicturesintocurrentCategoryL = nullptr;
    QMenu* pmCat = nullptr;
    QAction* Monitoring1 = nullptr;
    QAction* Usual1 = nullptr;

    // A category was shown: "Add Pictures into current Category" is for Listed ones only.
    void OnCategoryShown(int type);

  private:
    void BuildMenus(QWidget* window);

    app::Session& session_;
    CataloguePanel& panel_;
};

}  // namespace vorkel::gui
