#include "core/settings/settings_table.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "core/ini/date_time_text.h"
#include "core/settings/keys.h"
#include "core/settings/picture_options.h"

namespace vorkel::settings {
namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

TEST(StartupSettings, FirstStartWritesTheCompleteListByteForByte) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parameters.wpi"));
    ini::IniStore store(path);
    const StartupSettings read = ReadStartupSettings(store, ControlValues{}, kGerman);
    ASSERT_TRUE(WriteNextFolderId(store, 1));
    ASSERT_TRUE(store.UpdateFile());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(),
              "[common parameters]\r\n"
              "fillcolor=0\r\npos_vert_splitter=193\r\npos_gor_splitter=115\r\n"
              "Left=220\r\nTop=131\r\nHeight=603\r\nWidth=733\r\nLeftMini=0\r\nTopMini=0\r\n"
              "cat_width0=80\r\ncat_width1=50\r\ncat_width2=60\r\ncat_width3=50\r\n"
              "list_width0=150\r\nlist_width1=50\r\nlist_width2=50\r\nlist_width3=50\r\n"
              "list_width4=50\r\nlist_width5=150\r\nlist_width6=250\r\nlist_width7=0\r\n"
              "list_width8=0\r\nsizeitem=92\r\narrangement=1\r\nautoarrange=1\r\n"
              "interpolation=1\r\nChangeEvery=0\r\nChangeSeq=0\r\nChangeAsk=0\r\nJustMini=0\r\n"
              "CameraOrientation=1\r\nMonitorPictures=0\r\nPaused=0\r\ndirectory_idfree=1\r\n\r\n");
    EXPECT_TRUE(read.arrangement.autoDown);
    EXPECT_EQ(read.arrangement.codeInForce, 0);
    EXPECT_EQ(read.filter, compose::Filter::Linear);
    EXPECT_EQ(read.options, compose::PictureOptions{});
    EXPECT_EQ(read.lastChangeTime, 0.0);
}

// A settings file with the given lines, read at start-up.
struct Loaded {
    ini::IniStore store;
    StartupSettings read;
};

Loaded Read(const std::string& lines) {
    Loaded l;
    l.store.LoadFromBytes("[common parameters]\r\n" + lines);
    l.read = ReadStartupSettings(l.store, ControlValues{}, kGerman);
    return l;
}

TEST(StartupSettings, CameraOrientationIsOnForOlderFilesAndFollowsTheStoredValue) {
    Loaded older = Read("JustMini=0\r\n");
    EXPECT_EQ(older.read.values.cameraOrientation, 1);
    EXPECT_EQ(older.store.ReadString(kSection, kCameraOrientation, {}), u"1");
    EXPECT_EQ(Read("CameraOrientation=0\r\n").read.values.cameraOrientation, 0);
    EXPECT_EQ(Read("cameraorientation=\r\n").read.values.cameraOrientation, 1);
}

TEST(StartupSettings, MonitorPicturesIsTheSamePictureForOlderFilesAndAnUnknownItemIsNone) {
    Loaded older = Read("JustMini=0\r\n");
    EXPECT_EQ(older.read.monitorPicturesItem, 0);
    EXPECT_EQ(older.store.ReadString(kSection, kMonitorPictures, {}), u"0");
    EXPECT_EQ(Read("MonitorPictures=1\r\n").read.monitorPicturesItem, 1);
    EXPECT_EQ(Read("MonitorPictures=7\r\n").read.monitorPicturesItem, -1);
}

TEST(StartupSettings, AnEmptyValueExistsGivesTheReadDefaultAndStaysUnwritten) {
    const Loaded l = Read("fillcolor=\r\nTop=abc\r\n");
    EXPECT_EQ(l.read.values.fillColor, 0);
    EXPECT_EQ(l.read.values.top, 0);
    EXPECT_EQ(l.store.ReadString(kSection, kFillColor, QStringLiteral("absent")), QString());
    EXPECT_EQ(l.store.ReadString(kSection, kTop), QStringLiteral("abc"));
}

TEST(StartupSettings, KeysInOtherLetterCaseAreFoundAndNotAddedAgain) {
    const Loaded l = Read("LEFT=5\r\nchangeevery=0x7\r\n");
    EXPECT_EQ(l.read.values.left, 5);
    EXPECT_EQ(l.read.changeEveryItem, 7);
    EXPECT_EQ(ChangeEveryItems().at(l.read.changeEveryItem), QStringLiteral("Hour"));
    const QStringList keys = l.store.ReadSection(kSection);
    EXPECT_EQ(keys.count(QStringLiteral("LEFT")), 1);
    EXPECT_FALSE(keys.contains(QStringLiteral("Left")));
}

struct ItemCase {
    const char* lines;
    std::optional<compose::Filter> filter;
    int changeEvery;
    int changeSeq;
    int changeAsk;
};

class Items : public testing::TestWithParam<ItemCase> {};

