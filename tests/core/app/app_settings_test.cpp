#include "core/app/app_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/settings/keys.h"

namespace vorkel::app {
namespace {

using settings::ControlValues;

TEST(AppSettings, TypedWritesGoUnderTheKeyAndEncodingOfTheTable) {
    struct Case {
        std::function<void(AppSettings&)> write;
        const char* key;
        const char* stored;
    };
    const Case cases[] = {
        {[](AppSettings& s) { s.SetWindowGeometry(QPoint(300, 7), QSize(640, 480)); }, "Left",
         "300"},
        {[](AppSettings& s) { s.SetWindowGeometry(QPoint(300, 7), QSize(640, 480)); }, "Height",
         "480"},
        {[](AppSettings& s) { s.SetPaneSplitter(-4); }, "pos_gor_splitter", "-4"},
        {[](AppSettings& s) { s.SetCompactCorner(QPoint(-9, 12)); }, "TopMini", "12"},
        {[](AppSettings& s) { s.SetFillColour(-2147483633); }, "fillcolor", "-2147483633"},
        {[](AppSettings& s) { s.SetJustMini(true); }, "JustMini", "1"},
        {[](AppSettings& s) { s.ChooseArrangementButton(compose::Arrangement::Stretch); },
         "autoarrange", "0"},
        {[](AppSettings& s) { s.SetFilter(compose::Filter::Mitchell); }, "interpolation", "4"},
        {[](AppSettings& s) { s.SetMonitorPictures(settings::MonitorPictures::kDifferent); },
         "MonitorPictures", "1"},
        {[](AppSettings& s) { s.SetCameraOrientation(false); }, "CameraOrientation", "0"},
        {[](AppSettings& s) { s.SetPeriod(ChangePeriod::FourHours); }, "ChangeEvery", "8"},
        {[](AppSettings& s) { s.SetSequence(ChangeSequence::Backward); }, "ChangeSeq", "2"},
        {[](AppSettings& s) { s.SetSequence(std::nullopt); }, "ChangeSeq", "-1"},
    };
    for (const Case& c : cases) {
        ini::IniStore store;
        AppSettings settings(store);
        c.write(settings);
        EXPECT_EQ(store.ReadString(settings::kSection, QLatin1String(c.key)),
                  QLatin1String(c.stored))
            << c.key;
    }
}

TEST(AppSettings, TheTypedValueReadIsTheValueWritten) {
    ini::IniStore store;
    AppSettings settings(store);
    settings.SetFilter(compose::Filter::Spline);
    settings.ChooseArrangementItem(compose::Arrangement::TileFromCenter);
    settings.ApplyTurnStep(settings::TurnStep::kLeft90);
    settings.SetMonitorPictures(settings::MonitorPictures::kDifferent);
    settings.SetChangeAsk(1);
    settings.SetFillColour(0x123456);
    EXPECT_EQ(settings.Options().filter, compose::Filter::Spline);
    EXPECT_EQ(settings.Options().arrangement, compose::Arrangement::TileFromCenter);
    EXPECT_FALSE(settings.Options().autoArrangement);
    EXPECT_EQ(settings.Options().turn, compose::Turn::Left90);
    EXPECT_EQ(settings.Monitors(), settings::MonitorPictures::kDifferent);
    EXPECT_TRUE(settings.AskBeforeChange());
    EXPECT_EQ(settings.FillColour(), 0x123456);
    // The turn is never stored.
    EXPECT_EQ(store.ReadSectionEntries(settings::kSection).size(), 6u);
}

// The boxes list the periods and sequences in the enums' order; an item outside a list is none,
// whether it was read from the file or given.
TEST(AppSettings, APeriodOrSequenceOutsideItsListIsNone) {
    EXPECT_EQ(PeriodOfItem(0), ChangePeriod::Day);
    EXPECT_EQ(PeriodOfItem(static_cast<int>(ChangeEveryItems().size()) - 1), ChangePeriod::Never);
    EXPECT_EQ(PeriodOfItem(static_cast<int>(ChangeEveryItems().size())), std::nullopt);
    EXPECT_EQ(PeriodOfItem(-1), std::nullopt);
    EXPECT_EQ(SequenceOfItem(2), ChangeSequence::Backward);
    EXPECT_EQ(SequenceOfItem(3), std::nullopt);

    ini::IniStore store;
    store.LoadFromBytes("[common parameters]\r\nChangeEvery=12\r\nChangeSeq=1\r\n");
    AppSettings settings(store);
    (void)settings.ReadAtStartUp(ControlValues{}, QLocale::c());
    EXPECT_EQ(settings.Period(), std::nullopt);
    EXPECT_EQ(settings.Sequence(), ChangeSequence::Forward);
}

TEST(AppSettings, ColumnWidthsAreNumberedKeysAndColumnsOutsideTheTableAreIgnored) {
    ini::IniStore store;
    AppSettings settings(store);
    settings.SetCategoryColumnWidth(3, 77);
    settings.SetPictureColumnWidth(8, 12);
    settings.SetPictureColumnWidth(9, 55);
    settings.SetCategoryColumnWidth(-1, 55);
    EXPECT_EQ(store.ReadString(settings::kSection, QStringLiteral("cat_width3")), "77");
    EXPECT_EQ(store.ReadString(settings::kSection, QStringLiteral("list_width8")), "12");
    EXPECT_EQ(store.ReadSectionEntries(settings::kSection).size(), 2u);
}

TEST(AppSettings, StartUpReadsWhatExistsAndWritesTheDesignedValueOfWhatIsMissing) {
    ini::IniStore store;
    (void)store.WriteString(settings::kSection, QStringLiteral("LEFT"), QStringLiteral("42"));
    AppSettings settings(store);
    ControlValues designed;
    designed.top = 99;
    const settings::StartupSettings read = settings.ReadAtStartUp(designed, QLocale::c());
    EXPECT_EQ(read.values.left, 42);
    EXPECT_EQ(settings.Values().top, 99);
    EXPECT_EQ(store.ReadString(settings::kSection, QStringLiteral("Top")), "99");
}

}  // namespace
}  // namespace vorkel::app
