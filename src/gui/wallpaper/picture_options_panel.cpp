// The picture-options page and the compact option toolbar: their groups, buttons and boxes with
// the captions, tags and items of the window's design, and the colour handler.
#include "gui/wallpaper/picture_options_panel.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/session.h"
#include "core/settings/settings_table.h"
#include "gui/widgets/colour_box.h"
#include "gui/widgets/control_makers.h"
#include "gui/widgets/failure_box.h"
#include "gui/widgets/icons.h"

namespace vorkel::gui {
namespace {

QToolButton* SpeedButton(QGroupBox* box, QButtonGroup* group, const char* name,
                         const QString& caption, int image, int tag) {
    auto* button = new QToolButton(box);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(caption.trimmed());
    button->setAccessibleName(caption.trimmed());
    button->setIcon(ListIcon("ilIcons", image));
    button->setIconSize({24, 24});
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCheckable(true);
    button->setProperty("tag", tag);
    group->addButton(button, tag);
    box->layout()->addWidget(button);
    return button;
}

}  // namespace

PictureOptionsPanel::PictureOptionsPanel(app::Session& session, QWidget* window)
    : QObject(window), session_(session), window_(window) {
    BuildPage();
    BuildCompactToolbar(window);
    connect(cb_fon, &ColourBox::colourChosen, this, [this] { cb_fonChange(cb_fon); });
    connect(tbcbFon, &ColourBox::colourChosen, this, [this] { cb_fonChange(tbcbFon); });
}

PictureOptionsPanel::~PictureOptionsPanel() = default;

void PictureOptionsPanel::BuildPage() {
    page = new QWidget;
    page->setObjectName(QStringLiteral("tsPictureOptions"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    sbPO = new QScrollArea(page);
    sbPO->setObjectName(QStringLiteral("sbPO"));
    sbPO->setWidgetResizable(true);
    sbPO->setFrameShape(QFrame::NoFrame);
    pageLayout->addWidget(sbPO);

    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);

    auto* fonLabel = new QLabel(tr("Background Color"), content);
    cb_fon = new ColourBox(content);
    cb_fon->setObjectName(QStringLiteral("cb_fon"));
    cb_fon->setAccessibleName(tr("Background Color"));
    cb_fon->setProperty("tag", 1);
    cb_fon->setMinimumWidth(160);
    fonLabel->setBuddy(cb_fon);
    auto* fonRow = new QHBoxLayout;
    fonRow->addWidget(fonLabel);
    fonRow->addWidget(cb_fon);
    fonRow->addStretch(1);
    grid->addLayout(fonRow, 0, 0, 1, 2);

    gb_arrange = new QGroupBox(tr("Arrangement"), content);
    gb_arrange->setObjectName(QStringLiteral("gb_arrange"));
    new QVBoxLayout(gb_arrange);
    arrangeGroup = new QButtonGroup(gb_arrange);
    arrangeGroup->setExclusive(true);
    sb_posauto = SpeedButton(gb_arrange, arrangeGroup, "sb_posauto", tr("Auto"), 25, 0);
    sb_s = SpeedButton(gb_arrange, arrangeGroup, "sb_s", tr("Stretch"), 16, 1);
    sb_sc =
        SpeedButton(gb_arrange, arrangeGroup, "sb_sc", tr("Stretch and Tile from center"), 18, 2);
    sb_sb =
        SpeedButton(gb_arrange, arrangeGroup, "sb_sb", tr("Stretch and Tile from border"), 17, 3);
    sb_ns = SpeedButton(gb_arrange, arrangeGroup, "sb_ns", tr("No stretch (original size)"), 15, 4);
    sb_tc = SpeedButton(gb_arrange, arrangeGroup, "sb_tc", tr("Tile from center"), 20, 5);
    sb_tb = SpeedButton(gb_arrange, arrangeGroup, "sb_tb", tr("Tile from border"), 19, 6);
    sb_posauto->setChecked(true);
    grid->addWidget(gb_arrange, 1, 0, 2, 1);

    gb_turn = new QGroupBox(tr("Turn"), content);
    gb_turn->setObjectName(QStringLiteral("gb_turn"));
    new QVBoxLayout(gb_turn);
    turnGroup = new QButtonGroup(gb_turn);
    turnGroup->setExclusive(true);
    sb_tNone = SpeedButton(gb_turn, turnGroup, "sb_tNone", tr("None"), 21, 1);
    sb_tleft = SpeedButton(gb_turn, turnGroup, "sb_tleft", tr("Left 90  "), 23, 2);
    sb_tright = SpeedButton(gb_turn, turnGroup, "sb_tright", tr("Right 90"), 22, 3);
    sb_t180 = SpeedButton(gb_turn, turnGroup, "sb_t180", tr("180   "), 24, 4);
    sb_tNone->setChecked(true);
    grid->addWidget(gb_turn, 1, 1);

    rgInterpol = new QGroupBox(tr("Interpolate"), content);
    rgInterpol->setObjectName(QStringLiteral("rgInterpol"));
    auto* radios = new QGridLayout(rgInterpol);
    interpolGroup = new QButtonGroup(rgInterpol);
    const QStringList filters = settings::InterpolationItems();
    constexpr int kRowsPerColumn = 3;
    for (int i = 0; i < filters.size(); ++i) {
        auto* radio = new QRadioButton(filters[i], rgInterpol);
        interpolGroup->addButton(radio, i);
        radios->addWidget(radio, i % kRowsPerColumn, i / kRowsPerColumn);
    }
    grid->addWidget(rgInterpol, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);

    sbPO->setWidget(content);
}

void PictureOptionsPanel::BuildCompactToolbar(QWidget* window) {
    pmArrange = new QMenu(window);
    pmArrange->setObjectName(QStringLiteral("pmArrange"));
    MenuItem(pmArrange, "Auto", tr("Auto"), 25, 99);
    MenuItem(pmArrange, "Stretch", tr("Stretch"), 16, 1);
    MenuItem(pmArrange, "StretchandTilefromcenter", tr("Stretch and Tile from center"), 18, 2);
    MenuItem(pmArrange, "StretchandTilefromborder", tr("Stretch and Tile from border"), 17, 3);
    MenuSeparator(pmArrange, "N1");
    MenuItem(pmArrange, "NoStretch", tr("No Stretch"), 15, 4);
    MenuItem(pmArrange, "Tilefromcenter", tr("Tile from center"), 20, 5);
    MenuItem(pmArrange, "Tilefromborder", tr("Tile from border"), 19, 6);

    pmTurn = new QMenu(window);
    pmTurn->setObjectName(QStringLiteral("pmTurn"));
    auto* turnItems = new QActionGroup(pmTurn);
    for (QAction* item : {MenuItem(pmTurn, "noturn", tr("no turn"), 21, 1),
                          MenuItem(pmTurn, "turnleft90", tr("turn left 90"), 23, 2),
                          MenuItem(pmTurn, "turnright90", tr("turn right 90"), 22, 3),
                          MenuItem(pmTurn, "turn180", tr("turn 180"), 24, 4)}) {
        item->setCheckable(true);
        turnItems->addAction(item);
    }
    pmTurn->actions().constFirst()->setChecked(true);

    tbPropMini = new QWidget(window);
    tbPropMini->setObjectName(QStringLiteral("tbPropMini"));
    ToolRow mini(tbPropMini);
    tbArrange = mini.Button("tbArrange", tr("Auto"), 25, pmArrange);
    tbTurn = mini.Button("tbTurn", tr("no turn"), 21, pmTurn);
    tbcbFon = new ColourBox(tbPropMini);
    tbcbFon->setObjectName(QStringLiteral("tbcbFon"));
    tbcbFon->setToolTip(tr("Background Color"));
    tbcbFon->setAccessibleName(tr("Background Color"));
    tbcbFon->setProperty("tag", 2);
    tbcbFon->setFixedWidth(137);
    mini.Add(tbcbFon);
    mini.End();
}

void PictureOptionsPanel::ApplyStartupSettings(const settings::StartupSettings& read,
                                               qint32 fillColour) {
    const settings::ArrangementState& arrangement = read.arrangement;
    if (QAbstractButton* code = arrangeGroup->button(arrangement.codeButton);
        code != nullptr && arrangement.codeButton > 0) {
        code->setChecked(true);
    }
    if (arrangement.autoDown) {
        sb_posauto->setChecked(true);
    }
    if (QAction* item = pmArrange->actions().value(arrangement.arrangeMenuIndex)) {
        tbArrange->setIcon(item->icon());
        tbArrange->setText(item->text());
        tbArrange->setToolTip(item->toolTip());
    }
    if (QAbstractButton* radio = interpolGroup->button(read.interpolationItem)) {
        radio->setChecked(true);
    }
    for (ColourBox* box : {cb_fon, tbcbFon}) {
        box->setSelectedColour(fillColour);
        box->setDefaultColour(fillColour);
    }
}

void PictureOptionsPanel::cb_fonChange(ColourBox* box) {
    const qint32 colour = box->selectedColour();
    ColourBox* other = box == cb_fon ? tbcbFon : cb_fon;
    other->setSelectedColour(colour);
    other->setDefaultColour(colour);
    ShowFailure(window_, session_.SetFillColour(colour));
    // While preview mode is on the full-screen preview is redrawn here (preview mode comes later).
}

}  // namespace vorkel::gui
