// Runs the vorkel-compose binary: exit codes, usage errors, and output equal to what the
// program writes as Vorkel.bmp for the same options.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "core/compose/composer.h"
#include "core/compose/wallpaper_bitmap.h"
#include "core/imaging/picture.h"
#include "test_pictures.h"

namespace vorkel::compose {
namespace {

// Outcome of one run; exitCode stays -1 when the process did not exit normally, so a crash never
// passes as success or as a usage error.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Removes DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM so the tool sees no display;
// DefaultSizeWithoutADisplayIs1920x1080 depends on this. Standard output is decoded as text, so
// binary output must be read with QProcess directly.
ToolRun RunTool(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VORKEL_COMPOSE_BINARY), arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    ToolRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Returns an empty array when the file cannot be opened, so a missing output compares unequal to
// any encoded bitmap. Opening a FIFO here blocks until a writer opens it.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the program writes for the same picture and options.
QByteArray Expected(const QString& picture, QSize size, Purpose purpose, std::uint32_t fill,
                    const PictureOptions& options) {
    // Composes in this process into a bitmap of the requested size and encodes it, so each
    // comparison checks the tool byte for byte against ComposeWallpaper and EncodeWallpaperBitmap.
    imaging::Bitmap32 target(size.width(), size.height());
    ComposeWallpaper(picture, target, purpose, fill, options);
    return EncodeWallpaperBitmap(target);
}

// Each test gets a fresh temporary folder, and Path names a file inside it.
class VorkelComposeTool : public ::testing::Test {
  protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

TEST_F(VorkelComposeTool, HelpAndUsageErrors) {
    const ToolRun help = RunTool({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // The help must list the arrangement values that WorkedExamplesMatchTheComposer passes.
    EXPECT_TRUE(help.out.contains(QStringLiteral("--arrangement auto|1..6")));

    const QString out = Path("out.bmp");
    // Each list is a usage error. The lists are: no arguments; too few or too many positionals; a
    // size that is zero, misspelt or too large; an arrangement beyond 6; a turn, filter or fill
    // not accepted; a fill of five hex digits; an unknown option; an option left without its value
    // after the positionals; and --probe without its one path or with extra options.
    const QStringList wrong[] = {
        {},
        {QStringLiteral("only-one.jpg")},
        {QStringLiteral("a.jpg"), out, QStringLiteral("extra")},
        {QStringLiteral("--size"), QStringLiteral("0x768"), QStringLiteral("a.jpg"), out},
        {QStringLiteral("--size"), QStringLiteral("1024*768"), QStringLiteral("a.jpg"), out},
        {QStringLiteral("--size"), QStringLiteral("99999x99999"), QStringLiteral("a.jpg"), out},
        {QStringLiteral("--arrangement"), QStringLiteral("7"), QStringLiteral("a.jpg"), out},
        {QStringLiteral("--turn"), QStringLiteral("ninety"), QStringLiteral("a.jpg"), out},
        {QStringLiteral("--filter"), QStringLiteral("bicubic"), QStringLiteral("a.jpg"), out},
        {QStringLiteral("--fill"), QStringLiteral("red"), QStringLiteral("a.jpg"), out},
        {QStringLiteral("--fill"), QStringLiteral("#12345"), QStringLiteral("a.jpg"), out},
        {QStringLiteral("--bogus"), QStringLiteral("a.jpg"), out},
        {QStringLiteral("a.jpg"), out, QStringLiteral("--size")},
        {QStringLiteral("--probe")},
        {QStringLiteral("--probe"), QStringLiteral("--size"), QStringLiteral("9x9"),
         QStringLiteral("a.jpg")},
    };
    for (const QStringList& arguments : wrong) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("vorkel-compose: ")))
            << run.err.toStdString();
        // No usage error may create the output, even when the arguments name it.
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST_F(VorkelComposeTool, AbsentPictureWritesTheFailurePictureAndExits1) {
    const QString out = Path("out.bmp");
    const QString absent = Path("absent.jpg");
    // An unreadable picture still produces an output, exiting 1 rather than 2. The output is the
    // composer's picture for a failed load at 300x40, with the default black fill and default
    // options.
    const ToolRun run = RunTool({QStringLiteral("--size"), QStringLiteral("300x40"), absent, out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("absent or illegal (the file is absent)")))
        << run.err.toStdString();
    EXPECT_EQ(ReadAll(out), Expected(absent, QSize(300, 40), Purpose::Wallpaper, 0xFF000000u, {}));

    // --probe reports the reason on standard error and prints nothing on standard output, where a
    // size would go.
    const ToolRun probe = RunTool({QStringLiteral("--probe"), absent});
    EXPECT_EQ(probe.exitCode, 1);
    EXPECT_TRUE(probe.out.isEmpty());
    EXPECT_TRUE(probe.err.contains(QStringLiteral(": the file is absent")))
        << probe.err.toStdString();
}

TEST_F(VorkelComposeTool, ARefusedPictureSaysWhy) {
    const QString damaged = Path("damaged.bmp");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file starts with the BM signature but has no valid headers; the refusal names byte 14,
    // where a bitmap's info header follows its 14-byte file header.
    file.write("BM this is not a bitmap at all, only its first two letters are");
    file.close();
    const ToolRun run =
        RunTool({QStringLiteral("--size"), QStringLiteral("30x20"), damaged, Path("out.bmp")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("(damaged at byte 14: "))) << run.err.toStdString();
    const ToolRun probe = RunTool({QStringLiteral("--probe"), damaged});
    EXPECT_EQ(probe.exitCode, 1);
    EXPECT_TRUE(probe.err.contains(QStringLiteral("damaged at byte 14: ")))
        << probe.err.toStdString();
}

TEST_F(VorkelComposeTool, AMissingOutputFolderIsAUsageErrorAndIsNotMade) {
    const QString folder = Path("no-such-folder");
    // The picture is absent too, yet the exit code is 2, not 1: the output path is checked before
    // anything is composed or written.
    const ToolRun run = RunTool({QStringLiteral("--size"), QStringLiteral("30x20"),
                                 Path("absent.bmp"), folder + QStringLiteral("/deeper/out.bmp")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("does not exist"))) << run.err.toStdString();
    // The tool must not make the missing folders, unlike WriteWallpaperBitmap, which makes them in
    // WriteCreatesFolderAndReplacesFile.
    EXPECT_FALSE(QFileInfo::exists(folder));
    // A file where the folder should be.
    const QString plain = Path("plain-file");
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const ToolRun intoFile = RunTool({QStringLiteral("--size"), QStringLiteral("30x20"),
                                      Path("absent.bmp"), plain + QStringLiteral("/out.bmp")});
    EXPECT_EQ(intoFile.exitCode, 2);
    EXPECT_TRUE(intoFile.err.contains(QStringLiteral("is not a folder")))
        << intoFile.err.toStdString();
}

TEST_F(VorkelComposeTool, AFolderAsTheOutputIsAUsageErrorAndStaysAFolder) {
    const QString folder = Path("a-folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    const ToolRun run =
        RunTool({QStringLiteral("--size"), QStringLiteral("30x20"), Path("absent.bmp"), folder});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("is a folder"))) << run.err.toStdString();
    // The folder must survive; the tool neither removes it nor renames a file over it.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A pipe is written into, never replaced by a file.
TEST_F(VorkelComposeTool, APipeAsTheOutputGetsTheBytes) {
    const QString fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a FIFO blocks until its other end opens, so the reader starts on its own thread
    // before the tool runs; otherwise the tool's open for writing would find no reader.
    auto reader = std::async(std::launch::async, [&fifo] { return ReadAll(fifo); });
    const QString picture = Path("green.bmp");
    ASSERT_TRUE(WriteWallpaperBitmap(imaging::Bitmap32(8, 6, 0xFF00FF00u), picture));
    const ToolRun run = RunTool({QStringLiteral("--size"), QStringLiteral("30x20"), picture, fifo});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // The same bytes the tool writes into a regular file.
    const QString file = Path("out.bmp");
    ASSERT_EQ(RunTool({QStringLiteral("--size"), QStringLiteral("30x20"), picture, file}).exitCode,
              0);
    EXPECT_EQ(reader.get(), ReadAll(file));
    struct stat info {};
    // lstat does not follow links, so this checks that the node at the path is still a FIFO and
    // was not replaced by a file.
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(VorkelComposeTool, StandardOutputAsTheOutput) {
    const QString picture = Path("green.bmp");
    ASSERT_TRUE(WriteWallpaperBitmap(imaging::Bitmap32(8, 6, 0xFF00FF00u), picture));
    // QProcess is used directly because RunTool decodes standard output as text, which would alter
    // the bitmap's bytes.
    QProcess process;
    process.start(QStringLiteral(VORKEL_COMPOSE_BINARY),
                  {QStringLiteral("--size"), QStringLiteral("30x20"), picture,
                   QStringLiteral("/dev/stdout")});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray written = process.readAllStandardOutput();
    // The same bytes the tool writes into a regular file.
    const QString file = Path("out.bmp");
    ASSERT_EQ(RunTool({QStringLiteral("--size"), QStringLiteral("30x20"), picture, file}).exitCode,
              0);
    // 54 header bytes (14 of file header and 40 of info header) plus 4 bytes per pixel: 54 + 30 *
    // 20 * 4 = 2454.
    EXPECT_EQ(written.size(), 54 + 30 * 20 * 4);
    EXPECT_EQ(written, ReadAll(file));
}

// Devices of its own (made with mknod, so a regression cannot replace the machine's /dev/null):
// written in place, still devices afterwards; a device that refuses the bytes is a failure.
TEST_F(VorkelComposeTool, ADeviceAsTheOutputIsWrittenInPlaceAndNeverReplaced) {
    // Making character devices with mknod needs root, so other users skip the test.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making device nodes needs root";
    }
    struct Case {
        const char* name;
        unsigned minor;  // of the memory devices, major 1
        int exitCode;
        const char* says;
    };
    const QString picture = Path("green.bmp");
    ASSERT_TRUE(WriteWallpaperBitmap(imaging::Bitmap32(8, 6, 0xFF00FF00u), picture));
    // Minor 3 is the null device, which takes every byte, so exit 0 and an empty expected
    // substring. Minor 7 is the full device, where writes fail with ENOSPC, and the tool must exit
    // 2 with that error's text.
    for (const Case& c : {Case{"null", 3, 0, ""}, Case{"full", 7, 2, "No space left on device"}}) {
        const QString node = Path(c.name);
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, c.minor)) !=
            0) {
            // GTEST_SKIP returns from the whole test, so a failure on the first case skips the
            // second too.
            GTEST_SKIP() << "no device node can be made here: " << std::strerror(errno);
        }
        const ToolRun run =
            RunTool({QStringLiteral("--size"), QStringLiteral("30x20"), picture, node});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.says))) << run.err.toStdString();
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(node).constData(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << c.name;
        // No name containing .tmp- may remain in the folder, hidden and system entries included,
        // so writing to a device leaves no temporary file behind.
        EXPECT_EQ(QDir(dir_.path())
                      .entryList(QDir::Hidden | QDir::System | QDir::Files)
                      .filter(QStringLiteral(".tmp-")),
                  QStringList());
    }
}

