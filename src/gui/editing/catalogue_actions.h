#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>

#include "core/app/catalogue_edit.h"

class QAction;
class QMenu;
class QWidget;

namespace vorkel::app {
class Session;
}

namespace vorkel::gui {

class CataloguePanel;
class EditRunner;
class RefreshGate;
class StatusPanels;

// The commands that change the catalogue: the add menus of the toolbar (`pmAdd`, `pmAddCL`), the
// category type menu `pmCat`, removing pictures, folders and categories, and drops. Each asks
// what it must (a chooser, an "Attention" question), runs one core edit through the EditRunner
// and shows the result through the catalogue panel.
class CatalogueActions : public QObject {
    Q_OBJECT

  public:
    CatalogueActions(app::Session& session, CataloguePanel& panel, RefreshGate& gate,
                     StatusPanels* statusBar, QWidget* window);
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

    EditRunner& runner() { return *runner_; }

    // A category was shown: "Add Pictures into current Category" is for Listed ones only.
    void OnCategoryShown(int type);

    // --- commands -----------------------------------------------------------------------------
    // 1 AddNewCategory, 2 AddFolderAsCategory, 3 AddFolderToCategory, 4 AddPicturesToCategory.
    void RunAddCommand(int number);
    void AddNewCategory();
    void AddFolderAsCategory();
    void AddFolderToCategory();
    void AddPicturesToCategory();
    // The type menu on the row of `menuCategory_` (set when the menu pops up).
    void Monitoring1Click();
    void Usual1Click();
    // Switches `category` to the other type after the question.
    void SwitchCategoryType(const QString& category);
    // Remove Picture(s)/Folder(s) from List; Remove Category. Also the Delete keys of the lists.
    void tbDelPicsClick();
    void tbDelCatClick();
    // Local files and folders dropped on the window, in the zone the drop point lies in.
    void DropPaths(app::DropZone zone, const QStringList& paths);

    // --- what the commands ask; the platform's dialogs unless a test replaces them --------------
    // A folder, or empty when cancelled.
    std::function<QString(const QString& prompt, const QString& startFolder)> chooseFolder;
    // Picture files, or none when cancelled.
    std::function<QStringList(const QString& startFolder)> choosePictures;
    // The "Attention" question: true for Yes.
    std::function<bool(const QString& text)> ask;
    // The folder last chosen in a folder chooser; the documents folder until then.
    const QString& LastFolder() const { return lastFolder_; }

  Q_SIGNALS:
    // A command wants page 0 ("Pictures/Folders") shown.
    void picturesPageWanted();
    // A folder is being added as a new category: the change timer waits until it has ended.
    void folderAsCategoryStarted();
    void folderAsCategoryEnded();

  private:
    void BuildMenus(QWidget* window);
    void ConnectCommands();
    // Makes `lastFolder_` the documents folder while it is empty.
    void PrepareLastFolder();
    // Shows the category of an edit anew (forced re-selection), with its new row when it is new.
    void ShowEdited(const app::EditResult& result);

    app::Session& session_;
    CataloguePanel& panel_;
    RefreshGate& gate_;
    QWidget* window_;
    EditRunner* runner_ = nullptr;
    QString lastFolder_;
    QString menuCategory_;
};

}  // namespace vorkel::gui
