/*
 * Checks the name lookups of filters and arrangements. Each name from FilterNames maps back to the
 * Filter at its index, and arrangements are named "auto" and "1" to "6". Near misses in case,
 * spacing, sign, leading zeros or range map to nothing.
 */
#include "core/compose/picture_options.h"

#include <gtest/gtest.h>

namespace vorkel::compose {
namespace {

TEST(ChoiceNames, EveryFilterAndArrangementIsFoundByItsName) {
    const QStringList names = FilterNames();
    // Five names, listed in the same order as the Filter values.
    ASSERT_EQ(names.size(), 5);
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(FilterNamed(names[i]), static_cast<Filter>(i)) << names[i].toStdString();
    }
    EXPECT_EQ(ArrangementNamed(QStringLiteral("auto")), Arrangement::Auto);
    for (int code = 1; code <= 6; ++code) {
        EXPECT_EQ(ArrangementNamed(QString::number(code)), static_cast<Arrangement>(code));
    }
}

TEST(ChoiceNames, UnknownNamesAreNothing) {
    for (const char* name : {"bicubic", "Nearest", "", "lanczos "}) {
        EXPECT_FALSE(FilterNamed(QLatin1String(name))) << name;
    }
    for (const char* name : {"0", "7", "01", "+1", "Auto", "", "12"}) {
        EXPECT_FALSE(ArrangementNamed(QLatin1String(name))) << name;
    }
}

}  // namespace
}  // namespace vorkel::compose
