// The proof every real-desktop test makes: a private session, the desktop's own tool showing a
// first picture (the desktop is up), Vorkel's changes through the same files, the screen read back
// and compared with the composition outside the desktop's own panels, and the times printed beside
// the desktop's own tool.
#pragma once

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMargins>
#include <QThread>

#include <functional>
#include <iostream>

#include <gtest/gtest.h>

#include "core/compose/wallpaper_bitmap.h"
#include "core/desktop/data_folder.h"
#include "core/desktop/monitors.h"
#include "core/desktop/wallpaper_set.h"
#include "core/desktop/wallpaper_setter.h"
#include "desktop_session.h"
#include "screen_readback.h"
#include "xorg_dummy.h"

namespace vorkel::desktop::testing {

// Generous bounds: a desktop starting up on a loaded machine, and one change.
inline constexpr int kStartUpMs = 90000;
inline constexpr int kChangeMs = 30000;

class DesktopProof : public ::testing::Test {
  protected:
  protected:
    // Skips the test when one of `programs` is missing; the reason names the package.
    bool haveTools(const QList<std::pair<QString, QString>>& programsAndPackages) {
        for (const auto& [program, package] : programsAndPackages) {
            if (testing::FindFirstTool({program}).isEmpty()) {
                missing_ = QStringLiteral("%1 is not installed (package %2)").arg(program, package);
                return false;
            }
        }
        return true;
    }

    bool startSession(QSize screen) {
        QString why;
        if (!session_.start(screen, &why)) {
            missing_ = why;
            return false;
        }
        dataFolder_ = DataFolderPathFor(session_.home() + QStringLiteral("/Documents"));
        const QString display = session_.display();
        grab_ = [display] { return testing::X11ScreenImage(display); };
        region_ = QRect(QPoint(0, 0), screen);
        return true;
    }

