/*
 * Tests SetDesktopWallpaper and RestoreWallpaperAtStartup end to end on disk. A bitmap is encoded
 * into Vorkel.bmp in a data folder and handed to recorded pcmanfm, pcmanfm-qt or swaymsg scripts.
 * The test then checks the file bytes, the recorded arguments and, through inode numbers, that the
 * name the desktop was given is a second link to Vorkel.bmp. Each change uses a new handover name
 * and removes the previous one, a refusal keeps the old one, and the desktop is not told when the
 * file cannot be written. Restore runs a tool only for desktops that forget the picture, or for
 * pcmanfm-qt whose settings show it lost.
 */
#include "core/desktop/wallpaper_setter.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/common/atomic_file.h"
#include "core/compose/wallpaper_bitmap.h"
#include "core/desktop/data_folder.h"
#include "core/desktop/handover_link.h"
#include "support/scoped_env.h"
#include "support/stand_in_tools.h"

namespace vorkel::desktop {
namespace {

using testing::ReadFileBytes;
using testing::StandInTools;

// Inode number of a file, or 0 when stat fails; two paths with the same number are one file, which
// is how the tests see that the shown name is a link and not a copy.
ino_t Inode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// A DesktopTarget with only its kind set; every other field keeps its default.
DesktopTarget TargetOf(DesktopKind kind) {
    DesktopTarget target;
    target.kind = kind;
    return target;
}

// A pcmanfm desktop kind and the program SetDesktopWallpaper must run for it.
struct PcmanfmCase {
    DesktopKind kind;
    const char* program;
};

class SetDesktopWallpaperTest : public ::testing::TestWithParam<PcmanfmCase> {
  protected:
    void SetUp() override {
        program_ = QString::fromUtf8(GetParam().program);
        // A data folder that does not exist yet, with a quote and spaces in its path.
        dataFolder_ = DataFolderPathFor(dir_.filePath(QStringLiteral("Tom's Documents")));
        useStandIn(0, {});
    }
    // Registers the program with the given exit code and standard-error text; it records its
    // arguments and copies the file named after "--set-wallpaper=" into recordedFile. Calling it
    // again replaces the script, which is how a test turns refusal on.
    void useStandIn(int exitCode, const QByteArray& stderrText) {
        tools_.add(program_, StandInTools::recordArguments(
                                 tools_.record(program_), tools_.recordedFile(program_),
                                 QStringLiteral("--set-wallpaper="), exitCode, stderrText));
    }
    // The path the desktop was given, from the recorded "--set-wallpaper=PATH".
    QString shownPath() const {
        // Empty when the program never ran; otherwise the first argument without its 16-character
        // "--set-wallpaper=" prefix.
        const QList<QByteArray> args = tools_.arguments(program_);
        return args.isEmpty()
                   ? QString()
                   : QString::fromUtf8(args.first().mid(qsizetype(strlen("--set-wallpaper="))));
    }
    // Handover names in the data folder; QDir::Hidden is needed because these names start with a
    // dot, as in ".Vorkel-shown-17-0.bmp".
    QStringList handoverLinks() const {
        QStringList links;
        const auto names = QDir(dataFolder_).entryList(QDir::Files | QDir::Hidden);
        for (const QString& n : names) {
            if (HandoverLink::IsHandoverName(n)) {
                links << n;
            }
        }
        return links;
    }

