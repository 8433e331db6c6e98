/*
 * Runs the catalogue's editing commands: the add menus, the category type menu, the deletions and
 * the drops. Each command gathers its input from the category list, the picture lists and the
 * dialogs reached through chooseFolder, choosePictures and ask. It then hands an edit to the
 * EditRunner and passes what comes back to ShowEdited, which brings the category list and the
 * picture page in line with the edit. The gate is closed around selection changes that must not
 * show a category of their own. lastFolder_ carries the folder chosen last into the next dialog.
 */
#include "gui/editing/catalogue_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QMenu>
#include <QStandardPaths>

#include "core/app/picture_files.h"
#include "core/app/session.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_list.h"
#include "gui/catalogue/picture_lists.h"
#include "gui/editing/attention.h"
#include "gui/editing/edit_runner.h"
#include "gui/widgets/control_makers.h"
#include "gui/widgets/refresh_gate.h"

namespace vorkel::gui {
namespace {

using namespace Qt::Literals::StringLiterals;

// Returns an empty string when the dialog is cancelled, which the add commands take as no command.
QString PlatformFolder(QWidget* parent, const QString& prompt, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, prompt, start, QFileDialog::ShowDirsOnly);
}

// The picture dialog's filter: all pictures together first, then one entry per kind, then all
// files; from core's one table, so that the dialog offers what a folder scan and a drop take.
QString PictureFilter() {
    // Qt separates the filters of one file dialog with ";;".
    return app::PictureDialogFilters().join(u";;"_s);
}

}  // namespace

CatalogueActions::CatalogueActions(app::Session& session, CataloguePanel& panel, RefreshGate& gate,
                                   StatusPanels* statusBar, QWidget* window)
    : QObject(window), session_(session), panel_(panel), gate_(gate), window_(window) {
    runner_ = new EditRunner(session, gate, statusBar, window);
    // Every command reaches the user only through these three callables, and each of them opens
    // its dialog on the window.
    chooseFolder = [this](const QString& prompt, const QString& start) {
        return PlatformFolder(window_, prompt, start);
    };
    choosePictures = [this](const QString& start) {
        // The masks stay out of sight: the kinds' names say enough, and all pictures' masks
        // are longer than a screen is wide.
        return QFileDialog::getOpenFileNames(window_, tr("Open"), start, PictureFilter(), nullptr,
                                             QFileDialog::HideNameFilterDetails);
    };
    ask = [this](const QString& text) { return AskAttention(window_, text); };
    BuildMenus(window);
    ConnectCommands();
    // Each showing of a category decides whether pictures can be added into it by hand.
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
    // The group makes Monitoring and Listed exclusive; which one is checked is set again each time
    // the menu opens.
    auto* typeGroup = new QActionGroup(pmCat);
    Monitoring1 = MenuItem(pmCat, "Monitoring1", tr("Monitoring"), -1, 1);
    Usual1 = MenuItem(pmCat, "Usual1", tr("Listed"), -1, 0);
    for (QAction* item : {Monitoring1, Usual1}) {
        item->setCheckable(true);
        typeGroup->addAction(item);
    }
}

void CatalogueActions::ConnectCommands() {
    // Each add item first asks for the Pictures page, then runs the command that its data() names.
    for (QAction* item : {AddFolderasnewCategory, Addnewcategory, AddFolderintocurrentCategoryL,
                          AddPicturesintocurrentCategoryL}) {
        connect(item, &QAction::triggered, this, [this, item] {
            Q_EMIT picturesPageWanted();
            RunAddCommand(item->data().toInt());
        });
    }
    connect(Monitoring1, &QAction::triggered, this, &CatalogueActions::Monitoring1Click);
    connect(Usual1, &QAction::triggered, this, &CatalogueActions::Usual1Click);
    // A left press on a row's Type cell asks for the same switch.
    connect(&panel_.categories(), &CategoryList::typeSwitchWanted, this,
            &CatalogueActions::SwitchCategoryType);
    // The type menu pops up on a row of the category list, with the row's type checked.
    connect(&panel_.categories(), &CategoryList::typeMenuWanted, this,
            [this](const QString& category, const QPoint& at) {
                // The row's name is kept so that Monitoring1Click and Usual1Click, which run once
                // the menu is chosen from, act on that category rather than on the current one.
                menuCategory_ = category;
                const bool monitoring = session_.CategoryType(menuCategory_) == app::kMonitoring;
                (monitoring ? Monitoring1 : Usual1)->setChecked(true);
                // The window comes to the front and is activated before the menu pops up at `at`.
                window_->raise();
                window_->activateWindow();
                pmCat->popup(at);
            });
}

void CatalogueActions::OnCategoryShown(int type) {
    // Type 1 is Monitoring, whose pictures come from its folders, so only a Listed category takes
    // pictures by hand.
    AddPicturesintocurrentCategoryL->setEnabled(type != 1);
}

