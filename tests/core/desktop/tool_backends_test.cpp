/*
 * Tests the tool-running helper and the tool-based wallpaper backends. Each test puts recording
 * scripts built with StandInTools in place of the real programs, calls the backend, and checks the
 * exact argument list that was recorded. RunToolError is checked for an empty result on success
 * and for which text it reports on each kind of failure. IsSwaySafePath and SwayQuoted are checked
 * against tables of paths. SetSwayWallpaper and SetPcmanfmWallpaper are checked against the
 * recorded arguments, and PcmanfmQtLostWallpaper against settings files written in pcmanfm-qt's
 * layout.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/common/atomic_file.h"
#include "core/desktop/pcmanfm_backend.h"
#include "core/desktop/run_tool.h"
#include "core/desktop/sway_backend.h"
#include "support/stand_in_tools.h"

namespace vorkel::desktop {
namespace {

// One tool name shared by the RunToolError tests; each test registers it in its own StandInTools.
const QString kTool = QStringLiteral("tool");

// The arguments hold a space, a command substitution and quote and glob characters, and each must
// reach the tool byte for byte; the expectation fails if anything along the way splits, expands or
// requotes them.
TEST(RunToolError, EmptyOnSuccessAndArgumentsArePassedUnchanged) {
    testing::StandInTools tools;
    tools.add(kTool, testing::StandInTools::recordArguments(tools.record(kTool)));
    const QStringList args{QStringLiteral("a b"), QStringLiteral("$(touch x)"),
                           QStringLiteral("'\";*")};
    EXPECT_EQ(RunToolError(kTool, args), QString());
    // Three recorded entries show that "a b" stayed one argument and "$(touch x)" came through as
    // plain text.
    EXPECT_EQ(tools.arguments(kTool), (QList<QByteArray>{"a b", "$(touch x)", "'\";*"}));
}

// One way a tool can fail, paired with a piece of the message RunToolError must give for it.
struct FailureCase {
    const char* name;
    QByteArray body;  // empty: no such tool
    // A substring of the message rather than the whole of it, because the test checks with
    // contains.
    const char* expected;
};

class RunToolFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Together the cases show the order in which RunToolError picks its text: standard error first,
// then standard output when standard error is empty, then a message built from the exit code; a
// missing tool and a timeout each give their own reason.
TEST_P(RunToolFailureTest, GivesTheToolsOwnTextOrTheReason) {
    testing::StandInTools tools;
    // An empty body registers nothing, so the tool cannot be found; this is how the Missing case
    // is set up.
    if (!GetParam().body.isEmpty()) {
        tools.add(kTool, GetParam().body);
    }
    // The third argument is a time limit; the Overrun case sleeps 30 and expects "within 1
    // seconds", so 1000 is in milliseconds and the message gives it in whole seconds.
    const QString error = RunToolError(kTool, {}, 1000);
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().expected))) << error.toStdString();
}

// In StderrText the tool also writes "ignored" to standard output, and standard error still wins;
// the last lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunToolFailureTest,
    ::testing::Values(
        FailureCase{"StderrText", "echo 'ignored' ; echo 'no desktop here' >&2; exit 2\n",
                    "no desktop here"},
        FailureCase{"StdoutWhenStderrIsEmpty", "echo 'Error: bad output'; exit 1\n",
                    "Error: bad output"},
        FailureCase{"SilentExitCode", "exit 3\n", "tool ended with exit code 3"},
        FailureCase{"Missing", {}, "Cannot run tool"},
        FailureCase{"Overrun", "exec sleep 30\n", "tool did not finish within 1 seconds"}),
    [](const auto& p) { return std::string(p.param.name); });

// A path and whether IsSwaySafePath must accept it.
struct SwayPathCase {
    const char* path;
    bool safe;
};

// The table gives the allowed set: single spaces, non-Latin letters and - _ + @ = : % pass; $,
// backquote, semicolon, comma, quotes, two spaces in a row, * and paths that are not absolute (~
// or relative) are refused.
TEST(IsSwaySafePath, LetsThroughOnlyPlainNames) {
    const SwayPathCase cases[] = {
        {"/home/u/Documents/Vorkel folder for pictures list/Vorkel.bmp", true},
        {"/home/u/Документы/Vorkel.bmp", true},
        {"/home/u/a-b_c+d@e=f:g%h/Vorkel.bmp", true},
        {"/home/u/$(reboot)/Vorkel.bmp", false},
        {"/home/u/`id`/Vorkel.bmp", false},
        {"/home/u/a;exit/Vorkel.bmp", false},
        {"/home/u/a,b/Vorkel.bmp", false},
        {"/home/u/\"q\"/Vorkel.bmp", false},
        {"/home/u/it's/Vorkel.bmp", false},
        {"/home/u/two  spaces/Vorkel.bmp", false},
        {"/home/u/*/Vorkel.bmp", false},
        {"~/Vorkel.bmp", false},
        {"relative/Vorkel.bmp", false},
    };
    // The path is streamed with a failure so the failing row can be identified.
    for (const SwayPathCase& c : cases) {
        EXPECT_EQ(IsSwaySafePath(QString::fromUtf8(c.path)), c.safe) << c.path;
    }
}

