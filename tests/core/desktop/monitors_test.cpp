/*
 * Tests how a monitor layout becomes wallpaper files: reading sway outputs, scaling logical sizes
 * to device pixels, ordering monitors around one primary, and composing a single bitmap that holds
 * each monitor's picture. ComposeWallpaperSet calls a callback per monitor. ComposeAsColour gives
 * each monitor its own colour so every region can be told apart, and kTwo supplies two monitors of
 * different heights. The Sway test swaps in a swaymsg that records its arguments. AbilitiesOf is
 * held to claiming at most one of spanning and per-monitor files for each listed kind.
 */
#include "core/desktop/monitors.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/compose/wallpaper_bitmap.h"
#include "core/desktop/backend_abilities.h"
#include "core/desktop/data_folder.h"
#include "core/desktop/wallpaper_set.h"
#include "support/stand_in_tools.h"

namespace vorkel::desktop {
namespace {

using testing::ReadFileBytes;
using testing::StandInTools;

// The inactive HDMI-A-1 is dropped, and the focused eDP-1 comes first. Its size is its mode,
// 2560x1600, turned by the 90 transform into 1600x2560. Its x is the logical 1920 doubled by its
// scale of 2, giving 3840. DP-1 at scale 1 keeps 0,0,1920x1080. Text that is not JSON gives an
// empty list.
TEST(SwayOutputsFromJson, ActiveOutputsAtTheirModesPixelsFocusedFirst) {
    const QByteArray json = R"([
      {"name": "DP-1", "active": true, "focused": false, "scale": 1.0, "transform": "normal",
       "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080},
       "current_mode": {"width": 1920, "height": 1080, "refresh": 60000}},
      {"name": "eDP-1", "active": true, "focused": true, "scale": 2.0, "transform": "90",
       "rect": {"x": 1920, "y": 0, "width": 800, "height": 1280},
       "current_mode": {"width": 2560, "height": 1600, "refresh": 60000}},
      {"name": "HDMI-A-1", "active": false, "rect": {"x": 0, "y": 0, "width": 0, "height": 0}}
    ])";
    const MonitorList monitors = SwayOutputsFromJson(json);
    ASSERT_EQ(monitors.size(), 2);
    EXPECT_EQ(monitors[0],
              (Monitor{QStringLiteral("eDP-1"), QRect(3840, 0, 1600, 2560), 2.0, true}));
    EXPECT_EQ(monitors[1], (Monitor{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080), 1.0, false}));
    EXPECT_TRUE(SwayOutputsFromJson("not json").isEmpty());
}

// The one rule from logical sizes to device pixels, for the wallpaper, the monitors and the
// preview alike: fractional ratios round to the nearest pixel.
TEST(DevicePixelSize, IsTheLogicalSizeTimesTheRatioRounded) {
    // Worked rows: 1366x768 at 1.25 is 1707.5x960, rounded to 1708x960; 1097x617 at 1.75 is
    // 1919.75x1079.75, rounded to 1920x1080. A ratio of zero or below leaves the size unchanged,
    // and a zero width gives an empty QSize.
    const struct {
        QSize logical;
        double ratio;
        QSize pixels;
    } cases[] = {
        {{1920, 1080}, 1.0, {1920, 1080}}, {{1280, 720}, 1.5, {1920, 1080}},
        {{1366, 768}, 1.25, {1708, 960}},  {{1097, 617}, 1.75, {1920, 1080}},
        {{1200, 700}, 2.0, {2400, 1400}},  {{800, 600}, 0.0, {800, 600}},
        {{800, 600}, -1.0, {800, 600}},    {{0, 600}, 2.0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DevicePixelSize(c.logical, c.ratio), c.pixels)
            << c.logical.width() << "x" << c.logical.height() << " at " << c.ratio;
    }
}