TEST_F(VorkelComposeTool, DefaultSizeWithoutADisplayIs1920x1080) {
    const QString out = Path("out.bmp");
    // With no --size and no display the default size applies. The picture is absent, so the exit
    // code is 1, but the failure picture is still written at that size.
    EXPECT_EQ(RunTool({Path("absent.bmp"), out}).exitCode, 1);
    const QByteArray bytes = ReadAll(out);
    ASSERT_GE(bytes.size(), 26);
    // Bytes 18 to 25 of a bitmap are the info header's width and height, each a little-endian
    // 32-bit integer.
    EXPECT_EQ(bytes.mid(18, 8), QByteArray::fromHex("8007000038040000"));
}

TEST_F(VorkelComposeTool, WorkedExamplesMatchTheComposer) {
    // Landscape, portrait and smaller shapes, each composed onto the same 1024x768 target.
    const QSize sizes[] = {{800, 600}, {600, 800}, {300, 200}};
    for (QSize size : sizes) {
        const QString picture = Path("picture.bmp");
        ASSERT_TRUE(
            WriteWallpaperBitmap(testing::QuadrantPicture(size.width(), size.height()), picture));
        ASSERT_TRUE(imaging::MeasurePicture(picture));
        const ToolRun probe = RunTool({QStringLiteral("--probe"), picture});
        EXPECT_EQ(probe.exitCode, 0);
        // --probe prints width and height separated by a space and ended by a newline, such as
        // "800 600\n".
        EXPECT_EQ(probe.out, QStringLiteral("%1 %2\n").arg(size.width()).arg(size.height()));
        // Mode 0 stands for --arrangement auto: autoArrangement is set while arrangement holds the
        // enum value 0. Modes 1 to 6 pass that number and turn auto off.
        for (int mode = 0; mode <= 6; ++mode) {
            PictureOptions options;
            options.autoArrangement = mode == 0;
            options.arrangement = static_cast<Arrangement>(mode);
            options.filter = Filter::Lanczos;
            const QString out = Path("out.bmp");
            // --fill #204060 corresponds to the opaque 0xFF204060 given to Expected; every mode
            // overwrites the same out.bmp.
            const ToolRun run = RunTool(
                {QStringLiteral("--size"), QStringLiteral("1024x768"), QStringLiteral("--filter"),
                 QStringLiteral("lanczos"), QStringLiteral("--fill"), QStringLiteral("#204060"),
                 QStringLiteral("--arrangement"),
                 mode == 0 ? QStringLiteral("auto") : QString::number(mode), picture, out});
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_EQ(ReadAll(out),
                      Expected(picture, QSize(1024, 768), Purpose::Wallpaper, 0xFF204060u, options))
                << size.width() << "x" << size.height() << " mode " << mode;
        }
    }
}