TEST_P(Items, OutsideTheListSelectNothingAndInterpolationClamps) {
    const Loaded l = Read(GetParam().lines);
    EXPECT_EQ(l.read.filter, GetParam().filter);
    // No filter chosen: the options use Linear.
    EXPECT_EQ(l.read.options.filter, GetParam().filter.value_or(compose::Filter::Linear));
    EXPECT_EQ(l.read.changeEveryItem, GetParam().changeEvery);
    EXPECT_EQ(l.read.changeSeqItem, GetParam().changeSeq);
    EXPECT_EQ(l.read.changeAskItem, GetParam().changeAsk);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Items,
    testing::Values(ItemCase{"interpolation=9\r\n", compose::Filter::Mitchell, 0, 0, 0},
                    ItemCase{"interpolation=255\r\n", compose::Filter::Mitchell, 0, 0, 0},
                    ItemCase{"interpolation=-2\r\n", std::nullopt, 0, 0, 0},
                    ItemCase{"interpolation=0\r\n", compose::Filter::Nearest, 0, 0, 0},
                    ItemCase{"interpolation=$3\r\nChangeEvery=9\r\n", compose::Filter::Lanczos, 9,
                             0, 0},
                    ItemCase{"ChangeEvery=10\r\nChangeSeq=3\r\nChangeAsk=-1\r\n",
                             compose::Filter::Linear, -1, -1, -1},
                    ItemCase{"ChangeSeq=2\r\nChangeAsk=1\r\n", compose::Filter::Linear, 0, 2, 1}));

// The range rules are applied once, when the file is read: stored values in, the typed picture
// options and monitor setting out.
TEST(StartupSettings, StoredValuesBecomeTypedOptionsOnce) {
    using compose::Arrangement;
    using compose::Filter;
    const struct {
        const char* lines;
        compose::PictureOptions options;
        MonitorPictures monitors;
    } cases[] = {
        {"",
         {Filter::Linear, true, Arrangement::Auto, compose::Turn::None, true},
         MonitorPictures::kSame},
        {"arrangement=6\r\nautoarrange=1\r\ninterpolation=3\r\n",
         {Filter::Lanczos, true, Arrangement::Auto, compose::Turn::None, true},
         MonitorPictures::kSame},
        {"arrangement=5\r\nautoarrange=0\r\ninterpolation=-1\r\nMonitorPictures=1\r\n",
         {Filter::Linear, false, Arrangement::TileFromCenter, compose::Turn::None, true},
         MonitorPictures::kDifferent},
        {"arrangement=7\r\nautoarrange=0\r\ninterpolation=5\r\nCameraOrientation=0\r\n"
         "MonitorPictures=7\r\n",
         {Filter::Mitchell, true, Arrangement::Auto, compose::Turn::None, false},
         MonitorPictures::kSame},
        {"interpolation=x\r\nMonitorPictures=-1\r\n",
         {Filter::Linear, true, Arrangement::Auto, compose::Turn::None, true},
         MonitorPictures::kSame},
    };
    for (const auto& c : cases) {
        const Loaded l = Read(c.lines);
        EXPECT_EQ(l.read.options, c.options) << c.lines;
        EXPECT_EQ(l.read.monitorPictures, c.monitors) << c.lines;
    }
}

TEST(StoredFilter, AboveTheLastIsMitchellAndBelowZeroIsNone) {
    const struct {
        int stored;
        std::optional<compose::Filter> filter;
    } cases[] = {{0, compose::Filter::Nearest},
                 {1, compose::Filter::Linear},
                 {2, compose::Filter::Spline},
                 {3, compose::Filter::Lanczos},
                 {4, compose::Filter::Mitchell},
                 {5, compose::Filter::Mitchell},
                 {2147483647, compose::Filter::Mitchell},
                 {-1, std::nullopt},
                 {-2147483647 - 1, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(StoredFilter(c.stored), c.filter) << c.stored;
    }
}

TEST(StartupSettings, HiddenColumnsStayHiddenAndOtherWidthsAreRead) {
    const Loaded l =
        Read("list_width7=100\r\nlist_width8=5\r\nlist_width0=300\r\ncat_width3=7\r\n");
    EXPECT_EQ(l.read.values.listWidths[0], 300);
    EXPECT_EQ(l.read.values.listWidths[7], 0);
    EXPECT_EQ(l.read.values.listWidths[8], 0);
    EXPECT_EQ(l.read.values.catWidths[3], 7);
}

TEST(StartupSettings, LastChangeTimeReadsTheLocaleFormAndIsoButIsNeverWritten) {
    const double expected = OleDateFromDateTime(QDateTime(QDate(2004, 2, 29), QTime(16, 9, 31)));
    EXPECT_DOUBLE_EQ(Read("LastChangeTimeF=29.02.2004 16:09:31\r\n").read.lastChangeTime, expected);
    EXPECT_DOUBLE_EQ(Read("LastChangeTimeF=2004-02-29T16:09:31\r\n").read.lastChangeTime, expected);
    const Loaded unreadable = Read("LastChangeTimeF=02/29/2004 4:09 PM\r\n");
    EXPECT_EQ(unreadable.read.lastChangeTime, 0.0);
    EXPECT_FALSE(Read("").store.ValueExists(kSection, kLastChangeTimeF));
}

TEST(StartupSettings, BooleansAreReadAsIntegers) {
    const Loaded l = Read("JustMini=0x10\r\nautoarrange=0\r\narrangement=4\r\n");
    EXPECT_EQ(l.read.values.justMini, 1);
    EXPECT_FALSE(l.read.arrangement.autoDown);
    EXPECT_EQ(l.read.arrangement.codeInForce, 4);
}

}  // namespace
}  // namespace vorkel::settings
