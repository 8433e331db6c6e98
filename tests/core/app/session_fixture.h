#pragma once

// The session on a data folder of its own, with a fixed clock, the first random number, a 64x48
// screen and the wallpapers it sets kept in the fixture: shared by the session's tests.
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/app/session.h"
#include "core/compose/wallpaper_bitmap.h"
#include "core/settings/keys.h"

namespace vorkel::app {

class FixedClock final : public schedule::Clock {
  public:
    QDateTime Now() const override { return {QDate(2024, 5, 1), QTime(12, 0)}; }
    std::chrono::milliseconds SinceBoot() const override { return std::chrono::hours(1); }
};

class FirstRandom final : public schedule::RandomSource {
  public:
    quint32 Next() override { return 0; }
};

// The texts a signal carried, one per emission.
template <typename Signal>
std::shared_ptr<QStringList> Record(Session& session, Signal signal) {
    auto texts = std::make_shared<QStringList>();
    QObject::connect(&session, signal, [texts](auto... text) {
        texts->append(QStringList{QString(text)...}.join(QString()));
    });
    return texts;
}

class SessionTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString DataFolder() const { return dir_.path() + QStringLiteral("/data/"); }

    // A session on its own data folder with a 64x48 screen; wallpapers land in `set_`.
    std::unique_ptr<Session> Make() {
        SessionOptions options;
        options.dataFolderPath = DataFolder();
        options.clock = std::make_shared<FixedClock>();
        options.random = std::make_shared<FirstRandom>();
        options.screenSize = [] { return QSize(64, 48); };
        options.monitors = [this] { return monitors_; };
        options.notificationBus = QDBusConnection(QStringLiteral("no bus in tests"));
        options.setWallpaper = [this](const imaging::Bitmap32& bitmap) {
            set_.push_back(QSize(bitmap.width(), bitmap.height()));
            lastBitmap_ = bitmap;
            return setResult_;
        };
        return std::make_unique<Session>(options);
    }

    // A 40x20 BMP picture of one colour, red unless told.
    QString Picture(const QString& name = QStringLiteral("red"), std::uint32_t argb = 0xFFFF0000u) {
        const QString path = dir_.filePath(name + QStringLiteral(".bmp"));
        EXPECT_TRUE(compose::WriteWallpaperBitmap(imaging::Bitmap32(40, 20, argb), path));
        return path;
    }

    // A Listed category holding `pictures` in their order, made through the session's door.
    static void AddListed(Session& session, const QStringList& pictures) {
        const AppliedEdit made = session.Apply(edits::AddNewCategory{});
        ASSERT_TRUE(made.edit.result.ok && made.saved.ok);
        const AppliedEdit added =
            session.Apply(edits::AddPicturesToCategory{made.edit.category, pictures});
        ASSERT_TRUE(added.edit.result.ok) << added.edit.result.error.toStdString();
        ASSERT_TRUE(added.saved.ok);
    }

    // Two monitors of different sizes side by side: A 64x48 (primary), B 32x24.
    static desktop::MonitorList TwoMonitors() {
        return {{QStringLiteral("A"), QRect(0, 0, 64, 48), 1.0, true},
                {QStringLiteral("B"), QRect(64, 0, 32, 24), 1.0, false}};
    }

    QString SettingOnDisk(const QString& key) const {
        return ini::IniStore(DataFolder() + QStringLiteral("parameters.wpi"))
            .ReadString(settings::kSection, key);
    }

    QTemporaryDir dir_;
    std::vector<QSize> set_;
    imaging::Bitmap32 lastBitmap_;
    desktop::MonitorList monitors_;
    IoResult setResult_ = IoResult::Success();
};

}  // namespace vorkel::app
