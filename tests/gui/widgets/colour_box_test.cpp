#include "gui/widgets/colour_box.h"
#include "core/settings/colour.h"
#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

int IndexOf(const ColourBox& box, const QString& name) {
    return box.findText(name);
}

using ColourBoxesTest = MainWindowTest;

TEST_F(ColourBoxesTest, AColourChosenInEitherBoxShowsInTheOtherAndIsStored) {
    struct Case {
        const char* box;
        const char* colour;
        int stored;
    };
    const Case cases[] = {
        {"tbcbFon", "Red", 0x0000FF},
        {"cb_fon", "Navy", 0x800000},
        {"tbcbFon", "Button Face", settings::EncodeSystemColour(15)},
    };
    TForm_main& window = Start();
    for (const Case& c : cases) {
        auto* chosen = window.findChild<ColourBox*>(QLatin1String(c.box));
        ColourBox* other = chosen == window.pictureOptions().cb_fon
                               ? window.pictureOptions().tbcbFon
                               : window.pictureOptions().cb_fon;
        const int index = IndexOf(*chosen, QLatin1String(c.colour));
        ASSERT_GE(index, 0) << c.colour;
        chosen->setCurrentIndex(index);
        Q_EMIT chosen->activated(index);
        EXPECT_EQ(window.session().FillColour(), c.stored) << c.colour;
        EXPECT_EQ(other->selectedColour(), c.stored) << c.colour;
        EXPECT_EQ(other->defaultColour(), c.stored) << c.colour;
        EXPECT_EQ(SettingOnDisk(QStringLiteral("fillcolor")), QString::number(c.stored));
    }
}

TEST_F(ColourBoxesTest, TheColourSurvivesARestart) {
    Start();
    const int index = IndexOf(*window_->pictureOptions().cb_fon, QStringLiteral("Teal"));
    window_->pictureOptions().cb_fon->setCurrentIndex(index);
    Q_EMIT window_->pictureOptions().cb_fon->activated(index);
    window_.reset();
    TForm_main& again = Start();
    EXPECT_EQ(again.session().FillColour(), 0x808000);
    EXPECT_EQ(again.pictureOptions().tbcbFon->currentText(), QStringLiteral("Teal"));
    EXPECT_EQ(again.pictureOptions().cb_fon->currentText(), QStringLiteral("Teal"));
}

TEST(ColourBox, AColourNotInTheListBecomesTheCustomOne) {
    ColourBox box;
    box.setSelectedColour(0x123456);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.selectedColour(), 0x123456);
    box.setSelectedColour(0xFFFFFF);
    EXPECT_EQ(box.currentText(), QStringLiteral("White"));
}

}  // namespace
}  // namespace vorkel::gui::test
