// The picture list's context menu: where it opens, its commands in order with their keys, and each
// command reaching the same handler as the toolbar, the double click and the list's keys.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <optional>

#include "core/compose/wallpaper_bitmap.h"
#include "gui/wallpaper/preview_controller.h"
#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class PictureMenuTest : public MainWindowTest {
  protected:
    // A Listed category of two pictures, the window shown; applying goes to `set_`, questions to
    // `questions_` (answered yes).
    TForm_main& StartShown() {
        QByteArray catalogue = "[category: Two]\r\ncategory description=n2s8m0#\r\n";
        for (int i = 1; i <= 2; ++i) {
            const QString path = home_.path() + u"/p%1.bmp"_s.arg(i);
            EXPECT_TRUE(compose::WriteWallpaperBitmap(imaging::Bitmap32(8, 8, 0xFF00FF00u), path));
            catalogue +=
                u"file 01.01.2024 12:00:0%1 1=%2\r\n"
                u"desc 01.01.2024 12:00:0%1 1=w8h8s310t01.01.2024 12:00:00#\r\n"_s.arg(i)
                    .arg(path)
                    .toUtf8();
        }
        WriteDataFile(u"main.wpi"_s, catalogue);
        WriteDataFile(u"parameters.wpi"_s, "[common parameters]\r\nChangeAsk=0\r\n");
        MainWindowOptions options;
        options.dataFolderPath = DataFolder();
        options.useTray = false;
        options.answerCommands = false;
        options.moveSettleMs = 0;
        options.quitOnClose = false;
        options.setWallpaper = [this](const imaging::Bitmap32&) {
            ++applied_;
            return IoResult::Success();
        };
        window_ = std::make_unique<TForm_main>(options);
        EXPECT_TRUE(window_->StartUp().ok);
        window_->editing().ask = [this](const QString& text) {
            questions_ << text;
            return true;
        };
        window_->OpenFromTray();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return *window_;
    }

    // A right click's request on row `row` (or below the rows when -1), as the platform sends it.
    void RequestMenu(int row) const {
        QTreeView* list = PictureView();
        const QPoint at = row >= 0 ? list->visualRect(list->model()->index(row, 0)).center()
                                   : QPoint(5, list->viewport()->height() - 3);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &request);
    }

    int applied_ = 0;
    QStringList questions_;
};

TEST_F(PictureMenuTest, OpensOnARowWithItsCommandsInOrderAndTheirKeysShown) {
    TForm_main& window = StartShown();
    QTreeView* list = PictureView();
    ASSERT_NE(window.pmList, nullptr);

    RequestMenu(-1);
    EXPECT_FALSE(window.pmList->isVisible()) << "below the rows";

    RequestMenu(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.pmList->isVisible(); }, 1000));
    EXPECT_TRUE(MainWindowTest::IsRowSelected(list, 1));  // the command takes the row clicked
    EXPECT_FALSE(MainWindowTest::IsRowSelected(list, 0));

    QStringList shown;
    for (QAction* action : window.pmList->actions()) {
        EXPECT_FALSE(action->objectName().isEmpty()) << action->text().toStdString();
        EXPECT_TRUE(action->isShortcutVisibleInContextMenu()) << action->text().toStdString();
        shown << action->text() + u'|' + action->shortcut().toString(QKeySequence::NativeText);
    }
    EXPECT_EQ(shown, (QStringList{u"Apply as wallpaper|Enter"_s, u"Preview|"_s,
                                  u"Remove from list|Del"_s}));

    // The menu and each of its items are named for a screen reader.
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(window.pmList);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(window.pmList->objectName(), u"pmList"_s);
    EXPECT_FALSE(menu->text(QAccessible::Name).isEmpty());
    ASSERT_EQ(menu->childCount(), 3);
    for (int i = 0; i < menu->childCount(); ++i) {
        EXPECT_EQ(menu->child(i)->text(QAccessible::Name), window.pmList->actions()[i]->text());
    }
    window.pmList->hide();
}

// Each command of the menu, and its key on the list, runs the command it stands for: applying
// through the window's wallpaper sink, preview mode as its toolbar button, removing through the
// question of the toolbar's removal.
TEST_F(PictureMenuTest, EachCommandAndItsKeyRunTheirCommand) {
    TForm_main& window = StartShown();
    QTreeView* list = PictureView();
    struct Case {
        QAction* action;
        std::optional<Qt::Key> key;
        std::function<int()> done;  // how often the command has run
    };
    const Case cases[] = {
        {window.ApplyWallpaper1, Qt::Key_Return, [&] { return applied_; }},
        {window.ApplyWallpaper1, Qt::Key_Enter, [&] { return applied_; }},
        {window.PreviewMode1, std::nullopt, [&] { return int(window.preview().previewMode); }},
        {window.RemoveFromList1, Qt::Key_Delete, [&] { return int(questions_.size()); }},
    };
    for (const Case& c : cases) {
        const std::string name = c.action->objectName().toStdString();
        int before = c.done();
        RequestMenu(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.pmList->isVisible(); }, 1000)) << name;
        QTest::mouseClick(window.pmList, Qt::LeftButton, Qt::NoModifier,
                          window.pmList->actionGeometry(c.action).center());
        EXPECT_EQ(c.done(), before + 1) << name << " from the menu";
        EXPECT_FALSE(window.pmList->isVisible()) << name;
        if (c.action == window.PreviewMode1) {
            EXPECT_TRUE(window.preview().previewMode);
            EXPECT_TRUE(c.action->isChecked());
            c.action->trigger();  // and off again
            EXPECT_FALSE(window.preview().previewMode);
            EXPECT_FALSE(window.tbPreviewWall->isChecked());
        }
        if (c.key) {
            // Back in the window once the menu has gone, as after a click into the list (the
            // test platform leaves a closed menu the active window).
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }))
                << name;
            window.catalogue().pictures().SelectPictureRow(0);
            list->setFocus();
            before = c.done();
            QTest::keyClick(list, *c.key);
            EXPECT_EQ(c.done(), before + 1) << name << " by its key";
        }
    }
    EXPECT_EQ(questions_.value(0), u"Marked pictures will be deleted from list!"_s);
    EXPECT_EQ(list->model()->rowCount(), 0);  // one picture from the menu, one by the key
}

// Enter in the open menu runs the highlighted item, not the list's Enter.
TEST_F(PictureMenuTest, EnterInTheOpenMenuRunsTheHighlightedItem) {
    TForm_main& window = StartShown();
    PictureView()->setFocus();
    RequestMenu(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.pmList->isVisible(); }, 1000));
    window.pmList->setActiveAction(window.RemoveFromList1);
    QTest::keyClick(window.pmList, Qt::Key_Return);
    EXPECT_EQ(questions_, QStringList{u"Marked pictures will be deleted from list!"_s});
    EXPECT_EQ(applied_, 0);
}

}  // namespace
}  // namespace vorkel::gui::test