// Fixture: a small file named Vorkel.bmp in a folder whose name has a space, plus recording
// scripts for swaymsg, pcmanfm and pcmanfm-qt.
class ToolBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The space in "my pictures" means every backend has to keep the path as a single
        // argument.
        wallpaper_ = dir_.filePath(QStringLiteral("my pictures/Vorkel.bmp"));
        // The backends refuse a missing file, so the picture is written before any test runs.
        ASSERT_TRUE(WriteFileAtomically(wallpaper_, "BM"));
        for (const QString& name :
             {QStringLiteral("swaymsg"), QStringLiteral("pcmanfm"), QStringLiteral("pcmanfm-qt")}) {
            // Each program records under its own name, so a test can tell which of the three
            // actually ran.
            tools_.add(name, testing::StandInTools::recordArguments(tools_.record(name)));
        }
    }

    QTemporaryDir dir_;
    testing::StandInTools tools_;
    QString wallpaper_;
};

// With no output name given, the output is "*"; the path goes in double quotes as a single
// argument, and sway's result is AppliedNotPersistent.
TEST_F(ToolBackendTest, SwayGetsOutputStarBgPathStretch) {
    const WallpaperResult result = SetSwayWallpaper(wallpaper_);
    EXPECT_EQ(result.status, WallpaperStatus::AppliedNotPersistent) << result.message.toStdString();
    EXPECT_EQ(tools_.arguments(QStringLiteral("swaymsg")),
              (QList<QByteArray>{"output", "*", "bg", '"' + wallpaper_.toUtf8() + '"', "stretch"}));
}

// SwayQuoted wraps the path in double quotes and escapes each backslash and double quote with a
// backslash, so fill, ; and , stay inside the word; for example, a\"b becomes a\\\"b.
TEST(SwayQuoted, KeepsThePathOneWordOfTheCommand) {
    const struct {
        const char* path;
        const char* word;
    } cases[] = {
        {"/home/u/Vorkel.bmp", R"("/home/u/Vorkel.bmp")"},
        {"/home/u/my pictures/Vorkel.bmp", R"("/home/u/my pictures/Vorkel.bmp")"},
        {"/home/u/a fill b/Vorkel.bmp", R"("/home/u/a fill b/Vorkel.bmp")"},
        {R"(/home/u/"q"/Vorkel.bmp)", R"("/home/u/\"q\"/Vorkel.bmp")"},
        {R"(/home/u/a\b/Vorkel.bmp)", R"("/home/u/a\\b/Vorkel.bmp")"},
        {R"(/home/u/a\"b/Vorkel.bmp)", R"("/home/u/a\\\"b/Vorkel.bmp")"},
        {"/home/u/a;exit/Vorkel.bmp", R"("/home/u/a;exit/Vorkel.bmp")"},
        {"/home/u/a,b/Vorkel.bmp", R"("/home/u/a,b/Vorkel.bmp")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SwayQuoted(QString::fromUtf8(c.path)).toStdString(), c.word) << c.path;
    }
}

// A folder named like a mode stays in the path: sway would otherwise take "fill" for the mode.
TEST_F(ToolBackendTest, SwayGetsAPathWithAModeWordWhole) {
    const QString path = dir_.filePath(QStringLiteral("a fill b/Vorkel.bmp"));
    ASSERT_TRUE(WriteFileAtomically(path, "BM"));
    // An explicit output name replaces "*" as the second argument.
    EXPECT_EQ(SetSwayWallpaper(path, QStringLiteral("HEADLESS-1")).status,
              WallpaperStatus::AppliedNotPersistent);
    EXPECT_EQ(
        tools_.arguments(QStringLiteral("swaymsg")),
        (QList<QByteArray>{"output", "HEADLESS-1", "bg", '"' + path.toUtf8() + '"', "stretch"}));
}

// Both variants take the same two options with the path unquoted after "=" and report Applied;
// each program's own recording is checked, so calling the wrong program leaves it empty and fails.
TEST_F(ToolBackendTest, PcmanfmVariantsGetSetWallpaperAndStretch) {
    for (const bool qt : {true, false}) {
        const QString name = qt ? QStringLiteral("pcmanfm-qt") : QStringLiteral("pcmanfm");
        EXPECT_EQ(SetPcmanfmWallpaper(qt, wallpaper_).status, WallpaperStatus::Applied);
        EXPECT_EQ(tools_.arguments(name),
                  (QList<QByteArray>{"--set-wallpaper=" + wallpaper_.toUtf8(),
                                     "--wallpaper-mode=stretch"}));
    }
}

// The backends check before running anything: a missing file fails both, and a sway path that
// IsSwaySafePath refuses fails with a message mentioning "safely"; at the end nothing has been
// recorded.
TEST_F(ToolBackendTest, NothingRunsForAMissingFileOrAnUnsafeSwayPath) {
    const QString missing = dir_.filePath(QStringLiteral("gone.bmp"));
    EXPECT_EQ(SetSwayWallpaper(missing).status, WallpaperStatus::Failed);
    EXPECT_EQ(SetPcmanfmWallpaper(true, missing).status, WallpaperStatus::Failed);

    // The folder "$(id)" matches the refused $( row of the table, even though the file exists.
    const QString unsafe = dir_.filePath(QStringLiteral("$(id)/Vorkel.bmp"));
    ASSERT_TRUE(WriteFileAtomically(unsafe, "BM"));
    const WallpaperResult result = SetSwayWallpaper(unsafe);
    EXPECT_EQ(result.status, WallpaperStatus::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("safely"))) << result.message.toStdString();

    EXPECT_TRUE(tools_.arguments(QStringLiteral("swaymsg")).isEmpty());
    EXPECT_TRUE(tools_.arguments(QStringLiteral("pcmanfm-qt")).isEmpty());
}

