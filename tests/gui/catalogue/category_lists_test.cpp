/*
 * Tests the catalogue panel inside the full main window: the category list at start-up, a
 * Monitoring category's folder tab, a watched folder that cannot be reached, the closed refresh
 * gate, the folder column's fit and how a picture becomes current. Each test writes a main.wpi
 * with a Monitoring category "Sea" whose folder is made under the test home and a Listed category
 * "Family" with two pictures, then starts the window. Most open it from the tray; the gate test
 * does not, and there the gate stays closed.
 */
#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include "gui/catalogue/category_list_model.h"
#include "gui/catalogue/picture_list_model.h"
#include "gui/widgets/status_panels.h"
#include "main_window_fixture.h"
#include "monitoring_record.h"

namespace vorkel::gui::test {
namespace {

// Selects row `row` of the picture list alone, as a click does.
void SelectOnly(QTreeView* list, int row) {
    // ClearAndSelect with Rows replaces any earlier selection with the whole row, as a plain click
    // would.
    list->selectionModel()->select(list->model()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Adds only the catalogue writer to the main-window fixture.
class CategoryListsTest : public MainWindowTest {
  protected:
    // A Listed category "Family" with two pictures and a Monitoring category "Sea" watching an
    // empty folder.
    void WriteCatalogue() {
        // The watched folder is made but left empty, so the Monitoring category starts with no
        // files in it.
        const QString folder = home_.path() + QStringLiteral("/Photos/Sea");
        QDir().mkpath(folder);
        // The Monitoring record comes first, then the Family section with two file and desc pairs
        // whose ids share one timestamp and end in 1 and 2.
        WriteDataFile(QStringLiteral("main.wpi"),
                      (MonitoringRecord(QStringLiteral("Sea"), folder) +
                       QStringLiteral("[category: Family]\r\n"
                                      "category description=n2s80m0#\r\n"
                                      "file 29.02.2004 16:12:05 1=/pics/x.jpg\r\n"
                                      "desc 29.02.2004 16:12:05 1=w640h480s80000t29.02.2004 "
                                      "16:12:05#\r\n"
                                      "file 29.02.2004 16:12:05 2=/pics/photo.final.JPG\r\n"
                                      "desc 29.02.2004 16:12:05 2=w10h20s1535t29.02.2004 "
                                      "16:12:05#\r\n"))
                          .toUtf8());
    }
};

TEST_F(CategoryListsTest, StartUpListsTheCategoriesAndShowsTheFirst) {
    WriteCatalogue();
    TForm_main& window = Start();
    const QTreeView* categories = CategoryView();
    // Family sorts before Sea, so it is row 0 and is the row selected at start-up.
    ASSERT_EQ(categories->model()->rowCount(), 2);
    EXPECT_EQ(Cell(categories, 0, 0), QStringLiteral("Family"));
    EXPECT_TRUE(IsRowSelected(categories, 0));
    EXPECT_EQ(window.catalogue().categories().CurrentCategory(), QStringLiteral("Family"));
    EXPECT_EQ(QStringList({Cell(categories, 0, 1), Cell(categories, 0, 2), Cell(categories, 0, 3)}),
              QStringList({"0", "2", "79K"}));

    const PictureListModel& model = PictureModel();
    ASSERT_EQ(model.rowCount(), 2);
    QStringList cells;
    for (int i = 0; i < 9; ++i) {
        cells << model.index(1, i).data().toString();
    }
    // Row 1 is photo.final.JPG: only the last dot splits the name, so the caption keeps
    // photo.final and the extension is JPG; its 1535 bytes show as 1K, that is 1535 / 1024 rounded
    // down. The last cell holds a single space.
    EXPECT_EQ(cells, QStringList({"photo.final", "JPG", "1K", "10", "20", "29.02.2004 16:12:05",
                                  "/pics/photo.final.JPG", "29.02.2004 16:12:05 2", " "}));
    // A single tab while a Listed category is current; the next test shows a second tab for a
    // Monitoring one.
    EXPECT_EQ(Named<QTabBar>("tsMon")->count(), 1);
    // Adding pictures is enabled for the Listed category; the next test expects it disabled for
    // the Monitoring one.
    EXPECT_TRUE(window.editing().AddPicturesintocurrentCategoryL->isEnabled());
}

TEST_F(CategoryListsTest, SelectingAMonitoringCategoryShowsItsFolders) {
    WriteCatalogue();
    TForm_main& window = Start();
    window.OpenFromTray();
    // Row 1 is Sea, the Monitoring category, which sorts after Family.
    CategoryView()->setCurrentIndex(CategoryModel().index(1, 0));

    EXPECT_EQ(window.catalogue().categories().CurrentCategory(), QStringLiteral("Sea"));
    EXPECT_EQ(window.catalogue().pictures().CurrentType(), 1);
    ASSERT_EQ(Named<QTabBar>("tsMon")->count(), 2);
    EXPECT_EQ(Named<QTabBar>("tsMon")->tabText(1), QStringLiteral("Monitoring folders"));
    // The folder tab becomes current at once, so the picture view hides and the folder view shows.
    EXPECT_EQ(Named<QTabBar>("tsMon")->currentIndex(), 1);
    EXPECT_TRUE(PictureView()->isHidden());
    EXPECT_FALSE(FolderView()->isHidden());
    ASSERT_EQ(FolderView()->model()->rowCount(), 1);
    EXPECT_EQ(Cell(FolderView(), 0, 3), QStringLiteral("1"));
    // The one watched folder's row is selected as soon as the list fills.
    EXPECT_TRUE(IsRowSelected(FolderView(), 0));
    EXPECT_FALSE(window.editing().AddPicturesintocurrentCategoryL->isEnabled());

    // Back on tab 0 the two views swap again.
    Named<QTabBar>("tsMon")->setCurrentIndex(0);
    EXPECT_FALSE(PictureView()->isHidden());
    EXPECT_TRUE(FolderView()->isHidden());
}

// A monitored folder that cannot be listed is shown greyed as not reachable with why, the status
// bar names it, and its records stay; once it is back the note goes.
TEST_F(CategoryListsTest, AnUnreachableFolderIsShownAsSuchAndKeepsItsRecords) {
    WriteCatalogue();
    const QString folder = home_.path() + QStringLiteral("/Photos/Sea");
    // Moved away before start-up, so the watched folder cannot be listed when Sea is selected.
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("-away")));
    TForm_main& window = Start();
    window.OpenFromTray();
    CataloguePanel& panel = window.catalogue();
    CategoryView()->setCurrentIndex(CategoryModel().index(1, 0));
    ASSERT_EQ(panel.categories().CurrentCategory(), QStringLiteral("Sea"));
    // The status bar's message panel names the folder: the fixed note first, then the folder's
    // path.
    const QString note = window.sbMain->panelText(kMessagePanel);
    EXPECT_TRUE(note.startsWith(QStringLiteral("Not reachable (kept as recorded): ") + folder))
        << note.toStdString();
    ASSERT_EQ(FolderView()->model()->rowCount(), 1);
    const QModelIndex row = FolderView()->model()->index(0, 0);
    EXPECT_TRUE(row.data().toString().endsWith(QStringLiteral(" (not reachable)")));
    EXPECT_TRUE(row.data(Qt::ToolTipRole).toString().contains(QStringLiteral("not reachable")));
    EXPECT_TRUE(row.data(Qt::ForegroundRole).isValid());
    // The folder section was not emptied.
    EXPECT_TRUE(ini::IniStore(DataFolder() + QStringLiteral("main.wpi"))
                    .ValueExists(QStringLiteral("directory: 1"), QStringLiteral("directory name")));

    // Back: shown again, the note gone.
    ASSERT_TRUE(QDir().rename(folder + QStringLiteral("-away"), folder));
    // Selecting Family and then Sea again makes the panel list Sea's folder anew, now that it is
    // back.
    CategoryView()->setCurrentIndex(CategoryModel().index(0, 0));
    CategoryView()->setCurrentIndex(CategoryModel().index(1, 0));
    EXPECT_TRUE(window.sbMain->panelText(kMessagePanel).isEmpty());
    // No foreground colour is set any more, so the row is no longer greyed.
    EXPECT_FALSE(FolderView()->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
}

TEST_F(CategoryListsTest, SelectionIsIgnoredWhileTheGateIsClosed) {
    WriteCatalogue();
    TForm_main& window = Start();
    // Without OpenFromTray the gate stays closed, so the selection below is ignored and Family
    // remains current.
    ASSERT_FALSE(window.gate().IsOpen());
    CategoryView()->setCurrentIndex(CategoryModel().index(1, 0));
    EXPECT_EQ(window.catalogue().categories().CurrentCategory(), QStringLiteral("Family"));
}

TEST_F(CategoryListsTest, TheFolderListFitsItsPathsIntoTheColumn) {
    WriteCatalogue();
    TForm_main& window = Start();
    window.OpenFromTray();
    CategoryView()->setCurrentIndex(CategoryModel().index(1, 0));
    ASSERT_EQ(window.catalogue().categories().CurrentCategory(), QStringLiteral("Sea"));
    // Resized before the refill so that the fit is worked out on a 300-pixel width.
    FolderView()->resize(300, 200);
    window.catalogue().pictures().FillFolderList();
    // Column 0 takes what is left of the 300 pixels once columns 1 and 2 are taken away, less 5.
    const int expected = 300 - FolderView()->columnWidth(1) - FolderView()->columnWidth(2) - 5;
    EXPECT_EQ(FolderView()->columnWidth(0), expected);
    ASSERT_EQ(FolderView()->model()->rowCount(), 1);
    // The cell still ends with the folder's own name, /Sea.
    EXPECT_TRUE(Cell(FolderView(), 0, 0).endsWith(QStringLiteral("/Sea")));
}

TEST_F(CategoryListsTest, APictureSelectedAloneBecomesCurrentAndFillsThePane) {
    WriteCatalogue();
    TForm_main& window = Start();
    window.OpenFromTray();
    CataloguePanel& panel = window.catalogue();
    QStringList told;
    // Each currentPictureChanged path is recorded so the next checks can see it fired exactly
    // once, with the chosen path.
    QObject::connect(&panel, &CataloguePanel::currentPictureChanged,
                     [&told](const QString& path) { told << path; });
    SelectOnly(PictureView(), 1);
    EXPECT_EQ(panel.pictures().CurrentPicturePath(), QStringLiteral("/pics/photo.final.JPG"));
    EXPECT_EQ(told, QStringList{QStringLiteral("/pics/photo.final.JPG")});
    // The pane must be filled before its picture label is read.
    ASSERT_TRUE(WaitForPane(panel));
    EXPECT_FALSE(
        Named<QLabel>("Image321")->pixmap().isNull());  // the failure picture: the file is absent

    // A second row added to the selection changes nothing.
    PictureView()->selectionModel()->select(
        PictureModel().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(panel.pictures().CurrentPicturePath(), QStringLiteral("/pics/photo.final.JPG"));
    EXPECT_EQ(panel.pictures().SelectedPictureIds(),
              QStringList({"29.02.2004 16:12:05 1", "29.02.2004 16:12:05 2"}));
}

}  // namespace
}  // namespace vorkel::gui::test
