#include "core/app/app_settings.h"

#include <gtest/gtest.h>

#include "core/settings/keys.h"

namespace vorkel::app {
namespace {

using settings::ControlValues;

TEST(AppSettings, WritesGoUnderTheKeyAndEncodingOfTheTable) {
    struct Case {
        int ControlValues::*field;
        int value;
        const char* key;
        const char* stored;
    };
    const Case cases[] = {
        {&ControlValues::left, 300, "Left", "300"},
        {&ControlValues::posGorSplitter, -4, "pos_gor_splitter", "-4"},
        {&ControlValues::fillColor, -2147483633, "fillcolor", "-2147483633"},
        {&ControlValues::justMini, 7, "JustMini", "1"},  // a Boolean is stored as 0 or 1
        {&ControlValues::autoArrange, 0, "autoarrange", "0"},
    };
    ini::IniStore store;
    AppSettings settings(store);
    for (const Case& c : cases) {
        settings.Set(c.field, c.value);
        EXPECT_EQ(store.ReadString(settings::kSection, QLatin1String(c.key)),
                  QLatin1String(c.stored))
            << c.key;
        EXPECT_EQ(settings.Values().*c.field, c.value) << c.key;
    }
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
