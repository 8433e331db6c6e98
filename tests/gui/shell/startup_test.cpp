#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "core/settings/keys.h"
#include "gui/catalogue/picture_list_model.h"
#include "gui/widgets/colour_box.h"
#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

using StartUpTest = MainWindowTest;

TEST_F(StartUpTest, FirstStartWritesEverySettingAndNoCatalogue) {
    TForm_main& window = Start();

    const std::vector<std::pair<QString, QString>> expected{
        {"fillcolor", "0"},
        {"pos_vert_splitter", "193"},
        {"pos_gor_splitter", "115"},
        {"Left", "220"},
        {"Top", "131"},
        {"Height", "603"},
        {"Width", "733"},
        {"LeftMini", "0"},
        {"TopMini", "0"},
        {"cat_width0", "80"},
        {"cat_width1", "50"},
        {"cat_width2", "60"},
        {"cat_width3", "50"},
        {"list_width0", "150"},
        {"list_width1", "50"},
        {"list_width2", "50"},
        {"list_width3", "50"},
        {"list_width4", "50"},
        {"list_width5", "150"},
        {"list_width6", "250"},
        {"list_width7", "0"},
        {"list_width8", "0"},
        {"sizeitem", "92"},
        {"arrangement", "1"},
        {"autoarrange", "1"},
        {"interpolation", "1"},
        {"ChangeEvery", "0"},
        {"ChangeSeq", "0"},
        {"ChangeAsk", "0"},
        {"JustMini", "0"},
        {"CameraOrientation", "1"},
        {"MonitorPictures", "0"},
        {"Paused", "0"},
        {"directory_idfree", "1"},
    };
    EXPECT_EQ(SettingsOnDisk().ReadSectionEntries(settings::kSection), expected);
    EXPECT_FALSE(QFile::exists(DataFolder() + QStringLiteral("main.wpi")));

    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.mainHidden);
    EXPECT_TRUE(window.startupComplete);
    EXPECT_FALSE(window.gate().IsOpen());
    EXPECT_TRUE(window.changes().ttChange->isActive());
    EXPECT_EQ(window.changes().ttChange->interval(), 5000);
    EXPECT_EQ(CategoryView()->model()->rowCount(), 0);
    EXPECT_EQ(Named<QTabBar>("tsMon")->count(), 1);
    EXPECT_EQ(Named<QTabBar>("tsMon")->tabText(0), QStringLiteral("Pictures"));
    EXPECT_TRUE(window.pictureOptions().sb_posauto->isChecked());
    EXPECT_EQ(window.session().PictureOptions().arrangement, compose::Arrangement::Auto);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vorkel"));
}

TEST_F(StartUpTest, AHandEditedFileIsReadAsWrittenAndNotRewritten) {
    WriteDataFile(QStringLiteral("parameters.wpi"),
                  "[common parameters]\r\n"
                  "fillcolor=\r\n"
                  "LEFT=300\r\n"
                  "pos_vert_splitter=250\r\n"
                  "ChangeEvery=0x7\r\n"
                  "ChangeSeq=7\r\n"
                  "interpolation=9\r\n"
                  "arrangement=5\r\n"
                  "autoarrange=1\r\n"
                  "list_width7=80\r\n"
                  "cat_width1=oops\r\n");
    TForm_main& window = Start();

    EXPECT_EQ(window.session().FillColour(), 0);
    EXPECT_EQ(SettingOnDisk(QStringLiteral("fillcolor")), QString());
    EXPECT_EQ(window.x(), 300);
    window.OpenFromTray();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(Named("pan_left")->width(), 250);
    EXPECT_EQ(Named("pan_show")->height(), 115);
    EXPECT_EQ(window.changes().cbChangeEvery->currentText(), QStringLiteral("Hour"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("ChangeEvery")), QStringLiteral("0x7"));
    EXPECT_EQ(window.changes().cbChangeSeq->currentIndex(), -1);
    EXPECT_EQ(window.pictureOptions().interpolGroup->checkedId(), 4);
    EXPECT_TRUE(window.pictureOptions().sb_posauto->isChecked());
    EXPECT_FALSE(window.pictureOptions().sb_tc->isChecked());
    EXPECT_EQ(window.session().PictureOptions().arrangement, compose::Arrangement::Auto);
    EXPECT_EQ(PictureView()->columnWidth(7), 0);
    EXPECT_EQ(CategoryView()->columnWidth(1),
              60);  // the read default of a bad number
    EXPECT_EQ(SettingOnDisk(QStringLiteral("cat_width1")), QStringLiteral("oops"));
    // Keys that were missing are added.
    EXPECT_EQ(SettingOnDisk(QStringLiteral("Top")), QStringLiteral("131"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("directory_idfree")), QStringLiteral("1"));
}

