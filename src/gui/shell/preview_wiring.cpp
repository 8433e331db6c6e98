// The main window's side of applying and preview mode: the hooks the preview controller calls,
// and the buttons and the double click that start them.
#include <QMessageBox>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

#include "core/app/session.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/shell/main_window.h"
#include "gui/wallpaper/preview_controller.h"
#include "gui/widgets/accessible_buttons.h"
#include "gui/widgets/resize_watch.h"
#include "gui/widgets/status_panels.h"

namespace vorkel::gui {

void TForm_main::BuildPreview() {
    PreviewWindowHooks hooks;
    hooks.currentPicture = [this] { return catalogue_->CurrentPicturePath(); };
    hooks.showFirstPage = [this] { pcMain->setCurrentIndex(0); };
    hooks.setTranslucent = [this](bool on) { SetAlphaBlend(on); };
    hooks.showLayout = [this](bool preview) {
        ShowLayout(preview ? WindowLayout::Preview : WindowLayout::Normal);
    };
    hooks.tbMiniClick = [this] { tbMiniClick(); };
    hooks.tbMaxiClick = [this] { tbMaxiClick(); };
    hooks.compactMode = [this] { return compactMode; };
    hooks.justMini = [this] { return justMini; };
    hooks.storeJustMini = [this] {
        justMini = true;
        session_->SetJustMini(true);
        SaveSettings();
    };
    hooks.mainHidden = [this] { return mainHidden; };
    hooks.showMain = [this](bool show) {
        if (show) {
            OpenFromTray();
        } else {
            HideMain();
        }
    };
    hooks.tell = [this](const QString& why) {
        QMessageBox::information(this, QStringLiteral("Vorkel"), why);
    };
    hooks.note = [this](const QString& text) { sbMain->setPanelText(kMessagePanel, text); };
    preview_ = new PreviewController(*session_, gate_, tbPreviewWall, std::move(hooks), this);
    connect(tbChangeWall, &QToolButton::clicked, preview_, &PreviewController::sbChangeWallClick);
    // A click or an assistive technology's "Toggle" switches preview mode.
    OnChosen(tbPreviewWall, preview_, [this](bool) { preview_->sbPreviewWallClick(); });
    // A double click anywhere in the picture list applies the current picture, on a row or on
    // the empty space below the rows; so does Enter on the list (the key of the list's menu,
    // shell/picture_menu.cpp).
    WatchEvent(catalogue_->lvList->viewport(), QEvent::MouseButtonDblClick, [this](QEvent* event) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            preview_->lvListDblClick();
        }
        return false;
    });
    connect(catalogue_, &CataloguePanel::currentPictureChanging, preview_,
            &PreviewController::PrepareRedraw);
    connect(catalogue_, &CataloguePanel::currentPictureChanged, preview_,
            &PreviewController::RedrawPreview);
}

}  // namespace vorkel::gui
