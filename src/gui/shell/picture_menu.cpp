// The picture list's context menu: applying, preview mode and removing, each the command the
// toolbar, the double click and the keys of the list already run. The keys of the menu's actions
// are the list's own keys, so each key has one path.
#include <QAction>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>

#include "gui/catalogue/catalogue_panel.h"
#include "gui/editing/catalogue_actions.h"
#include "gui/shell/main_window.h"
#include "gui/wallpaper/preview_controller.h"
#include "gui/widgets/resize_watch.h"

namespace vorkel::gui {
namespace {

QAction* MenuCommand(QMenu* menu, QWidget* list, const char* name, const QString& caption,
                     const QList<QKeySequence>& keys) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    if (!keys.isEmpty()) {
        list->addAction(action);  // the key works while the list has the focus
    }
    return action;
}

}  // namespace

void TForm_main::BuildPictureMenu() {
    QTreeView* list = catalogue_->lvList;
    pmList = new QMenu(this);
    pmList->setObjectName(QStringLiteral("pmList"));
    pmList->setAccessibleName(tr("Picture menu"));
    // The first key is the one the menu shows; Return is the main keyboard's Enter.
    ApplyWallpaper1 = MenuCommand(pmList, list, "ApplyWallpaper1", tr("Apply as wallpaper"),
                                  {QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    PreviewMode1 = MenuCommand(pmList, list, "PreviewMode1", tr("Preview"), {});
    PreviewMode1->setCheckable(true);
    RemoveFromList1 = MenuCommand(pmList, list, "RemoveFromList1", tr("Remove from list"),
                                  QKeySequence::keyBindings(QKeySequence::Delete));

    connect(ApplyWallpaper1, &QAction::triggered, preview_, &PreviewController::lvListDblClick);
    connect(PreviewMode1, &QAction::triggered, preview_, &PreviewController::sbPreviewWallClick);
    connect(tbPreviewWall, &QToolButton::toggled, PreviewMode1, &QAction::setChecked);
    connect(RemoveFromList1, &QAction::triggered, editing_, &CatalogueActions::tbDelPicsClick);

    // A mouse request arrives at the list's viewport, a keyboard one at the list.
    for (QWidget* target : {static_cast<QWidget*>(list), list->viewport()}) {
        WatchEvent(target, QEvent::ContextMenu, [this, list, target](QEvent* event) {
            const auto* request = static_cast<QContextMenuEvent*>(event);
            PopUpPictureMenu(request->reason() == QContextMenuEvent::Keyboard,
                             list->viewport()->mapFrom(target, request->pos()));
            return true;
        });
    }
}

void TForm_main::PopUpPictureMenu(bool byKeyboard, const QPoint& at) {
    QTreeView* list = catalogue_->lvList;
    const QModelIndex index = byKeyboard ? list->currentIndex() : list->indexAt(at);
    if (!index.isValid()) {
        return;  // empty space shows no menu
    }
    // The row under the mouse is the one the commands take, unless it is one of the marked rows.
    if (!list->selectionModel()->isRowSelected(index.row(), index.parent())) {
        list->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    const QPoint point = byKeyboard ? list->visualRect(index).center() : at;
    pmList->popup(list->viewport()->mapToGlobal(point));
}

}  // namespace vorkel::gui
