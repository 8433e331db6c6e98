/*
 * Drives the main window over a catalogue written straight to its data file, then checks what the
 * category list, picture list, folder list, tab bar and add action show. Each test writes the
 * catalogue before Start(), so the window reads it at start-up. OpenFromTray() is called where a
 * category selection has to take effect, and the gate test checks that without it the selection is
 * left unapplied. The folder-list test calls FillFolderList() directly after resizing the view, to
 * check the width given to the path column.
 */
#include <QAction>
#include <QDir>
#include <QTabBar>
#include <QTreeWidget>

#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

class CategoryListsTest : public MainWindowTest {
  protected:
    // A Listed category "Family" with two pictures and a Monitoring category "Sea" watching an
    // empty folder.
    void WriteCatalogue() {
        // The Sea folder must exist on disk, and its absolute path goes into the catalogue through
        // %1, so the text depends on the per-test home folder.
        const QString folder = home_.path() + QStringLiteral("/Photos/Sea");
        QDir().mkpath(folder);
        WriteDataFile(QStringLiteral("main.wpi"),
                      QStringLiteral("[category: Sea]\r\n"
                                     "directory 1=1\r\n"
                                     "category description=n0s0m1#\r\n\r\n"
                                     "[directory: 1]\r\n"
                                     "category description=n0s0m0#\r\n"
                                     "directory name=%1\r\n\r\n"
                                     "[category: Family]\r\n"
                                     "category description=n2s80m0#\r\n"
                                     "file 29.02.2004 16:12:05 1=/pics/x.jpg\r\n"
                                     "desc 29.02.2004 16:12:05 1=w640h480s80000t29.02.2004 "
                                     "16:12:05#\r\n"
                                     "file 29.02.2004 16:12:05 2=/pics/photo.final.JPG\r\n"
                                     "desc 29.02.2004 16:12:05 2=w10h20s1535t29.02.2004 "
                                     "16:12:05#\r\n")
                          .arg(folder)
                          .toUtf8());
    }
};

TEST_F(CategoryListsTest, StartUpListsTheCategoriesAndShowsTheFirst) {
    WriteCatalogue();
    TForm_main& window = Start();
    // Family sorts ahead of Sea, so row 0 is Family although Sea comes first in the file.
    ASSERT_EQ(window.lvCategory->topLevelItemCount(), 2);
    QTreeWidgetItem* first = window.lvCategory->topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("Family"));
    EXPECT_TRUE(first->isSelected());
    EXPECT_EQ(window.currentCategory, QStringLiteral("Family"));
    // The 79K total matches the two sizes in the desc lines: 80000 + 1535 = 81535 bytes, divided
    // by 1024 is 79.6, cut down to 79. The 2 is the picture count.
    EXPECT_EQ(QStringList({first->text(1), first->text(2), first->text(3)}),
              QStringList({"0", "2", "79K"}));

    ASSERT_EQ(window.lvList->topLevelItemCount(), 2);
    QTreeWidgetItem* second = window.lvList->topLevelItem(1);
    QStringList cells;
    // Nine columns are read from the second picture row, the one for photo.final.JPG.
    for (int i = 0; i < 9; ++i) {
        cells << second->text(i);
    }
    // The file name is split at its last dot, so photo.final.JPG gives photo.final and JPG. 1535
    // bytes shows as 1K, and the eighth cell is the record's key from the catalogue.
    EXPECT_EQ(cells, QStringList({"photo.final", "JPG", "1K", "10", "20", "29.02.2004 16:12:05",
                                  "/pics/photo.final.JPG", "29.02.2004 16:12:05 2", " "}));
    // With the Listed category shown, the tab bar holds a single tab.
    EXPECT_EQ(window.tsMon->count(), 1);
    // The Listed category accepts pictures, so the add action is enabled.
    EXPECT_TRUE(window.AddPicturesintocurrentCategoryL->isEnabled());
}

TEST_F(CategoryListsTest, SelectingAMonitoringCategoryShowsItsFolders) {
    WriteCatalogue();
    TForm_main& window = Start();
    // OpenFromTray() comes before the selection; without it the selection is not applied, as the
    // gate test below shows.
    window.OpenFromTray();
    window.lvCategory->setCurrentItem(window.lvCategory->topLevelItem(1));

    EXPECT_EQ(window.currentCategory, QStringLiteral("Sea"));
    // Sea is the Monitoring category, reported as type 1.
    EXPECT_EQ(window.currentType, 1);
    // Selecting it adds a second tab for its folders and switches to that tab, so the picture list
    // is hidden and the folder list is shown.
    ASSERT_EQ(window.tsMon->count(), 2);
    EXPECT_EQ(window.tsMon->tabText(1), QStringLiteral("Monitoring folders"));
    EXPECT_EQ(window.tsMon->currentIndex(), 1);
    EXPECT_TRUE(window.lvList->isHidden());
    EXPECT_FALSE(window.lvSpy->isHidden());
    ASSERT_EQ(window.lvSpy->topLevelItemCount(), 1);
    // The single folder row shows the directory record's id in its fourth column, and it is
    // selected on arrival.
    EXPECT_EQ(window.lvSpy->topLevelItem(0)->text(3), QStringLiteral("1"));
    EXPECT_TRUE(window.lvSpy->topLevelItem(0)->isSelected());
    // Pictures cannot be added to a Monitoring category, so the action turns disabled.
    EXPECT_FALSE(window.AddPicturesintocurrentCategoryL->isEnabled());

    // Going back to the first tab swaps the two lists again.
    window.tsMon->setCurrentIndex(0);
    EXPECT_FALSE(window.lvList->isHidden());
    EXPECT_TRUE(window.lvSpy->isHidden());
}

TEST_F(CategoryListsTest, SelectionIsIgnoredWhileTheGateIsClosed) {
    WriteCatalogue();
    TForm_main& window = Start();
    // Start() alone leaves refreshGate false, and this test does not call OpenFromTray().
    ASSERT_FALSE(window.refreshGate);
    window.lvCategory->setCurrentItem(window.lvCategory->topLevelItem(1));
    // The selection change is dropped, so Family stays current.
    EXPECT_EQ(window.currentCategory, QStringLiteral("Family"));
}

TEST_F(CategoryListsTest, TheFolderListFitsItsPathsIntoTheColumn) {
    WriteCatalogue();
    TForm_main& window = Start();
    // The view is resized before filling, because the fit is worked out from its current width.
    window.lvSpy->resize(300, 200);
    // Setting currentCategory directly bypasses the selection path and its gate.
    window.currentCategory = QStringLiteral("Sea");
    window.FillFolderList();
    // Column 0 gets what the other two columns and a 5-pixel margin leave. With columns 1 and 2 at
    // 80 and 60 pixels, it would be 300 - 80 - 60 - 5 = 155.
    const int expected = 300 - window.lvSpy->columnWidth(1) - window.lvSpy->columnWidth(2) - 5;
    EXPECT_EQ(window.lvSpy->columnWidth(0), expected);
    ASSERT_EQ(window.lvSpy->topLevelItemCount(), 1);
    // Only the end of the path is checked, because the rest depends on the temporary home folder.
    EXPECT_TRUE(window.lvSpy->topLevelItem(0)->text(0).endsWith(QStringLiteral("/Sea")));
}

}  // namespace
}  // namespace vorkel::gui::test
