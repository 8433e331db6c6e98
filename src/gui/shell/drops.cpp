// Drops from a file manager, and the wiring of the editing commands to the toolbar, the lists'
// Delete keys and the change timer.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "core/app/catalogue_edit.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_list.h"
#include "gui/catalogue/picture_lists.h"
#include "gui/editing/catalogue_actions.h"
#include "gui/shell/main_window.h"
#include "gui/wallpaper/change_controller.h"

namespace vorkel::gui {
namespace {

// The local paths of a drop; other URLs are left out.
QStringList LocalPaths(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

}  // namespace

void TForm_main::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalPaths(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TForm_main::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

void TForm_main::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalPaths(event->mimeData());
    if (paths.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    raise();
    activateWindow();
    const QPoint point = event->position().toPoint();
    app::DropZone zone = app::DropZone::Elsewhere;
    if (catalogue_->pictures().Covers(this, point)) {
        zone = app::DropZone::PictureArea;
    } else if (catalogue_->categories().Covers(this, point)) {
        zone = app::DropZone::CategoryList;
    }
    editing_->DropPaths(zone, paths);
}

void TForm_main::ConnectEditing() {
    CatalogueActions& editing = *editing_;
    // A button repeats the command last chosen from its menu.
    connect(editing.pmAdd, &QMenu::triggered, tbNewCat, &QToolButton::setDefaultAction);
    // The button of the second menu repeats its last command while the category allows it, and
    // is "Add Folder into current Category" otherwise (a disabled default action would disable
    // the whole button, and adding a folder is open to every category).
    auto fitAddButton = [this, &editing] {
        QAction* chosen = lastAddIntoCategory_ != nullptr ? lastAddIntoCategory_
                                                          : editing.AddFolderintocurrentCategoryL;
        tbNewCatList->setDefaultAction(chosen->isEnabled() ? chosen
                                                           : editing.AddFolderintocurrentCategoryL);
    };
    connect(editing.pmAddCL, &QMenu::triggered, this, [this, fitAddButton](QAction* item) {
        lastAddIntoCategory_ = item;
        fitAddButton();
    });
    connect(editing.AddPicturesintocurrentCategoryL, &QAction::enabledChanged, this, fitAddButton);
    connect(tbDelPics, &QToolButton::clicked, &editing, &CatalogueActions::tbDelPicsClick);
    connect(tbDelCat, &QToolButton::clicked, &editing, &CatalogueActions::tbDelCatClick);
    // The picture list's Delete key is the key of its menu (shell/picture_menu.cpp).
    connect(catalogue_->pictures().AddFolderListShortcut(QKeySequence::Delete),
            &QShortcut::activated, &editing, &CatalogueActions::tbDelPicsClick);
    connect(catalogue_->categories().AddShortcut(QKeySequence::Delete), &QShortcut::activated,
            &editing, &CatalogueActions::tbDelCatClick);
    connect(&editing, &CatalogueActions::picturesPageWanted, this,
            [this] { pcMain->setCurrentIndex(0); });
    connect(&editing, &CatalogueActions::folderAsCategoryStarted, changes_->ttChange,
            qOverload<>(&QTimer::stop));
    connect(&editing, &CatalogueActions::folderAsCategoryEnded, changes_->ttChange,
            qOverload<>(&QTimer::start));
}

}  // namespace vorkel::gui
