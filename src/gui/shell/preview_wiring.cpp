// The main window's side of applying and preview mode: the hooks the preview controller calls,
// and the buttons and the double click that start them.
#include <QMessageBox>
#include <QTabWidget>
#include <QToolButton>

#include "core/app/session.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/picture_lists.h"
#include "gui/shell/main_window.h"
#include "gui/shell/window_modes.h"
#include "gui/wallpaper/preview_controller.h"
#include "gui/widgets/accessible_buttons.h"
#include "gui/widgets/status_panels.h"

namespace vorkel::gui {

void TForm_main::BuildPreview() {
    PreviewWindowHooks hooks;
    hooks.currentPicture = [this] { return catalogue_->pictures().CurrentPicturePath(); };
    hooks.showFirstPage = [this] { pcMain->setCurrentIndex(0); };
    // The window modes are the WindowModes object's (made after the panels); these only reach it.
    hooks.setTranslucent = [this](bool on) { modes_->SetAlphaBlend(on); };
    hooks.showLayout = [this](bool preview) {
        modes_->ShowLayout(preview ? WindowLayout::Preview : WindowLayout::Normal);
    };
    hooks.tbMiniClick = [this] { modes_->tbMiniClick(); };
    hooks.tbMaxiClick = [this] { modes_->tbMaxiClick(); };
    hooks.compactMode = [this] { return modes_->compactMode; };
    hooks.justMini = [this] { return modes_->justMini; };
    hooks.storeJustMini = [this] { modes_->StoreJustMini(); };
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
    connect(&catalogue_->pictures(), &PictureLists::pictureListDoubleClicked, preview_,
            &PreviewController::lvListDblClick);
    connect(catalogue_, &CataloguePanel::currentPictureChanging, preview_,
            &PreviewController::PrepareRedraw);
    connect(catalogue_, &CataloguePanel::currentPictureChanged, preview_,
            &PreviewController::RedrawPreview);
}

}  // namespace vorkel::gui
