#pragma once

#include <QObject>

#include "core/app/app_settings.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QMenu;
class QScrollArea;
class QToolButton;
class QWidget;

namespace vorkel::app {
class Session;
}

namespace vorkel::gui {

class ColourBox;

// The picture options: the page "Picture Options" (background colour, arrangement, turn and
// "Turn by camera orientation", interpolation) and the compact window's option toolbar `tbPropMini`
// with its menus. It owns these widgets and their handlers; the options in force are the session's.
class PictureOptionsPanel : public QObject {
    Q_OBJECT

  public:
    explicit PictureOptionsPanel(app::Session& session, QWidget* window);
    ~PictureOptionsPanel() override;

    // --- the page ---------------------------------------------------------------------------
    QWidget* page = nullptr;  // "tsPictureOptions"
    QScrollArea* sbPO = nullptr;
    ColourBox* cb_fon = nullptr;
    QGroupBox* gb_arrange = nullptr;
    QButtonGroup* arrangeGroup = nullptr;
    QToolButton* sb_posauto = nullptr;
    QToolButton* sb_s = nullptr;
    QToolButton* sb_sc = nullptr;
    QToolButton* sb_sb = nullptr;
    QToolButton* sb_ns = nullptr;
    QToolButton* sb_tc = nullptr;
    QToolButton* sb_tb = nullptr;
    QGroupBox* gb_turn = nullptr;
    QButtonGroup* turnGroup = nullptr;
    QToolButton* sb_tNone = nullptr;
    QToolButton* sb_tleft = nullptr;
    QToolButton* sb_tright = nullptr;
    QToolButton* sb_t180 = nullptr;
    QCheckBox* cbCameraOrientation = nullptr;  // "Turn by camera orientation"
    QGroupBox* rgInterpol = nullptr;
    QButtonGroup* interpolGroup = nullptr;

    // --- the compact toolbar ----------------------------------------------------------------
    QWidget* tbPropMini = nullptr;
    QToolButton* tbArrange = nullptr;
    QToolButton* tbTurn = nullptr;
    ColourBox* tbcbFon = nullptr;
    QMenu* pmArrange = nullptr;
    QMenu* pmTurn = nullptr;

    // The controls as the settings read at start-up say (the session holds the same options).
    void ApplyStartupSettings(const app::StartupSettings& read, qint32 fillColour);

    // A colour chosen in either colour box: the other shows it, the session stores it.
    void cb_fonChange(ColourBox* box);

    // --- the handlers (user actions only: building and start-up do not run them) ----------
    // An arrangement button, by its tag: the code and "Auto" follow it; tbArrange shows its item.
    void sb_posautoClick(int tag);
    // A pmArrange item: tbArrange shows it and its button is pressed; "Auto" keeps the code.
    void AutoClick(QAction* item);
    // A click on tbArrange's face repeats the item it shows.
    void tbArrangeClick();
    // A turn button, by its tag: the turn adds up; tbTurn shows the matching pmTurn item.
    void TurnButtonClick(int tag);
    // A pmTurn item: tbTurn shows it; the turn buttons do not follow.
    void noturnClick(QAction* item);
    // A click on tbTurn's face repeats the turn step it shows.
    void tbTurnClick();
    void ApplyTurn(int tag);
    void rgInterpolClick(int index);
    // "Turn by camera orientation": stored at once; the picture is composed upright or as stored.
    void cbCameraOrientationClick(bool on);

  private:
    void BuildPage();
    void BuildCompactToolbar(QWidget* window);
    // `button` shows `item`'s caption, hint and picture, and remembers it in `shown`.
    static void ShowItem(QToolButton* button, QAction* item, QAction*& shown);

    app::Session& session_;
    QWidget* window_;
    QAction* shownArrangeItem_ = nullptr;
    QAction* shownTurnItem_ = nullptr;
};

}  // namespace vorkel::gui