// With no primary flagged, the leftmost monitor L is put first and marked primary, and R is not.
// When R is flagged it leads although it lies to the right. VirtualDesktop is the union of both: x
// from 0 to 150, height the taller 80.
TEST(OrderedMonitors, OnePrimaryFirstThenLeftToRight) {
    const Monitor right{QStringLiteral("R"), QRect(100, 0, 50, 50), 1.0, false};
    const Monitor left{QStringLiteral("L"), QRect(0, 0, 100, 80), 1.0, false};
    MonitorList ordered = OrderedMonitors({right, left});
    ASSERT_EQ(ordered.size(), 2);
    EXPECT_EQ(ordered[0].name, QStringLiteral("L"));
    EXPECT_TRUE(ordered[0].primary);
    EXPECT_FALSE(ordered[1].primary);

    Monitor rightPrimary = right;
    rightPrimary.primary = true;
    ordered = OrderedMonitors({left, rightPrimary});
    EXPECT_EQ(ordered[0].name, QStringLiteral("R"));
    EXPECT_EQ(VirtualDesktop(ordered), QRect(0, 0, 150, 80));
}

// Each monitor's composition is a plain colour of its own, sized to the monitor.
imaging::Bitmap32 ComposeAsColour(const Monitor& monitor) {
    const std::uint32_t colour = monitor.name == QStringLiteral("A") ? 0xFF112233u : 0xFF445566u;
    return imaging::Bitmap32(monitor.geometry.width(), monitor.geometry.height(), colour);
}

// A is 4x2 and B is 3x3, side by side. The set bitmap is therefore 7x3, and the row below A is
// covered by no monitor.
const MonitorList kTwo{{QStringLiteral("A"), QRect(0, 0, 4, 2), 1.0, true},
                       {QStringLiteral("B"), QRect(4, 0, 3, 3), 1.0, false}};

// region(i) cuts monitor i's rectangle out of the set bitmap. Each must equal its own composition,
// and pixel (0,2), below the 2-high A, must stay black.
TEST(ComposeWallpaperSet, EachMonitorsRegionIsItsOwnComposition) {
    const WallpaperSet set = ComposeWallpaperSet(kTwo, ComposeAsColour);
    ASSERT_EQ(set.bitmap.width(), 7);
    ASSERT_EQ(set.bitmap.height(), 3);
    EXPECT_EQ(set.region(0), imaging::Bitmap32(4, 2, 0xFF112233u));
    EXPECT_EQ(set.region(1), imaging::Bitmap32(3, 3, 0xFF445566u));
    EXPECT_EQ(set.bitmap.pixel(0, 2), 0xFF000000u);  // below the shorter monitor: black
}

TEST(ComposeWallpaperSet, OneMonitorIsExactlyItsComposition) {
    // A monitor at 10,20 still yields a bitmap with no offset: the set is exactly its 5x4
    // composition.
    const Monitor only{QStringLiteral("A"), QRect(10, 20, 5, 4), 1.0, true};
    const WallpaperSet set = ComposeWallpaperSet({only}, ComposeAsColour);
    EXPECT_EQ(set.bitmap, ComposeAsColour(only));
    EXPECT_EQ(set.region(0), ComposeAsColour(only));
}

// A slash is added after the folder when it lacks one. In the name, the dots, slash and space of
// ../x y each become an underscore, giving ___x_y.
TEST(MonitorWallpaperFilePath, NamesHoldOnlyPlainCharacters) {
    EXPECT_EQ(MonitorWallpaperFilePath(QStringLiteral("/d/"), QStringLiteral("HDMI-A-1")),
              QStringLiteral("/d/Vorkel-HDMI-A-1.bmp"));
    EXPECT_EQ(MonitorWallpaperFilePath(QStringLiteral("/d"), QStringLiteral("../x y")),
              QStringLiteral("/d/Vorkel-___x_y.bmp"));
}