TEST_F(VorkelComposeTool, TurnAndPaneMatchTheComposer) {
    const QString picture = Path("picture.bmp");
    ASSERT_TRUE(WriteWallpaperBitmap(testing::QuadrantPicture(90, 60), picture));
    ASSERT_TRUE(imaging::MeasurePicture(picture));
    const QString out = Path("out.bmp");
    // --turn -90 maps to Turn::Left90, and --arrangement 3 to StretchTileFromBorder; auto is off
    // because an arrangement is given.
    PictureOptions turned;
    turned.turn = Turn::Left90;
    turned.arrangement = Arrangement::StretchTileFromBorder;
    turned.autoArrangement = false;
    EXPECT_EQ(RunTool({QStringLiteral("--size"), QStringLiteral("200x150"),
                       QStringLiteral("--turn"), QStringLiteral("-90"),
                       QStringLiteral("--arrangement"), QStringLiteral("3"), picture, out})
                  .exitCode,
              0);
    EXPECT_EQ(ReadAll(out),
              Expected(picture, QSize(200, 150), Purpose::Wallpaper, 0xFF000000u, turned));
    // For --pane the expected options are the defaults with Purpose::Pane, so the output with
    // --turn 90 must equal the pane composed with no turn.
    PictureOptions pane;
    EXPECT_EQ(
        RunTool({QStringLiteral("--size"), QStringLiteral("200x150"), QStringLiteral("--pane"),
                 QStringLiteral("--turn"), QStringLiteral("90"), picture, out})
            .exitCode,
        0);
    EXPECT_EQ(ReadAll(out), Expected(picture, QSize(200, 150), Purpose::Pane, 0xFF000000u, pane));
}

}  // namespace
}  // namespace vorkel::compose
