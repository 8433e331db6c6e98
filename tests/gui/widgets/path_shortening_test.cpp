#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "gui/widgets/path_shortening.h"

namespace vorkel::gui {
namespace {

TEST(ShortenPath, ReplacesLeadingFoldersOneAtATimeUntilItFits) {
    const QFontMetrics metrics(QApplication::font());
    const QString path = QStringLiteral("/home/someone/Pictures/Holidays/2024/Sea");
    auto width = [&](const char* text) { return metrics.horizontalAdvance(QLatin1String(text)); };

    EXPECT_EQ(ShortenPath(path, metrics, metrics.horizontalAdvance(path)), path);
    EXPECT_EQ(ShortenPath(path, metrics, width("/.../someone/Pictures/Holidays/2024/Sea")),
              QStringLiteral("/.../someone/Pictures/Holidays/2024/Sea"));
    EXPECT_EQ(ShortenPath(path, metrics, width("/.../Holidays/2024/Sea")),
              QStringLiteral("/.../Holidays/2024/Sea"));
    EXPECT_EQ(ShortenPath(path, metrics, width("/.../Sea")), QStringLiteral("/.../Sea"));
    EXPECT_EQ(ShortenPath(path, metrics, width(".../Sea")), QStringLiteral(".../Sea"));
    EXPECT_EQ(ShortenPath(path, metrics, 1), QStringLiteral("Sea"));
}

TEST(ShortenPath, AShortPathOrASingleComponentStaysWhole) {
    const QFontMetrics metrics(QApplication::font());
    EXPECT_EQ(ShortenPath(QStringLiteral("/Sea"), metrics, 1), QStringLiteral("/Sea"));
    EXPECT_EQ(ShortenPath(QStringLiteral("/"), metrics, 1), QStringLiteral("/"));
}

}  // namespace
}  // namespace vorkel::gui