// Monitor A, the primary, is written to WallpaperFilePath and B to its own file, each holding its
// region encoded as a wallpaper bitmap. swaymsg must run once per output, and the result is
// AppliedNotPersistent.
TEST(SetDesktopWallpaperSet, SwayGetsAFilePerOutputAndVorkelBmpForThePrimary) {
    QTemporaryDir dir;
    StandInTools tools;
    const QString sway = QStringLiteral("swaymsg");
    // Each run appends its arguments, one run per line.
    tools.add(sway, "printf '%s ' \"$@\" >> '" + tools.record(sway).toUtf8() + "'; echo >> '" +
                        tools.record(sway).toUtf8() + "'\n");
    const QString folder = DataFolderPathFor(dir.path());
    DesktopTarget target;
    target.kind = DesktopKind::Sway;
    const WallpaperSet set = ComposeWallpaperSet(kTwo, ComposeAsColour);
    const WallpaperResult result = SetDesktopWallpaperSet(set, folder, target);
    EXPECT_EQ(result.status, WallpaperStatus::AppliedNotPersistent) << result.message.toStdString();
    const QString primary = WallpaperFilePath(folder);
    const QString second = MonitorWallpaperFilePath(folder, QStringLiteral("B"));
    EXPECT_EQ(ReadFileBytes(primary), compose::EncodeWallpaperBitmap(set.region(0)));
    EXPECT_EQ(ReadFileBytes(second), compose::EncodeWallpaperBitmap(set.region(1)));
    // printf writes a space after every argument, so each line ends in "stretch ". The double
    // quotes around each path are characters inside the arguments, not shell quoting.
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(tools.record(sway))),
              QStringLiteral("output A bg \"%1\" stretch \noutput B bg \"%2\" stretch \n")
                  .arg(primary, second));
}

TEST(SetDesktopWallpaperSet, OneMonitorWritesWhatASingleWallpaperWrites) {
    QTemporaryDir dir;
    const QString folder = DataFolderPathFor(dir.path());
    // With a single monitor the set writes only the single wallpaper file, identical to the one
    // composition, and creates no per-monitor file. With nothing to tell, the result is
    // Unsupported.
    DesktopTarget unknown;  // nothing to tell: only the file is written
    const Monitor only{QStringLiteral("A"), QRect(0, 0, 5, 4), 1.0, true};
    const WallpaperSet set = ComposeWallpaperSet({only}, ComposeAsColour);
    EXPECT_EQ(SetDesktopWallpaperSet(set, folder, unknown).status, WallpaperStatus::Unsupported);
    EXPECT_EQ(ReadFileBytes(WallpaperFilePath(folder)),
              compose::EncodeWallpaperBitmap(ComposeAsColour(only)));
    EXPECT_FALSE(QFileInfo::exists(MonitorWallpaperFilePath(folder, QStringLiteral("A"))));
}

// X11 and Gnome span one picture over all monitors, while Sway, Xfce and Kde take a file per
// monitor. The loop then holds every listed kind to at most one of the two.
TEST(AbilitiesOf, SpanningAndPerMonitorDesktopsAreTheOnesHandledThatWay) {
    EXPECT_TRUE(AbilitiesOf(DesktopKind::X11).spanning);
    EXPECT_TRUE(AbilitiesOf(DesktopKind::Gnome).spanning);
    EXPECT_TRUE(AbilitiesOf(DesktopKind::Sway).perMonitorFiles);
    EXPECT_TRUE(AbilitiesOf(DesktopKind::Xfce).perMonitorFiles);
    EXPECT_TRUE(AbilitiesOf(DesktopKind::Kde).perMonitorFiles);
    EXPECT_FALSE(AbilitiesOf(DesktopKind::Sway).spanning);
    for (const DesktopKind kind :
         {DesktopKind::Gnome, DesktopKind::Cinnamon, DesktopKind::Mate, DesktopKind::Kde,
          DesktopKind::Xfce, DesktopKind::Lxqt, DesktopKind::Lxde, DesktopKind::Sway,
          DesktopKind::X11, DesktopKind::Unknown}) {
        const BackendAbilities a = AbilitiesOf(kind);
        EXPECT_FALSE(a.spanning && a.perMonitorFiles) << DesktopKindName(kind).toStdString();
    }
}

}  // namespace
}  // namespace vorkel::desktop
