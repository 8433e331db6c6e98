#include "core/control/status_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace vorkel::control {
namespace {

TEST(StatusJson, IsOneLineOfJsonWithEveryField) {
    StatusReport report;
    report.picture = QStringLiteral("/pics/\"quoted\" \u00e9t\u00e9.jpg");
    report.category = QStringLiteral("Summer");
    report.paused = false;
    report.nextChange = QDateTime(QDate(2026, 12, 13), QTime(21, 5), QTimeZone(3600));
    report.monitors = {{QStringLiteral("HDMI-1"), report.picture},
                       {QStringLiteral("DP-2"), QStringLiteral("/pics/b.png")}};
    const QByteArray json = StatusJson(report);
    EXPECT_FALSE(json.contains('\n'));
    QJsonParseError error{};
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(object.value(QStringLiteral("picture")).toString(), report.picture);
    EXPECT_EQ(object.value(QStringLiteral("category")).toString(), QStringLiteral("Summer"));
    EXPECT_EQ(object.value(QStringLiteral("paused")), QJsonValue(false));
    EXPECT_EQ(object.value(QStringLiteral("nextChange")).toString(),
              QStringLiteral("2026-12-13T21:05:00+01:00"));
    const QJsonArray monitors = object.value(QStringLiteral("monitors")).toArray();
    ASSERT_EQ(monitors.size(), 2);
    EXPECT_EQ(monitors[1].toObject().value(QStringLiteral("name")).toString(), "DP-2");
    EXPECT_EQ(monitors[1].toObject().value(QStringLiteral("picture")).toString(), "/pics/b.png");
}

TEST(StatusJson, APausedCopyHasNoNextChange) {
    StatusReport report;
    report.paused = true;
    const QJsonObject object = QJsonDocument::fromJson(StatusJson(report)).object();
    EXPECT_EQ(object.value(QStringLiteral("paused")), QJsonValue(true));
    EXPECT_TRUE(object.value(QStringLiteral("nextChange")).isNull());
    EXPECT_TRUE(object.value(QStringLiteral("monitors")).toArray().isEmpty());
}

TEST(IsoTime, CarriesTheOffsetOfALocalTime) {
    const QDateTime utc(QDate(2026, 7, 1), QTime(10, 0), QTimeZone::utc());
    EXPECT_EQ(IsoTime(utc), QStringLiteral("2026-07-01T10:00:00Z"));
    const QDateTime local = utc.toLocalTime();
    EXPECT_EQ(QDateTime::fromString(IsoTime(local), Qt::ISODate), utc);
}

}  // namespace
}  // namespace vorkel::control
