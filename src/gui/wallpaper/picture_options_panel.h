#pragma once

#include <QObject>

class QButtonGroup;
class QGroupBox;
class QMenu;
class QScrollArea;
class QToolButton;
class QWidget;

namespace vorkel::app {
class Session;
}
namespace vorkel::settings {
struct StartupSettings;
}

namespace vorkel::gui {

class ColourBox;

// The picture options: the page "Picture Options" (background colour, arrangement, turn,
// interpolation) and the compact window's option toolbar `tbPropMini` with its menus. It owns
// these widgets and their handlers; the options in force are the session's.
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
    void ApplyStartupSettings(const settings::StartupSettings& read, qint32 fillColour);

    // A colour chosen in either colour box: the other shows it, the session stores it.
    void cb_fonChange(ColourBox* box);

  private:
    void BuildPage();
    void BuildCompactToolbar(QWidget* window);

    app::Session& session_;
    QWidget* window_;
};

}  // namespace vorkel::gui
