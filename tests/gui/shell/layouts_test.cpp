#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QSet>
#include <QToolButton>

#include "gui/shell/window_modes.h"
#include "gui/widgets/colour_box.h"
#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

struct LayoutCase {
    const char* name;
    WindowLayout layout;
    QStringList shown;
    QStringList hidden;
};

using LayoutsTest = MainWindowTest;

TEST_F(LayoutsTest, EachLayoutShowsAndHidesItsControls) {
    const QStringList always{"tbChangeWall", "tbPreviewWall", "tbSep4", "tbAbout", "tbHelp"};
    const LayoutCase cases[] = {
        {"normal",
         WindowLayout::Normal,
         always + QStringList{"tbSep1", "tbNewCat", "tbNewCatList", "tbSep2", "tbDelCat",
                              "tbDelPics", "sbMain"},
         {"tbCatUp", "tbCatDown", "tbPicBack", "tbPicForward", "tbSep3", "tbMini", "tbMaxi",
          "tbPropMini"}},
        {"preview",
         WindowLayout::Preview,
         always + QStringList{"tbSep3", "tbMini", "sbMain"},
         {"tbSep1", "tbNewCat", "tbNewCatList", "tbSep2", "tbDelCat", "tbDelPics", "tbCatUp",
          "tbCatDown", "tbPicBack", "tbPicForward", "tbMaxi", "tbPropMini"}},
        {"compact",
         WindowLayout::Compact,
         always + QStringList{"tbSep2", "tbCatUp", "tbCatDown", "tbPicBack", "tbPicForward",
                              "tbSep3", "tbMaxi", "tbPropMini"},
         {"tbNewCat", "tbNewCatList", "tbDelCat", "tbDelPics", "tbMini", "sbMain"}},
    };
    TForm_main& window = Start();
    for (const LayoutCase& c : cases) {
        window.modes().ShowNormalLayout();
        window.modes().ShowLayout(c.layout);
        for (const QString& name : c.shown) {
            auto* control = window.findChild<QWidget*>(name);
            ASSERT_NE(control, nullptr) << name.toStdString();
            EXPECT_FALSE(control->isHidden()) << c.name << ": " << name.toStdString();
        }
        for (const QString& name : c.hidden) {
            EXPECT_TRUE(window.findChild<QWidget*>(name)->isHidden())
                << c.name << ": " << name.toStdString();
        }
    }
}

TEST_F(LayoutsTest, CompactKeepsTheFirstSeparatorAsItWas) {
    TForm_main& window = Start();
    window.modes().ShowPreviewLayout();
    window.modes().ShowCompactLayout();
    EXPECT_TRUE(window.tbSep1->isHidden());
    window.modes().ShowNormalLayout();
    window.modes().ShowCompactLayout();
    EXPECT_FALSE(window.tbSep1->isHidden());
}

TEST_F(LayoutsTest, PreviewGoesToTheFullPlaceAndCompactToTheMiniPlace) {
    TForm_main& window = Start();
    window.modes().fullLeft = 40;
    window.modes().fullTop = 50;
    window.modes().ShowPreviewLayout();
    EXPECT_EQ(window.pos(), QPoint(40, 50));
    window.modes().leftMini = 5;
    window.modes().topMini = 6;
    window.move(70, 80);
    window.modes().ShowCompactLayout();
    EXPECT_EQ(window.pos(), QPoint(5, 6));
    EXPECT_EQ(QPoint(window.modes().fullLeft, window.modes().fullTop), QPoint(70, 80));
}

TEST_F(LayoutsTest, ControlsCarryTheirHintsAndMenus) {
    TForm_main& window = Start();
    EXPECT_EQ(window.tbChangeWall->toolTip(), QStringLiteral("Change Wallpaper Now"));
    EXPECT_EQ(window.tbDelPics->toolTip(), QStringLiteral("Remove Picture(s)/Folder(s) from List"));
    EXPECT_EQ(window.tbNewCat->toolTip(), QStringLiteral("Add Folder as new Category"));
    EXPECT_EQ(window.tbNewCat->menu(), window.editing().pmAdd);
    EXPECT_EQ(window.pictureOptions().tbArrange->toolTip(), QStringLiteral("Auto"));
    EXPECT_EQ(window.pictureOptions().tbTurn->toolTip(), QStringLiteral("no turn"));
    EXPECT_EQ(window.pictureOptions().tbcbFon->toolTip(), QStringLiteral("Background Color"));
    EXPECT_EQ(window.pictureOptions().tbcbFon->width(), 137);
    EXPECT_EQ(window.font(), QApplication::font());  // the desktop's UI font, not Arial
    QStringList arrangeItems;
    for (QAction* item : window.pictureOptions().pmArrange->actions()) {
        arrangeItems << item->objectName() + QLatin1Char('=') + item->data().toString();
    }
    EXPECT_EQ(arrangeItems.join(QLatin1Char(' ')),
              QStringLiteral("Auto=99 Stretch=1 StretchandTilefromcenter=2 "
                             "StretchandTilefromborder=3 N1= NoStretch=4 Tilefromcenter=5 "
                             "Tilefromborder=6"));
    QStringList trayItems;
    for (QAction* item : window.tray().pm_m->actions()) {
        trayItems << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    EXPECT_EQ(trayItems.join(QLatin1Char('|')),
              QStringLiteral("Open Vorkel|Switch NOW!|Previous wallpaper|Pause changes|Picture "
                             "Options|Common Options|-|About|"
                             "Help|-|Exit"));
    EXPECT_TRUE(window.tray().OpenVorkel1->font().bold());
}

}  // namespace
}  // namespace vorkel::gui::test
