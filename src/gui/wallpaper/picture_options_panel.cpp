// The picture-options page and the compact option toolbar: their groups, buttons and boxes with
// the captions, tags and items of the window's design, and the colour handler.
#include "gui/wallpaper/picture_options_panel.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "core/app/session.h"
#include "gui/wallpaper/choice_controls.h"
#include "gui/widgets/accessible_buttons.h"
#include "gui/widgets/colour_box.h"
#include "gui/widgets/control_makers.h"
#include "gui/widgets/failure_box.h"
#include "gui/widgets/icons.h"

namespace vorkel::gui {
namespace {

// pmArrange's separator "N1" sits between the stretching and the natural-size arrangements.
constexpr int kArrangeSeparatorIndex = 5;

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

// Shows a choice without applying it (the session already holds it).
void CheckQuietly(QAbstractButton* button, bool checked) {
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}

}  // namespace

PictureOptionsPanel::PictureOptionsPanel(app::Session& session, QWidget* window)
    : QObject(window), session_(session), window_(window) {
    BuildPage();
    BuildCompactToolbar(window);
    connect(cb_fon, &ColourBox::colourChosen, this, [this] { cb_fonChange(cb_fon); });
    connect(tbcbFon, &ColourBox::colourChosen, this, [this] { cb_fonChange(tbcbFon); });
    // A click and a check mark set by an assistive technology both apply a choice, once.
    const std::pair<QButtonGroup*, void (PictureOptionsPanel::*)(int)> groups[] = {
        {arrangeGroup, &PictureOptionsPanel::sb_posautoClick},
        {turnGroup, &PictureOptionsPanel::TurnButtonClick},
        {interpolGroup, &PictureOptionsPanel::rgInterpolClick}};
    for (const auto& [group, handler] : groups) {
        for (QAbstractButton* button : group->buttons()) {
            OnChosen(button, this, [this, handler = handler, id = group->id(button)](bool) {
                (this->*handler)(id);
            });
        }
    }
    OnChosen(cbCameraOrientation, this, [this](bool on) { cbCameraOrientationClick(on); });
    connect(pmArrange, &QMenu::triggered, this, &PictureOptionsPanel::AutoClick);
    connect(tbArrange, &QToolButton::clicked, this, &PictureOptionsPanel::tbArrangeClick);
    connect(pmTurn, &QMenu::triggered, this, &PictureOptionsPanel::noturnClick);
    connect(tbTurn, &QToolButton::clicked, this, &PictureOptionsPanel::tbTurnClick);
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
    QToolButton** arrangeButtons[] = {&sb_posauto, &sb_s, &sb_sc, &sb_sb, &sb_ns, &sb_tc, &sb_tb};
    for (const ArrangementControl& row : ArrangementControls()) {
        *arrangeButtons[static_cast<int>(row.code)] =
            SpeedButton(gb_arrange, arrangeGroup, row.button, tr(row.buttonCaption), row.image,
                        static_cast<int>(row.code));
    }
    sb_posauto->setChecked(true);
    grid->addWidget(gb_arrange, 1, 0, 2, 1);

    gb_turn = new QGroupBox(tr("Turn"), content);
    gb_turn->setObjectName(QStringLiteral("gb_turn"));
    new QVBoxLayout(gb_turn);
    turnGroup = new QButtonGroup(gb_turn);
    turnGroup->setExclusive(true);
    QToolButton** turnButtons[] = {&sb_tNone, &sb_tleft, &sb_tright, &sb_t180};
    for (const TurnControl& row : TurnControls()) {
        *turnButtons[row.itemIndex] =
            SpeedButton(gb_turn, turnGroup, row.button, tr(row.buttonCaption), row.image,
                        static_cast<int>(row.step));
    }
    sb_tNone->setChecked(true);
    // The camera's turn (EXIF orientation) comes before the user's own.
    cbCameraOrientation = new QCheckBox(tr("Turn by camera orientation"), gb_turn);
    cbCameraOrientation->setObjectName(QStringLiteral("cbCameraOrientation"));
    cbCameraOrientation->setAccessibleName(tr("Turn by camera orientation"));
    cbCameraOrientation->setChecked(true);
    gb_turn->layout()->addWidget(cbCameraOrientation);
    grid->addWidget(gb_turn, 1, 1);

    rgInterpol = new QGroupBox(tr("Interpolate"), content);
    rgInterpol->setObjectName(QStringLiteral("rgInterpol"));
    auto* radios = new QGridLayout(rgInterpol);
    interpolGroup = new QButtonGroup(rgInterpol);
    constexpr int kRowsPerColumn = 3;
    int i = 0;
    for (const FilterControl& row : FilterControls()) {
        const QString label = QLatin1String(row.label);
        auto* radio = new QRadioButton(label, rgInterpol);
        radio->setObjectName(QStringLiteral("rgInterpol") + label);  // "rgInterpolNearest"
        interpolGroup->addButton(radio, static_cast<int>(row.filter));
        radios->addWidget(radio, i % kRowsPerColumn, i / kRowsPerColumn);
        ++i;
    }
    grid->addWidget(rgInterpol, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);

    sbPO->setWidget(content);
}

void PictureOptionsPanel::BuildCompactToolbar(QWidget* window) {
    pmArrange = new QMenu(window);
    pmArrange->setObjectName(QStringLiteral("pmArrange"));
    for (const ArrangementControl& row : ArrangementControls()) {
        if (row.itemIndex == kArrangeSeparatorIndex) {
            MenuSeparator(pmArrange, "N1");
        }
        MenuItem(pmArrange, row.item, tr(row.itemCaption), row.image, row.itemTag);
    }

    pmTurn = new QMenu(window);
    pmTurn->setObjectName(QStringLiteral("pmTurn"));
    auto* turnItems = new QActionGroup(pmTurn);
    for (const TurnControl& row : TurnControls()) {
        QAction* item =
            MenuItem(pmTurn, row.item, tr(row.itemCaption), row.image, static_cast<int>(row.step));
        item->setCheckable(true);
        turnItems->addAction(item);
    }
    pmTurn->actions().constFirst()->setChecked(true);

    tbPropMini = new QWidget(window);
    tbPropMini->setObjectName(QStringLiteral("tbPropMini"));
    ToolRow mini(tbPropMini);
    const ArrangementControl& autoRow = ControlOf(app::Arrangement::Auto);
    tbArrange = mini.Button("tbArrange", tr(autoRow.itemCaption), autoRow.image, pmArrange);
    const TurnControl& noTurn = ControlOf(app::TurnStep::kNone);
    tbTurn = mini.Button("tbTurn", tr(noTurn.itemCaption), noTurn.image, pmTurn);
    shownArrangeItem_ = pmArrange->actions().value(autoRow.itemIndex);
    shownTurnItem_ = pmTurn->actions().value(noTurn.itemIndex);
    tbcbFon = new ColourBox(tbPropMini);
    tbcbFon->setObjectName(QStringLiteral("tbcbFon"));
    tbcbFon->setToolTip(tr("Background Color"));
    tbcbFon->setAccessibleName(tr("Background Color"));
    tbcbFon->setProperty("tag", 2);
    tbcbFon->setFixedWidth(137);
    mini.Add(tbcbFon);
    mini.End();
}

void PictureOptionsPanel::ApplyStartupSettings(const app::StartupSettings& read,
                                               qint32 fillColour) {
    const auto& arrangement = read.arrangement;
    if (QAbstractButton* code = arrangeGroup->button(arrangement.codeButton);
        code != nullptr && arrangement.codeButton > 0) {
        CheckQuietly(code, true);
    }
    if (arrangement.autoDown) {
        CheckQuietly(sb_posauto, true);
    }
    ShowItem(tbArrange, pmArrange->actions().value(ControlOf(read.options.arrangement).itemIndex),
             shownArrangeItem_);
    CheckQuietly(cbCameraOrientation, read.options.cameraOrientation);
    if (read.filter) {
        CheckQuietly(interpolGroup->button(static_cast<int>(*read.filter)), true);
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
    // The session tells the preview, which is redrawn while preview mode is on.
    ShowFailure(window_, session_.SetFillColour(colour));
}

void PictureOptionsPanel::ShowItem(QToolButton* button, QAction* item, QAction*& shown) {
    if (item == nullptr) {
        return;
    }
    shown = item;
    button->setIcon(item->icon());
    button->setText(item->text());
    button->setToolTip(item->toolTip());
    button->setAccessibleName(item->toolTip());
}

void PictureOptionsPanel::sb_posautoClick(int tag) {
    const auto code = static_cast<app::Arrangement>(tag);
    ShowItem(tbArrange, pmArrange->actions().value(ControlOf(code).itemIndex), shownArrangeItem_);
    ShowFailure(window_, session_.ChooseArrangementButton(code));
}

void PictureOptionsPanel::AutoClick(QAction* item) {
    const std::optional<app::Arrangement> code =
        item != nullptr ? ArrangementOfItemTag(item->data().toInt()) : std::nullopt;
    if (!code) {
        return;
    }
    ShowItem(tbArrange, item, shownArrangeItem_);
    CheckQuietly(arrangeGroup->button(static_cast<int>(*code)), true);
    ShowFailure(window_, session_.ChooseArrangementItem(*code));
}

void PictureOptionsPanel::TurnButtonClick(int tag) {
    const std::optional<app::TurnStep> step = app::TurnStepOfTag(tag);
    if (!step) {
        return;
    }
    QAction* item = pmTurn->actions().value(ControlOf(*step).itemIndex);
    item->setChecked(true);
    ShowItem(tbTurn, item, shownTurnItem_);
    session_.ApplyTurnStep(*step);
}

void PictureOptionsPanel::noturnClick(QAction* item) {
    if (item == nullptr) {
        return;
    }
    ShowItem(tbTurn, item, shownTurnItem_);
    ApplyTurn(item->data().toInt());
}

void PictureOptionsPanel::tbTurnClick() {
    if (shownTurnItem_ != nullptr) {
        ApplyTurn(shownTurnItem_->data().toInt());
    }
}

void PictureOptionsPanel::tbArrangeClick() {
    AutoClick(shownArrangeItem_);
}

void PictureOptionsPanel::ApplyTurn(int tag) {
    if (const std::optional<app::TurnStep> step = app::TurnStepOfTag(tag)) {
        session_.ApplyTurnStep(*step);
    }
}

void PictureOptionsPanel::rgInterpolClick(int index) {
    if (const std::optional<app::Filter> filter = FilterOfRadio(index)) {
        ShowFailure(window_, session_.SetFilter(*filter));
    }
}

void PictureOptionsPanel::cbCameraOrientationClick(bool on) {
    ShowFailure(window_, session_.SetCameraOrientation(on));
}

}  // namespace vorkel::gui