// One pcmanfm-qt settings file and whether PcmanfmQtLostWallpaper should report Vorkel's picture
// as lost.
struct LostCase {
    const char* name;
    // The profile folder under config/pcmanfm-qt; the cases show that both "default" and "lxqt"
    // are read.
    const char* profile;
    const char* wallpaper;  // below the data folder when it starts with "ours/"
    const char* mode;       // null: no settings file at all
    bool lost;
};

class PcmanfmQtLostTest : public ::testing::TestWithParam<LostCase> {};

// The file as pcmanfm-qt writes it (QSettings), with the fields around the two that matter.
TEST_P(PcmanfmQtLostTest, OnlyVorkelsFileWithAModeThatDoesNotShowIt) {
    QTemporaryDir dir;
    // The trailing slash matters because "ours/" names are appended straight onto it.
    const QString dataFolder = dir.filePath(QStringLiteral("Vorkel folder for pictures list/"));
    QString wallpaper = QString::fromUtf8(GetParam().wallpaper);
    if (wallpaper.startsWith(QStringLiteral("ours/"))) {
        // mid(5) drops "ours/", so "ours/list.bmp" becomes dataFolder + "list.bmp".
        wallpaper = dataFolder + wallpaper.mid(5);
    }
    const QString config = dir.filePath(QStringLiteral("config"));
    // A null mode writes no settings file at all; this is the NoSettingsFile case.
    if (GetParam().mode) {
        const QByteArray text =
            "[Behavior]\nUseTrash=true\n\n[Desktop]\nBgColor=#000000\n"
            "Wallpaper=" +
            wallpaper.toUtf8() + "\nWallpaperMode=" + GetParam().mode +
            "\nWallpaperRandomize=false\n";
        // The file goes to config/pcmanfm-qt/<profile>/settings.conf below the config folder
        // passed to PcmanfmQtLostWallpaper.
        ASSERT_TRUE(WriteFileAtomically(config + QStringLiteral("/pcmanfm-qt/") +
                                            QLatin1String(GetParam().profile) +
                                            QStringLiteral("/settings.conf"),
                                        text));
    }
    EXPECT_EQ(PcmanfmQtLostWallpaper(config, dataFolder), GetParam().lost);
}

// The picture counts as lost only when Wallpaper names Vorkel.bmp or a handover name in the data
// folder and the mode is none. Mode stretch, a picture elsewhere, another file in the data folder,
// an empty Wallpaper or no file all count as not lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, PcmanfmQtLostTest,
    ::testing::Values(
        LostCase{"OursStoredAsNone", "default", "ours/Vorkel.bmp", "none", true},
        LostCase{"HandoverLinkInTheSessionsProfile", "lxqt", "ours/.Vorkel-shown-17-0.bmp", "none",
                 true},
        LostCase{"OursStretched", "default", "ours/.Vorkel-shown-17-0.bmp", "stretch", false},
        LostCase{"UsersOwnPicture", "default", "/home/u/Pictures/sea.jpg", "none", false},
        LostCase{"OtherFileInTheDataFolder", "default", "ours/list.bmp", "none", false},
        LostCase{"NoWallpaper", "default", "", "none", false},
        LostCase{"NoSettingsFile", "default", "", nullptr, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vorkel::desktop
