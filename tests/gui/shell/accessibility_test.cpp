// Screen readers, and tests that go through the accessibility bus, find every control of the window
// by a name.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "core/compose/wallpaper_bitmap.h"
#include "core/settings/keys.h"
#include "gui/wallpaper/preview_controller.h"
#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

using AccessibilityTest = MainWindowTest;

// The name an assistive technology reads for the widget.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

bool IsControl(QWidget* widget) {
    return qobject_cast<QAbstractButton*>(widget) != nullptr ||
           qobject_cast<QAbstractItemView*>(widget) != nullptr ||
           qobject_cast<QComboBox*>(widget) != nullptr;
}

TEST_F(AccessibilityTest, EveryControlOfTheWindowHasItsObjectNameAndAnAccessibleName) {
    TForm_main& window = Start();
    window.OpenFromTray();
    QStringList unnamed;
    int controls = 0;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Qt's own parts of a control (header views, scroll-bar buttons, a combo box's pop-up
        // list) are named by Qt.
        if (!IsControl(widget) || widget->window() != &window ||
            widget->objectName().startsWith(QStringLiteral("qt_")) ||
            qobject_cast<QAbstractItemView*>(widget->parentWidget()) != nullptr) {
            continue;
        }
        ++controls;
        if (widget->objectName().isEmpty() || AccessibleName(widget).trimmed().isEmpty()) {
            unnamed << (widget->objectName().isEmpty()
                            ? QString::fromLatin1(widget->metaObject()->className())
                            : widget->objectName());
        }
    }
    EXPECT_GT(controls, 30);  // the toolbar, the lists, the options, the common options
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
}

TEST_F(AccessibilityTest, TheThreeListsAreNamedForWhatTheyHold) {
    Start();
    EXPECT_EQ(AccessibleName(CategoryView()), QStringLiteral("Categories"));
    EXPECT_EQ(AccessibleName(PictureView()), QStringLiteral("Pictures"));
    EXPECT_EQ(AccessibleName(FolderView()), QStringLiteral("Folders"));
}

// What an assistive technology does with a control: its "Toggle" where it offers one, otherwise
// its "Press".
void DoMainAction(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(accessible, nullptr);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    const QStringList names = actions->actionNames();
    const QString toggle = QAccessibleActionInterface::toggleAction();
    ASSERT_TRUE(names.contains(toggle) || names.contains(QAccessibleActionInterface::pressAction()))
        << control->objectName().toStdString();
    actions->doAction(names.contains(toggle) ? toggle : QAccessibleActionInterface::pressAction());
}