void CatalogueActions::PrepareLastFolder() {
    // The first dialog starts in the Documents folder; after that, each dialog starts in the
    // folder chosen last.
    if (lastFolder_.isEmpty()) {
        lastFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
}

void CatalogueActions::ShowEdited(const app::EditResult& result) {
    // An edit that leaves no category empties both lists and clears the current picture.
    if (result.category.isEmpty()) {
        panel_.ShowNoCategory();
        return;
    }
    // Rows for the categories the edit made (a drop of several folders makes several).
    const QStringList rows = panel_.categories().CategoryRows();
    for (const QString& name : session_.CategoryNames()) {
        if (!rows.contains(name)) {
            panel_.categories().AddCategoryRow(name);
        }
    }
    panel_.pictures().SetPictureToSelect(result.pictureToSelect);
    // When the category is already current, ReselectCategory shows it again with the edit's
    // changes and the picture to select.
    if (panel_.categories().CurrentCategory() == result.category) {
        panel_.categories().ReselectCategory();
    } else {
        // The row may be selected already (the list moved the selection while the gate was
        // closed): select it afresh so that it is shown.
        {
            // With the gate closed, clearing the selection shows nothing; the selection that
            // follows is then a real change, and it shows the category.
            const GateClosed closed(gate_);
            panel_.categories().ClearSelection();
        }
        panel_.categories().SelectCategory(result.category);
    }
    panel_.categories().ScrollToCategory(result.category);
}

void CatalogueActions::RunAddCommand(int number) {
    // 1 adds a new category, 2 adds a folder as a new category, 3 adds a folder into the current
    // category and 4 adds pictures into it; any other number does nothing.
    switch (number) {
        case 1:
            AddNewCategory();
            break;
        case 2:
            AddFolderAsCategory();
            break;
        case 3:
            AddFolderToCategory();
            break;
        case 4:
            AddPicturesToCategory();
            break;
        default:
            break;
    }
}

void CatalogueActions::AddNewCategory() {
    const auto result = runner_->Run(app::edits::AddNewCategory{});
    // No result, or one that made nothing, leaves the lists as they were.
    if (!result || !result->result) {
        return;
    }
    ShowEdited(*result);
    // The new row's name is opened for editing at once.
    panel_.categories().EditCategoryName(result->category);
}

void CatalogueActions::AddFolderAsCategory() {
    PrepareLastFolder();
    const QString folder = chooseFolder(tr("Select folder to add as New Category"), lastFolder_);
    if (folder.isEmpty()) {
        return;
    }
    lastFolder_ = folder;
    // folderAsCategoryEnded follows whether or not the edit made anything, but neither signal is
    // sent when the dialog is cancelled.
    Q_EMIT folderAsCategoryStarted();
    const auto result = runner_->Run(app::edits::AddFolderAsCategory{folder});
    if (result && result->result) {
        ShowEdited(*result);
    }
    Q_EMIT folderAsCategoryEnded();
}

void CatalogueActions::AddFolderToCategory() {
    const QString category = panel_.categories().CurrentCategory();
    // Without a current category there is nothing to add into, so no dialog opens.
    if (category.isEmpty()) {
        return;
    }
    PrepareLastFolder();
    const QString folder =
        chooseFolder(tr("Select folder to add into Category: ") + category, lastFolder_);
    if (folder.isEmpty()) {
        return;
    }
    lastFolder_ = folder;
    const auto result = runner_->Run(app::edits::AddFolderToCategory{category, folder});
    if (result && result->result) {
        ShowEdited(*result);
    }
}

void CatalogueActions::AddPicturesToCategory() {
    const QString category = panel_.categories().CurrentCategory();
    // A Monitoring category takes no pictures by hand, which matches the menu item that
    // OnCategoryShown disables.
    if (category.isEmpty() || panel_.pictures().CurrentType() != app::kListed) {
        return;
    }
    PrepareLastFolder();
    const QStringList files = choosePictures(lastFolder_);
    if (files.isEmpty()) {
        return;
    }
    const auto result = runner_->Run(app::edits::AddPicturesToCategory{category, files});
    if (result && result->result) {
        ShowEdited(*result);
    }
}

void CatalogueActions::Monitoring1Click() {
    // Choosing the type the category already has does nothing; only the other type starts a
    // switch.
    if (!menuCategory_.isEmpty() && session_.CategoryType(menuCategory_) == app::kListed) {
        SwitchCategoryType(menuCategory_);
    }
}

void CatalogueActions::Usual1Click() {
    if (!menuCategory_.isEmpty() && session_.CategoryType(menuCategory_) == app::kMonitoring) {
        SwitchCategoryType(menuCategory_);
    }
}

void CatalogueActions::SwitchCategoryType(const QString& category) {
    // The switch is ignored while the runner is busy with another edit, and for an empty name.
    if (runner_->Busy() || category.isEmpty()) {
        return;
    }
    // The row is selected first, so the category named in the question is the one on show.
    panel_.categories().SelectCategory(category);
    const bool toMonitoring = session_.CategoryType(category) == app::kListed;
    // For a Listed category "Cats" the question reads: Do you really want to change type of the
    // category "Cats" to monitoring?
    const QString text =
        QStringLiteral("Do you really want to change type of the category \"") + category +
        (toMonitoring ? QStringLiteral("\" to monitoring?") : QStringLiteral("\" to listed?"));
    if (!ask(text)) {
        return;
    }
    const auto result = runner_->Run(app::edits::SwitchCategoryType{category, toMonitoring});
    // Any result the runner returns is shown here, without checking its result flag as the add
    // commands do.
    if (result) {
        ShowEdited(*result);
    }
}

void CatalogueActions::tbDelPicsClick() {
    const QString category = panel_.categories().CurrentCategory();
    // A Monitoring category whose folders hold no pictures can still lose a folder.
    if (category.isEmpty() || (panel_.pictures().CurrentType() == app::kListed &&
                               panel_.pictures().PictureCount() == 0)) {
        return;
    }
    std::optional<app::EditResult> result;
    // For a Listed category, the marked pictures themselves are removed after one question.
    if (panel_.pictures().CurrentType() == app::kListed) {
        Q_EMIT picturesPageWanted();
        const QStringList ids = panel_.pictures().SelectedPictureIds();
        if (ids.isEmpty() || !ask(tr("Marked pictures will be deleted from list!"))) {
            return;
        }
        result = runner_->Run(app::edits::RemovePictures{category, ids});
    } else if (panel_.pictures().MonitorTab() == 0) {
        // Marked pictures stand for the folders that hold them: those are shown, then asked for.
        const QStringList ids = panel_.pictures().SelectedPictureFolderIds();
        // While the question is open, the folder tab shows those folders marked; afterwards they
        // are unmarked and the Pictures tab comes back, whatever the answer was.
        panel_.pictures().SetMonitorTab(1);
        panel_.pictures().SelectFolderRows(ids);
        const bool yes = !ids.isEmpty() && ask(tr("Marked folders will be deleted from list!"));
        panel_.pictures().SelectFolderRows({});
        if (yes) {
            result = runner_->Run(app::edits::RemoveFolders{category, ids});
        }
        panel_.pictures().SetMonitorTab(0);
    } else {
        // Every marked folder goes, after one question that names them all.
        const QStringList ids = panel_.pictures().SelectedFolderIds();
        const QStringList paths = panel_.pictures().SelectedFolderPaths();
        if (ids.isEmpty()) {
            return;
        }
        // For example, marked paths /a and /b give the question: Folders: "/a", "/b" will be
        // deleted from list!
        const QString question = ids.size() == 1 ? tr("Folder: \"") + paths.constFirst() +
                                                       tr("\" will be deleted from list!")
                                                 : tr("Folders: \"%1\" will be deleted from list!")
                                                       .arg(paths.join(QStringLiteral("\", \"")));
        if (!ask(question)) {
            return;
        }
        // The folder rows are unmarked before the edit runs.
        panel_.pictures().SelectFolderRows({});
        result = runner_->Run(app::edits::RemoveFolders{category, ids});
    }
    if (result) {
        ShowEdited(*result);
    }
}

void CatalogueActions::tbDelCatClick() {
    Q_EMIT picturesPageWanted();
    const QString category = panel_.categories().CurrentCategory();
    // Nothing is deleted unless a category is current, its row is also selected and the answer is
    // Yes.
    if (category.isEmpty() || !panel_.categories().HasSelection() ||
        !ask(tr("Category: ") + category + tr(" will be deleted!"))) {
        return;
    }
    // The list's present rows are handed to the edit together with the category.
    const QStringList rows = panel_.categories().CategoryRows();
    const auto result = runner_->Run(app::edits::DeleteCategory{category, rows});
    if (!result) {
        return;
    }
    {
        // The row is removed with the gate closed, so any selection change the removal causes
        // shows nothing before ShowEdited decides what to show.
        const GateClosed closed(gate_);
        panel_.categories().RemoveCategoryRow(category);
    }
    // Focus returns to the category list before the result is shown.
    panel_.categories().TakeFocus();
    ShowEdited(*result);
}

void CatalogueActions::DropPaths(app::DropZone zone, const QStringList& paths) {
    std::optional<app::DropTarget> target;
    // A drop with no current category carries no target; otherwise the target is the current
    // category with the type of the category shown last.
    if (!panel_.categories().CurrentCategory().isEmpty()) {
        target =
            app::DropTarget{panel_.categories().CurrentCategory(), panel_.pictures().CurrentType()};
    }
    const auto result = runner_->Run(app::edits::Drop{zone, paths, target});
    if (result) {
        ShowEdited(*result);
    }
}

}  // namespace vorkel::gui