    bool waitForBusName(const QString& name) {
        const QDBusConnection bus = session_.bus().connection();
        const QDeadlineTimer deadline(kStartUpMs);
        while (!deadline.hasExpired()) {
            if (bus.interface()->isServiceRegistered(name).value()) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    // Writes `picture` to a file of its own and has the desktop's own tool show it.
    qint64 showWithOwnTool(const imaging::Bitmap32& picture, const QString& name, int timeoutMs) {
        const QString file = session_.path(name + QStringLiteral(".bmp"));
        EXPECT_TRUE(compose::WriteWallpaperBitmap(picture, file));
        QElapsedTimer since;
        since.start();
        const QString error = ownTool_(file);
        EXPECT_EQ(error, QString()) << error.toStdString();
        return waitShown(picture, since, timeoutMs, name);
    }

    // The desktop is up once its own tool shows a first picture. A desktop still starting may
    // miss the tool's change, so it is told again under a new file name until it shows (bounded).
    bool showFirstPicture() {
        const imaging::Bitmap32 picture = testing::NoisePicture(region_.size(), 1);
        QElapsedTimer since;
        since.start();
        for (int attempt = 0; since.elapsed() < kStartUpMs; ++attempt) {
            const QString file = session_.path(QStringLiteral("first-%1.bmp").arg(attempt));
            if (!compose::WriteWallpaperBitmap(picture, file)) {
                return false;
            }
            ownTool_(file);
            double best = 0.0;
            if (waitUntilShown(picture, since, 2000 + 1000 * attempt, &best) >= 0) {
                return true;
            }
        }
        // Fails with the screen's state (and keeps it, see waitShown).
        return waitShown(picture, since, 0,
                         QStringLiteral("The desktop's own tool's first picture (after %1 s)")
                             .arg(kStartUpMs / 1000)) >= 0;
    }

    qint64 showWithVorkel(const imaging::Bitmap32& picture, const QString& name) {
        QElapsedTimer since;
        since.start();
        const WallpaperResult result = SetDesktopWallpaper(picture, dataFolder_, target_);
        EXPECT_TRUE(result.applied()) << result.message.toStdString();
        return waitShown(picture, since, kChangeMs, name);
    }

    // `picture` (of region_'s size) on the screen in region_, the panels left out.
    qint64 waitUntilShown(const imaging::Bitmap32& picture, const QElapsedTimer& since,
                          int timeoutMs, double* best) {
        const QRect part = QRect(QPoint(0, 0), region_.size()).marginsRemoved(panels_);
        imaging::Bitmap32 expected(part.width(), part.height());
        expected.copyFrom(picture, part, QPoint(0, 0));
        return testing::WaitUntilShown(grab_, expected, part.translated(region_.topLeft()), since,
                                       timeoutMs, best);
    }

    qint64 waitShown(const imaging::Bitmap32& picture, const QElapsedTimer& since, int timeoutMs,
                     const QString& name) {
        double best = 0.0;
        const qint64 ms = waitUntilShown(picture, since, timeoutMs, &best);
        // For a look at a failure: VORKEL_DESKTOP_TEST_SHOTS=folder keeps both pictures.
        if (const QString shots = qEnvironmentVariable("VORKEL_DESKTOP_TEST_SHOTS");
            ms < 0 && !shots.isEmpty()) {
            QString file =
                QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                QLatin1Char('-') + name;
            file.replace(QLatin1Char(' '), QLatin1Char('-'))
                .replace(QLatin1Char('/'), QLatin1Char('-'));
            const QString stem = shots + QLatin1Char('/') + file;
            grab_().save(stem + QStringLiteral("-screen.png"));
            picture.toImage().save(stem + QStringLiteral("-expected.png"));
        }
        EXPECT_GE(ms, 0) << name.toStdString() << " never showed; the largest share of its "
                         << "pixels on the screen was " << best << "\n"
                         << session_.logs().toStdString();
        return ms;
    }

    // The whole proof after the desktop is up: Vorkel's two changes through the same path, then
    // the desktop's own tool with another picture, timed alike.
    void proveTwoChanges(const QString& desktop, const QString& ownToolName) {
        const qint64 first = showWithVorkel(testing::NoisePicture(region_.size(), 2),
                                            QStringLiteral("Vorkel's first change"));
        const qint64 second = showWithVorkel(testing::NoisePicture(region_.size(), 3),
                                             QStringLiteral("Vorkel's second change"));
        const qint64 own = showWithOwnTool(testing::NoisePicture(region_.size(), 4),
                                           QStringLiteral("own-tool"), kChangeMs);
        std::cout << "[ TIMINGS  ] " << desktop.toStdString() << ": Vorkel first change " << first
                  << " ms, second change through the same path " << second << " ms; "
                  << ownToolName.toStdString() << " " << own << " ms" << std::endl;
        RecordProperty("vorkel_first_ms", int(first));
        RecordProperty("vorkel_second_ms", int(second));
        RecordProperty("own_tool_ms", int(own));
    }

    QString missing_;
    DesktopSession session_;
    QMargins panels_;  // the desktop's own panels on each monitor: not compared
    QString dataFolder_;
    DesktopTarget target_;
    std::function<QImage()> grab_;
    QRect region_;
    std::function<QString(const QString&)> ownTool_;

    // A picture of each monitor's own size, different per monitor and per change.
    static WallpaperSet ComposeNoise(const MonitorList& monitors, std::uint32_t change) {
        std::uint32_t seed = change * 10;
        return ComposeWallpaperSet(monitors, [&seed](const Monitor& monitor) {
            return testing::NoisePicture(monitor.geometry.size(), ++seed);
        });
    }

    void proveEachRegion(const MonitorList& monitors, const QString& desktop) {
        for (std::uint32_t change = 1; change <= 2; ++change) {
            const WallpaperSet set = ComposeNoise(monitors, change);
            QElapsedTimer since;
            since.start();
            const WallpaperResult result = SetDesktopWallpaperSet(set, dataFolder_, target_);
            ASSERT_TRUE(result.applied()) << result.message.toStdString();
            for (int i = 0; i < monitors.size(); ++i) {
                region_ = monitors[i].geometry;
                const qint64 ms =
                    waitShown(set.region(i), since, kChangeMs,
                              QStringLiteral("change %1 on %2").arg(change).arg(monitors[i].name));
                std::cout << "[ TIMINGS  ] " << desktop.toStdString() << ", change " << change
                          << ", monitor " << monitors[i].name.toStdString() << ": " << ms << " ms"
                          << std::endl;
            }
        }
    }

    // The session's display on `xorg`: Xorg's dummy driver with a monitor for each of `layout`,
    // the screen read back from it.
    void useDummyXorg(XorgDummyServer& xorg, const QList<QRect>& layout) {
        QString why;
        ASSERT_TRUE(xorg.start(session_.path(QStringLiteral("xorg")), layout, &why))
            << why.toStdString();
        const QString display = xorg.display();
        session_.setVariable("DISPLAY", display);
        grab_ = [display] { return X11ScreenImage(display); };
    }

    // The desktop's own tool timed like Vorkel's changes: `run` hands it the pictures of `own`,
    // and each monitor's region must show its own part.
    void proveOwnToolOnEachRegion(const MonitorList& monitors, const WallpaperSet& own,
                                  const std::function<QString()>& run, const QString& desktop,
                                  const QString& tool) {
        QElapsedTimer since;
        since.start();
        ASSERT_EQ(run(), QString());
        for (int i = 0; i < monitors.size(); ++i) {
            region_ = monitors[i].geometry;
            const qint64 ms = waitShown(own.region(i), since, kChangeMs,
                                        QStringLiteral("%1 on %2").arg(tool, monitors[i].name));
            std::cout << "[ TIMINGS  ] " << desktop.toStdString() << ", " << tool.toStdString()
                      << ", monitor " << monitors[i].name.toStdString() << ": " << ms << " ms"
                      << std::endl;
        }
    }

    // Each monitor's part of `set` in a file of its own, for a desktop's own per-monitor setting.
    QStringList writeEachRegion(const MonitorList& monitors, const WallpaperSet& set) {
        QStringList files;
        for (int i = 0; i < monitors.size(); ++i) {
            files << session_.path(QStringLiteral("own-%1.bmp").arg(i));
            EXPECT_TRUE(compose::WriteWallpaperBitmap(set.region(i), files.last()));
        }
        return files;
    }
};

#define SKIP_UNLESS(condition)                  \
    if (!(condition)) {                         \
        GTEST_SKIP() << missing_.toStdString(); \
    }

}  // namespace vorkel::desktop::testing