QWidget* Control(TForm_main& window, const char* name) {
    auto* control = window.findChild<QWidget*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// The option controls do what their accessible action says: the setting is stored at once.
TEST_F(AccessibilityTest, TheOptionControlsAccessibleActionStoresTheirSetting) {
    const struct {
        const char* control;
        QByteArray settings;  // parameters.wpi before the start
        QString key;
        QString stored;
    } cases[] = {
        {"sb_s", "arrangement=3\r\n", settings::kArrangement, QStringLiteral("1")},
        {"sb_sc", {}, settings::kAutoArrange, QStringLiteral("0")},
        {"sb_ns", {}, settings::kArrangement, QStringLiteral("4")},
        {"sb_tb", {}, settings::kArrangement, QStringLiteral("6")},
        {"sb_posauto", "autoarrange=0\r\narrangement=3\r\n", settings::kAutoArrange,
         QStringLiteral("1")},
        {"rgInterpolNearest", "interpolation=2\r\n", settings::kInterpolation, QStringLiteral("0")},
        {"rgInterpolMitchell", "interpolation=2\r\n", settings::kInterpolation,
         QStringLiteral("4")},
        {"cbCameraOrientation", "CameraOrientation=1\r\n", settings::kCameraOrientation,
         QStringLiteral("0")},
        {"cbCameraOrientation", "CameraOrientation=0\r\n", settings::kCameraOrientation,
         QStringLiteral("1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        window_.reset();
        WriteDataFile(QStringLiteral("parameters.wpi"), "[common parameters]\r\n" + c.settings);
        TForm_main& window = Start();
        window.OpenFromTray();
        const QString before = SettingOnDisk(c.key);
        ASSERT_NE(before, c.stored);
        DoMainAction(Control(window, c.control));
        EXPECT_EQ(SettingOnDisk(c.key), c.stored);
    }
}

// Turns add up: each choice turns once, whether clicked, typed or toggled by an assistive
// technology; a click on the pressed button turns again.
TEST_F(AccessibilityTest, ATurnButtonTurnsOnceForEachChoiceWhicheverWayItIsMade) {
    TForm_main& window = Start();
    window.OpenFromTray();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.pcMain->setCurrentWidget(window.pictureOptions().page);
    enum class Way { Mouse, Key, Toggle };
    const struct {
        const char* control;
        Way way;
        int degrees;  // the turn in force afterwards
    } steps[] = {
        {"sb_tright", Way::Mouse, 90},  {"sb_tright", Way::Mouse, 180},
        {"sb_t180", Way::Toggle, 0},    {"sb_tleft", Way::Key, 270},
        {"sb_tNone", Way::Toggle, 0},   {"sb_tright", Way::Toggle, 90},
        {"sb_tright", Way::Toggle, 90},  // already pressed: the toggle is refused
        {"sb_tleft", Way::Toggle, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.control);
        QWidget* control = Control(window, step.control);
        switch (step.way) {
            case Way::Mouse:
                QTest::mouseClick(control, Qt::LeftButton);
                break;
            case Way::Key:
                control->setFocus();
                QTest::keyClick(control, Qt::Key_Space);
                break;
            case Way::Toggle:
                DoMainAction(control);
                break;
        }
        EXPECT_EQ(compose::Degrees(window.session().PictureOptions().turn), step.degrees);
    }
}

// Preview mode follows the button's check mark, set by a click or an assistive technology.
TEST_F(AccessibilityTest, TheAccessibleToggleOfThePreviewButtonSwitchesPreviewMode) {
    const QString picture = home_.path() + QStringLiteral("/grey.bmp");
    ASSERT_TRUE(compose::WriteWallpaperBitmap(imaging::Bitmap32(8, 8, 0xFF808080u), picture));
    WriteDataFile(QStringLiteral("main.wpi"),
                  "[category: One]\r\ncategory description=n1s4m0#\r\n"
                  "file 01.01.2024 12:00:00 1=" +
                      picture.toUtf8() +
                      "\r\ndesc 01.01.2024 12:00:00 1=w8h8s310t01.01.2024 12:00:00#\r\n");
    TForm_main& window = Start();
    window.OpenFromTray();
    window.catalogue().pictures().SelectPictureRow(0);
    ASSERT_FALSE(window.catalogue().pictures().CurrentPicturePath().isEmpty());
    DoMainAction(window.tbPreviewWall);
    EXPECT_TRUE(window.preview().previewMode);
    EXPECT_TRUE(window.tbPreviewWall->isChecked());
    DoMainAction(window.tbPreviewWall);
    EXPECT_FALSE(window.preview().previewMode);
    EXPECT_FALSE(window.tbPreviewWall->isChecked());
    window.tbPreviewWall->click();
    EXPECT_TRUE(window.preview().previewMode);
    window.tbPreviewWall->click();
    EXPECT_FALSE(window.preview().previewMode);
}

// The add buttons offer their own command ("Press", the default action) and their menu
// ("ShowMenu"), each once.
TEST_F(AccessibilityTest, TheAddButtonsPressRunsTheirCommandAndShowMenuOpensTheMenu) {
    WriteDataFile(QStringLiteral("main.wpi"),
                  "[category: One]\r\ncategory description=n0s4m0#\r\n");
    TForm_main& window = Start();
    window.OpenFromTray();
    int chosen = 0;
    window.editing().chooseFolder = [&chosen](const QString&, const QString&) {
        ++chosen;
        return QString();  // cancelled
    };
    window.editing().choosePictures = [&chosen](const QString&) {
        ++chosen;
        return QStringList();
    };
    for (QToolButton* button : {window.tbNewCat, window.tbNewCatList}) {
        SCOPED_TRACE(button->objectName().toStdString());
        QAccessibleActionInterface* actions =
            QAccessible::queryAccessibleInterface(button)->actionInterface();
        ASSERT_NE(actions, nullptr);
        const QStringList names = actions->actionNames();
        EXPECT_EQ(names.count(QAccessibleActionInterface::pressAction()), 1)
            << names.join(',').toStdString();
        EXPECT_EQ(names.count(QAccessibleActionInterface::showMenuAction()), 1);

        int triggered = 0;
        const QMetaObject::Connection count = QObject::connect(
            button->defaultAction(), &QAction::triggered, [&triggered] { ++triggered; });
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(triggered, 1);

        // The menu opens (and is closed again); nothing runs.
        bool opened = false;
        QTimer::singleShot(0, button, [button, &opened] {
            opened = QTest::qWaitFor([button] { return button->menu()->isVisible(); });
            button->menu()->close();
        });
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        EXPECT_TRUE(opened);
        EXPECT_FALSE(button->menu()->isVisible());
        EXPECT_EQ(triggered, 1);
        QObject::disconnect(count);
    }
    EXPECT_EQ(chosen, 2);  // the folder chooser of each button's command
}

}  // namespace
}  // namespace vorkel::gui::test
