// The "Picture Options" and "Common Options" pages: their groups, buttons and boxes with the
// captions, tags and items of the window's design.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/shell/colour_box.h"
#include "gui/shell/icons.h"
#include "gui/shell/main_window.h"

namespace vorkel::gui {
namespace {

QToolButton* SpeedButton(QGroupBox* box, QButtonGroup* group, const char* name,
                         const QString& caption, int image, int tag) {
    auto* button = new QToolButton(box);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(caption.trimmed());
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

QComboBox* ListBox(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

}  // namespace

void TForm_main::BuildPictureOptionsPage(QWidget* page) {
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
    auto* turnGroup = new QButtonGroup(gb_turn);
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
    const QStringList filters{tr("Nearest"), tr("Linear"), tr("Spline"), tr("Lanczos"),
                              tr("Mitchell")};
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

void TForm_main::BuildCommonOptionsPage(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    cbStartup = new QCheckBox(tr("Run at StartUp"), page);
    cbStartup->setObjectName(QStringLiteral("cbStartup"));
    column->addWidget(cbStartup);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    cbChangeEvery =
        ListBox(page, "cbChangeEvery",
                {tr("Day"), tr("Week"), tr("System start"), tr("5 minutes"), tr("10 minutes"),
                 tr("15 minutes"), tr("30 minutes"), tr("Hour"), tr("Four Hour"), tr("Never")});
    cbChangeSeq = ListBox(page, "cbChangeSeq", {tr("Random"), tr("Forward"), tr("Backward")});
    cbChangeAsk = ListBox(page, "cbChangeAsk", {tr("No"), tr("Yes")});
    form->addRow(tr("Change Wallpaper Every:"), cbChangeEvery);
    form->addRow(tr("Sequence:"), cbChangeSeq);
    form->addRow(tr("Ask for Change:"), cbChangeAsk);
    column->addLayout(form);
    column->addStretch(1);
}

}  // namespace vorkel::gui
