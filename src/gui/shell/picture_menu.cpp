// The picture list's context menu: applying, preview mode and removing, each the command the
// toolbar, the double click and the keys of the list already run. The keys of the menu's actions
// are the list's own keys, so each key has one path.
#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/picture_lists.h"
#include "gui/editing/catalogue_actions.h"
#include "gui/shell/main_window.h"
#include "gui/wallpaper/preview_controller.h"

namespace vorkel::gui {
namespace {

QAction* MenuCommand(QMenu* menu, PictureLists& list, const char* name, const QString& caption,
                     const QList<QKeySequence>& keys) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    if (!keys.isEmpty()) {
        list.AddPictureListCommand(action);  // the key works while the list has the focus
    }
    return action;
}

}  // namespace

void TForm_main::BuildPictureMenu() {
    PictureLists& list = catalogue_->pictures();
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
    // The list asks for the menu on a row (by the mouse or the keyboard); on empty space it does
    // not ask.
    connect(&list, &PictureLists::pictureMenuWanted, pmList,
            [this](const QPoint& globalPos) { pmList->popup(globalPos); });
}

}  // namespace vorkel::gui