    QTemporaryDir dir_;
    StandInTools tools_;
    QString program_;
    QString dataFolder_;
};

// The copy taken during the call matches the final encoding, so Vorkel.bmp was complete before the
// program ran; the inode check shows the given path is another name for the same file.
TEST_P(SetDesktopWallpaperTest, FileIsCompleteBeforeTheDesktopIsTold) {
    const imaging::Bitmap32 bitmap(4, 3, 0xFF336699u);
    const WallpaperResult result =
        SetDesktopWallpaper(bitmap, dataFolder_, TargetOf(GetParam().kind));
    ASSERT_EQ(result.status, WallpaperStatus::Applied) << result.message.toStdString();

    const QByteArray expected = compose::EncodeWallpaperBitmap(bitmap);
    EXPECT_EQ(ReadFileBytes(WallpaperFilePath(dataFolder_)), expected);
    // The stand-in copied the file it was given while it ran.
    EXPECT_EQ(ReadFileBytes(tools_.recordedFile(program_)), expected);
    // value(1) gives an empty array instead of failing when fewer than two arguments were
    // recorded.
    EXPECT_EQ(tools_.arguments(program_).value(1), QByteArray("--wallpaper-mode=stretch"));
    EXPECT_EQ(Inode(shownPath()), Inode(WallpaperFilePath(dataFolder_)));
}

// Two changes in a row: the second uses a different name, the first name is deleted, and exactly
// one handover name remains next to Vorkel.bmp.
TEST_P(SetDesktopWallpaperTest, SecondChangeIsShownUnderANewNameAndLeavesNoCopy) {
    const imaging::Bitmap32 second(2, 2, 0xFFFF0000u);
    ASSERT_TRUE(SetDesktopWallpaper(imaging::Bitmap32(2, 2, 0xFF00FF00u), dataFolder_,
                                    TargetOf(GetParam().kind))
                    .applied());
    const QString firstShown = shownPath();
    ASSERT_TRUE(SetDesktopWallpaper(second, dataFolder_, TargetOf(GetParam().kind)).applied());
    const QString secondShown = shownPath();

    // A new path at each change, even though the folder and Vorkel.bmp stay the same.
    EXPECT_NE(firstShown, secondShown);
    EXPECT_FALSE(QFile::exists(firstShown));
    EXPECT_EQ(ReadFileBytes(tools_.recordedFile(program_)), compose::EncodeWallpaperBitmap(second));
    // Vorkel.bmp and one more name for the same data.
    EXPECT_EQ(handoverLinks(), QStringList{QFileInfo(secondShown).fileName()});
    EXPECT_EQ(Inode(secondShown), Inode(WallpaperFilePath(dataFolder_)));
}

// After a good change, the script is swapped for one that exits 1 with a standard-error text; the
// result carries exactly that text, and the handover names are the ones from before the failed
// call.
TEST_P(SetDesktopWallpaperTest, RefusalGivesTheDesktopsTextAndKeepsTheShownName) {
    ASSERT_TRUE(SetDesktopWallpaper(imaging::Bitmap32(2, 2), dataFolder_, TargetOf(GetParam().kind))
                    .applied());
    const QStringList shownBefore = handoverLinks();
    useStandIn(1, "Cannot connect to the desktop");

    const WallpaperResult result =
        SetDesktopWallpaper(imaging::Bitmap32(2, 2), dataFolder_, TargetOf(GetParam().kind));
    EXPECT_EQ(result.status, WallpaperStatus::Failed);
    EXPECT_EQ(result.message, QStringLiteral("Cannot connect to the desktop"));
    EXPECT_EQ(handoverLinks(), shownBefore);
}

TEST_P(SetDesktopWallpaperTest, DesktopIsNotToldWhenTheFileCannotBeWritten) {
    // A plain file where the data folder's parent should be makes the data folder impossible to
    // create, so writing the wallpaper fails.
    ASSERT_TRUE(WriteFileAtomically(dir_.filePath(QStringLiteral("Tom's Documents")), "a file"));
    const WallpaperResult result =
        SetDesktopWallpaper(imaging::Bitmap32(2, 2), dataFolder_, TargetOf(GetParam().kind));
    EXPECT_EQ(result.status, WallpaperStatus::Failed);
    EXPECT_FALSE(result.message.isEmpty());
    // Nothing was recorded, so the desktop program was never started.
    EXPECT_TRUE(tools_.arguments(program_).isEmpty());
}

// Runs every test above once for LXQt with pcmanfm-qt and once for LXDE with pcmanfm, with the
// instances named Lxqt and Lxde.
INSTANTIATE_TEST_SUITE_P(Pcmanfm, SetDesktopWallpaperTest,
                         ::testing::Values(PcmanfmCase{DesktopKind::Lxqt, "pcmanfm-qt"},
                                           PcmanfmCase{DesktopKind::Lxde, "pcmanfm"}),
                         [](const auto& p) {
                             return std::string(p.param.program) == "pcmanfm" ? std::string("Lxde")
                                                                              : std::string("Lxqt");
                         });

// An unknown desktop still gets Vorkel.bmp written, together with the Unsupported status and a
// message.
TEST(SetDesktopWallpaper, UnknownDesktopIsUnsupportedButTheFileIsWritten) {
    QTemporaryDir dir;
    const QString folder = DataFolderPathFor(dir.path());
    const WallpaperResult result =
        SetDesktopWallpaper(imaging::Bitmap32(1, 1), folder, TargetOf(DesktopKind::Unknown));
    EXPECT_EQ(result.status, WallpaperStatus::Unsupported);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(ReadFileBytes(WallpaperFilePath(folder)),
              compose::EncodeWallpaperBitmap(imaging::Bitmap32(1, 1)));
}

// Desktop kind, whether Vorkel.bmp exists beforehand, and whether swaymsg is expected to run.
struct RestoreCase {
    const char* name;
    DesktopKind kind;
    bool fileExists;
    bool swaymsgRuns;
};

class RestoreTest : public ::testing::TestWithParam<RestoreCase> {};

// Restore reports applied in every case, even when there is no file or no tool runs; only sway
// with a saved file runs swaymsg, on output "*" with the quoted path.
TEST_P(RestoreTest, PutsTheFileBackOnlyWhereTheDesktopForgetsIt) {
    QTemporaryDir dir;
    StandInTools tools;
    const QString sway = QStringLiteral("swaymsg");
    // swaymsg is registered for every case, including GNOME, so any call that should not happen is
    // recorded and caught.
    tools.add(sway, StandInTools::recordArguments(tools.record(sway)));
    const QString folder = DataFolderPathFor(dir.path());
    if (GetParam().fileExists) {
        ASSERT_TRUE(
            compose::WriteWallpaperBitmap(imaging::Bitmap32(1, 1), WallpaperFilePath(folder)));
    }
    const WallpaperResult result = RestoreWallpaperAtStartup(folder, TargetOf(GetParam().kind));
    EXPECT_TRUE(result.applied()) << result.message.toStdString();
    if (GetParam().swaymsgRuns) {
        EXPECT_EQ(result.status, WallpaperStatus::AppliedNotPersistent);
        EXPECT_EQ(tools.arguments(sway),
                  (QList<QByteArray>{"output", "*", "bg",
                                     '"' + WallpaperFilePath(folder).toUtf8() + '"', "stretch"}));
    } else {
        EXPECT_TRUE(tools.arguments(sway).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreTest,
    ::testing::Values(RestoreCase{"Sway", DesktopKind::Sway, true, true},
                      RestoreCase{"SwayWithoutFile", DesktopKind::Sway, false, false},
                      RestoreCase{"GnomeKeepsItItself", DesktopKind::Gnome, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

// pcmanfm-qt started without Vorkel's picture (stored mode "none"): it is handed over again, under
// a new name so that pcmanfm-qt does not ignore it.
TEST(RestoreWallpaperAtStartup, LxqtThatLostVorkelsPictureGetsItBack) {
    QTemporaryDir dir;
    StandInTools tools;
    // XDG_CONFIG_HOME points at the temporary folder, so restore reads the settings file written
    // below instead of the user's own.
    testing::ScopedEnv env;
    const QString config = dir.filePath(QStringLiteral("config"));
    env.set("XDG_CONFIG_HOME", config);
    const QString program = QStringLiteral("pcmanfm-qt");
    tools.add(program, StandInTools::recordArguments(tools.record(program)));
    const QString folder = DataFolderPathFor(dir.path());
    ASSERT_TRUE(compose::WriteWallpaperBitmap(imaging::Bitmap32(1, 1), WallpaperFilePath(folder)));
    const QString settings = config + QStringLiteral("/pcmanfm-qt/lxqt/settings.conf");

    // Rewrites the lxqt profile's settings with Vorkel.bmp as the wallpaper and the given mode,
    // then restores.
    const auto restoreWithMode = [&](const QByteArray& mode) {
        EXPECT_TRUE(WriteFileAtomically(
            settings, "[Desktop]\nWallpaper=" + WallpaperFilePath(folder).toUtf8() +
                          "\nWallpaperMode=" + mode + "\n"));
        EXPECT_TRUE(RestoreWallpaperAtStartup(folder, TargetOf(DesktopKind::Lxqt)).applied());
    };
    // With mode stretch the picture still counts as shown, so pcmanfm-qt is not run.
    restoreWithMode("stretch");
    EXPECT_TRUE(tools.arguments(program).isEmpty());
    // Mode none counts as lost, so pcmanfm-qt gets a name made of the data folder plus
    // ".Vorkel-shown-", followed by the stretch option.
    restoreWithMode("none");
    const QList<QByteArray> args = tools.arguments(program);
    ASSERT_EQ(args.size(), 2);
    EXPECT_TRUE(
        args[0].startsWith(QByteArray("--set-wallpaper=" + folder.toUtf8() + ".Vorkel-shown-")))
        << args[0].toStdString();
    EXPECT_EQ(args[1], "--wallpaper-mode=stretch");
}

// A file that starts with "BM" but cannot be decoded fails the restore, and the message must
// report the read failure.
TEST(RestoreWallpaperAtStartup, DamagedFileFailsWithAReason) {
    QTemporaryDir dir;
    const QString folder = DataFolderPathFor(dir.path());
    ASSERT_TRUE(WriteFileAtomically(WallpaperFilePath(folder), "BM not really a bitmap"));
    DesktopTarget x11 = TargetOf(DesktopKind::X11);
    x11.x11Display = QStringLiteral(":9999");
    const WallpaperResult result = RestoreWallpaperAtStartup(folder, x11);
    EXPECT_EQ(result.status, WallpaperStatus::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("Cannot read")))
        << result.message.toStdString();
}

// Both forms give exactly one slash before Vorkel.bmp.
TEST(WallpaperFilePath, WorksWithAndWithoutTheTrailingSlash) {
    EXPECT_EQ(WallpaperFilePath(QStringLiteral("/d/")), QStringLiteral("/d/Vorkel.bmp"));
    EXPECT_EQ(WallpaperFilePath(QStringLiteral("/d")), QStringLiteral("/d/Vorkel.bmp"));
}

// Only X11 and sway count as forgetting the picture; this is the test that RestoreTest shows
// deciding whether restore hands the picture over again.
TEST(DesktopForgetsWallpaper, OnlyPlainX11AndSway) {
    for (const DesktopKind kind :
         {DesktopKind::Gnome, DesktopKind::Cinnamon, DesktopKind::Mate, DesktopKind::Kde,
          DesktopKind::Xfce, DesktopKind::Lxqt, DesktopKind::Lxde, DesktopKind::Unknown}) {
        EXPECT_FALSE(DesktopForgetsWallpaper(kind)) << DesktopKindName(kind).toStdString();
    }
    EXPECT_TRUE(DesktopForgetsWallpaper(DesktopKind::X11));
    EXPECT_TRUE(DesktopForgetsWallpaper(DesktopKind::Sway));
}

}  // namespace
}  // namespace vorkel::desktop