TEST_F(StartUpTest, AStoredSizeBeyondTheDesktopIsHeldToItAndKeptUntilTheWindowMoves) {
    WriteDataFile(QStringLiteral("parameters.wpi"),
                  "[common parameters]\r\n"
                  "Width=2147483647\r\n"
                  "Height=2147483647\r\n");
    TForm_main& window = Start();
    const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    EXPECT_LE(window.frameGeometry().width(), desktop.width());
    EXPECT_LE(window.frameGeometry().height(), desktop.height());
    // Not moved: the stored size is written back as it was.
    window.Exit1Click();
    EXPECT_EQ(SettingOnDisk(QStringLiteral("Width")), QStringLiteral("2147483647"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("Height")), QStringLiteral("2147483647"));
}

// Splitter positions of 2^31-1 laid the panes out at 16,777,215 pixels and composed the small
// preview pane at that size: the start ended for want of memory.
TEST_F(StartUpTest, HugeSplitterPositionsAreHeldToTheWindow) {
    WriteDataFile(QStringLiteral("parameters.wpi"),
                  "[common parameters]\r\n"
                  "pos_vert_splitter=2147483647\r\n"
                  "pos_gor_splitter=2147483647\r\n");
    WriteDataFile(QStringLiteral("main.wpi"),
                  "[category: Family]\r\n"
                  "category description=n1s78m0#\r\n"
                  "file 29.02.2004 16:12:05 1=/pics/x.jpg\r\n"
                  "desc 29.02.2004 16:12:05 1=w640h480s80000t29.02.2004 16:12:05#\r\n");
    TForm_main& window = Start();
    window.OpenFromTray();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CataloguePanel& panel = window.catalogue();
    // The picture is shown in the pane (the failure picture: the file is absent).
    PictureView()->selectionModel()->select(
        PictureModel().index(0, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(WaitForPane(panel));
    ASSERT_FALSE(Named<QLabel>("Image321")->pixmap().isNull());

    const QSize client = window.size();
    EXPECT_LE(Named("pan_left")->width(), client.width());
    EXPECT_LE(Named("pan_show")->height(), client.height());
    EXPECT_LE(Named<QLabel>("Image321")->width(), client.width());
    EXPECT_LE(Named<QLabel>("Image321")->height(), client.height());
    const QSize drawn = Named<QLabel>("Image321")->pixmap().deviceIndependentSize().toSize();
    EXPECT_LE(drawn.width(), client.width());
    EXPECT_LE(drawn.height(), client.height());
}

TEST_F(StartUpTest, AnArrangementCodeWithoutAutoPressesItsButton) {
    WriteDataFile(QStringLiteral("parameters.wpi"),
                  "[common parameters]\r\narrangement=4\r\nautoarrange=0\r\n");
    TForm_main& window = Start();
    EXPECT_TRUE(window.pictureOptions().sb_ns->isChecked());
    EXPECT_FALSE(window.pictureOptions().sb_posauto->isChecked());
    EXPECT_EQ(window.session().PictureOptions().arrangement, compose::Arrangement::NoStretch);
    EXPECT_EQ(window.pictureOptions().tbArrange->toolTip(), QStringLiteral("No Stretch"));
}

TEST_F(StartUpTest, AFolderIdCounterFollowsTheCatalogue) {
    WriteDataFile(QStringLiteral("main.wpi"),
                  "[category: Sea]\r\ncategory description=n0s0m1#\r\ndirectory 1=7\r\n\r\n"
                  "[directory: 7]\r\ndirectory name=/nowhere/Sea\r\n"
                  "category description=n0s0m0#\r\n");
    TForm_main& window = Start();
    EXPECT_EQ(window.session().NextFolderId(), 8);
    EXPECT_EQ(SettingOnDisk(QStringLiteral("directory_idfree")), QStringLiteral("8"));
}

TEST_F(StartUpTest, ADataFolderThatCannotBeMadeEndsStartUpWithTheReason) {
    WriteDataFile(QStringLiteral("blocker"), "a file where a folder should be");
    MainWindowOptions options;
    options.dataFolderPath = DataFolder() + QStringLiteral("blocker/data/");
    options.useTray = false;
    options.answerCommands = false;
    TForm_main window(options);
    const IoResult started = window.StartUp();
    EXPECT_FALSE(started.ok);
    EXPECT_FALSE(started.error.isEmpty());
    EXPECT_FALSE(window.changes().ttChange->isActive());
}

}  // namespace
}  // namespace vorkel::gui::test
