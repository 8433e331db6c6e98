// GSettings through GIO with the keyfile backend in a temporary XDG_CONFIG_HOME. GIO reads its
// environment once per process, so everything is set up before the first GIO call.
#include "core/desktop/gsettings_backend.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gio/gio.h>

#include <memory>

#include <gtest/gtest.h>

#include "core/common/atomic_file.h"
#include "core/desktop/data_folder.h"
#include "core/desktop/wallpaper_setter.h"
#include "support/helper_process.h"

namespace vorkel::desktop {
namespace {

// Stand-ins for the Cinnamon and MATE schemas (not packaged here), with their real ids, keys
// and key types.
constexpr const char* kStandInSchemas = R"(<schemalist>
  <enum id="vorkel.test.BackgroundStyle">
    <value nick="none" value="0"/><value nick="wallpaper" value="1"/>
    <value nick="centered" value="2"/><value nick="scaled" value="3"/>
    <value nick="stretched" value="4"/><value nick="zoom" value="5"/>
    <value nick="spanned" value="6"/>
  </enum>
  <schema id="org.cinnamon.desktop.background" path="/org/cinnamon/desktop/background/">
    <key name="picture-uri" type="s"><default>''</default></key>
    <key name="picture-options" enum="vorkel.test.BackgroundStyle"><default>'zoom'</default></key>
  </schema>
  <schema id="org.mate.background" path="/org/mate/desktop/background/">
    <key name="picture-filename" type="s"><default>''</default></key>
    <key name="picture-options" enum="vorkel.test.BackgroundStyle"><default>'zoom'</default></key>
  </schema>
</schemalist>
)";

// Root of the temporary config and schema folders for the whole run. It is created in
// GioEnvironment::SetUp and deleted in TearDown, and is null before the environment runs.
QTemporaryDir* gRoot = nullptr;
// Empty when setup succeeded; otherwise the reason every GSettingsBackendTest skips.
QString gSetupProblem;

class GioEnvironment : public ::testing::Environment {
  public:
    // Sets every GIO variable before any GIO call, then writes and compiles the schemas above. A
    // missing compiler, a failed write or a failed compile is recorded in gSetupProblem instead of
    // failing, so the fixture skips.
    void SetUp() override {
        gRoot = new QTemporaryDir;
        // With the keyfile backend, settings land under config/glib-2.0/settings/keyfile in this
        // folder, the file KeyfileOnDisk reads.
        qputenv("XDG_CONFIG_HOME", gRoot->filePath(QStringLiteral("config")).toUtf8());
        qputenv("GSETTINGS_BACKEND", "keyfile");
        const QString schemas = gRoot->filePath(QStringLiteral("schemas"));
        qputenv("GSETTINGS_SCHEMA_DIR", schemas.toUtf8());
        const QString compiler = testing::FindTool(QStringLiteral("glib-compile-schemas"));
        if (compiler.isEmpty()) {
            gSetupProblem =
                QStringLiteral("glib-compile-schemas is not installed (libglib2.0-bin)");
            return;
        }
        if (IoResult written = WriteFileAtomically(
                schemas + QStringLiteral("/vorkel-test.gschema.xml"), kStandInSchemas);
            !written) {
            gSetupProblem = written.error;
            return;
        }
        // QProcess::execute returns the exit code, or a negative value when the tool could not
        // run, so anything but 0 counts as a failure.
        if (QProcess::execute(compiler, {schemas}) != 0) {
            gSetupProblem = QStringLiteral("glib-compile-schemas failed");
        }
    }
    void TearDown() override { delete gRoot; }
};

// Registering during static initialisation puts the environment in place before the test run, so
// the variables are set before any test touches GIO.
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new GioEnvironment);

// Deleter that lets a Settings pointer release its GSettings with g_object_unref.
struct GObjectUnref {
    void operator()(gpointer p) const { g_object_unref(p); }
};
using Settings = std::unique_ptr<GSettings, GObjectUnref>;

// The schema's settings, or null when it is not installed (checked without aborting).
Settings Open(const char* schemaId) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // The lookup searches parent sources too (TRUE). A missing id gives null here instead of
    // reaching g_settings_new, which would abort.
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
    if (!schema) {
        return nullptr;
    }
    Settings settings(g_settings_new_full(schema, nullptr, nullptr));
    // g_settings_new_full holds its own reference to the schema, so the lookup's reference is
    // dropped straight away.
    g_settings_schema_unref(schema);
    return settings;
}

QString ReadString(GSettings* settings, const char* key) {
    // g_settings_get_string returns a newly allocated copy, which is freed once it has been
    // converted.
    gchar* value = g_settings_get_string(settings, key);
    const QString text = QString::fromUtf8(value);
    g_free(value);
    return text;
}

// The keyfile as written to disk; empty when it does not exist yet.
QByteArray KeyfileOnDisk() {
    QFile file(gRoot->filePath(QStringLiteral("config/glib-2.0/settings/keyfile")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class GSettingsBackendTest : public ::testing::Test {
  protected:
    // Each test gets a fresh picture file in its own temporary folder, and uri_ holds the URI the
    // backends must store for it.
    void SetUp() override {
        if (!gSetupProblem.isEmpty()) {
            GTEST_SKIP() << gSetupProblem.toStdString();
        }
        // Spaces, a quote and a hash: the URI must escape them, with no query string.
        path_ = dir_.filePath(QStringLiteral("Tom's #1 pictures/Vorkel.bmp"));
        ASSERT_TRUE(WriteFileAtomically(path_, "BM"));
        // FullyEncoded turns the hash into %23, so it cannot start a fragment; the GNOME test
        // checks this along with the absence of a '?'.
        uri_ = QUrl::fromLocalFile(path_).toString(QUrl::FullyEncoded);
    }

    QTemporaryDir dir_;
    QString path_;
    QString uri_;
};

// Reads through a freshly opened GSettings rather than the one opened to check the schema. The
// light and dark URIs must both equal uri_, and the style must be stretched.
TEST_F(GSettingsBackendTest, GnomeGetsBothUrisAndStretched) {
    const Settings gnome = Open("org.gnome.desktop.background");
    if (!gnome) {
        GTEST_SKIP() << "org.gnome.desktop.background is not installed (gsettings-desktop-schemas)";
    }
    const WallpaperResult result = SetGSettingsWallpaper(DesktopKind::Gnome, path_);
    ASSERT_EQ(result.status, WallpaperStatus::Applied) << result.message.toStdString();

    const Settings fresh = Open("org.gnome.desktop.background");
    EXPECT_EQ(ReadString(fresh.get(), "picture-uri"), uri_);
    EXPECT_EQ(ReadString(fresh.get(), "picture-uri-dark"), uri_);
    EXPECT_EQ(ReadString(fresh.get(), "picture-options"), QStringLiteral("stretched"));
    EXPECT_FALSE(uri_.contains(QLatin1Char('?')));
    EXPECT_TRUE(uri_.contains(QStringLiteral("%23"))) << uri_.toStdString();
    // Kept in the user's settings store, so it outlives the session.
    EXPECT_TRUE(KeyfileOnDisk().contains("[org/gnome/desktop/background]"));
    // The section header and key in the file on disk show the change was written out, not only
    // held in memory.
    EXPECT_TRUE(KeyfileOnDisk().contains("picture-uri-dark="));
}

// Uses the schema compiled in SetUp, so a missing schema is a failure here, not a skip.
TEST_F(GSettingsBackendTest, CinnamonGetsItsUriAndStretched) {
    ASSERT_EQ(SetGSettingsWallpaper(DesktopKind::Cinnamon, path_).status, WallpaperStatus::Applied);
    const Settings cinnamon = Open("org.cinnamon.desktop.background");
    ASSERT_TRUE(cinnamon);
    EXPECT_EQ(ReadString(cinnamon.get(), "picture-uri"), uri_);
    EXPECT_EQ(ReadString(cinnamon.get(), "picture-options"), QStringLiteral("stretched"));
}

// MATE's key takes the plain filesystem path: no file URI and no percent escaping.
TEST_F(GSettingsBackendTest, MateGetsThePlainPath) {
    ASSERT_EQ(SetGSettingsWallpaper(DesktopKind::Mate, path_).status, WallpaperStatus::Applied);
    const Settings mate = Open("org.mate.background");
    ASSERT_TRUE(mate);
    EXPECT_EQ(ReadString(mate.get(), "picture-filename"), path_);
    EXPECT_EQ(ReadString(mate.get(), "picture-options"), QStringLiteral("stretched"));
}

TEST_F(GSettingsBackendTest, MissingSchemaFailsWithoutEndingTheProgram) {
    // The threadsafe style re-executes the test binary for the child, so GIO in the child has not
    // yet read its environment and sees the variables set inside the block. This process, whose
    // GIO has already read them, is left untouched.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process in which GIO finds no schemas at all.
    const QString empty = dir_.path();
    // XDG_DATA_DIRS is pointed at the empty folder too, so system schemas are not found either.
    // The child exits 0 only if the call reports Failed and names the missing schema. An abort
    // inside GIO would end the child by a signal and fail ExitedWithCode(0).
    EXPECT_EXIT(
        {
            qputenv("GSETTINGS_SCHEMA_DIR", empty.toUtf8());
            qputenv("XDG_DATA_DIRS", empty.toUtf8());
            const WallpaperResult r = SetGSettingsWallpaper(DesktopKind::Mate, path_);
            const bool ok = r.status == WallpaperStatus::Failed &&
                            r.message.contains(QStringLiteral("org.mate.background"));
            ::_exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// GNOME and the GnomeBG-based desktops reload a picture when their file monitor reports a change
// of the file they show; the atomic replacement of Vorkel.bmp must produce such a report even
// though the path stays the same.
TEST_F(GSettingsBackendTest, ReplacingTheFileIsSeenByAFileMonitor) {
    if (!Open("org.gnome.desktop.background")) {
        GTEST_SKIP() << "org.gnome.desktop.background is not installed (gsettings-desktop-schemas)";
    }
    const QString dataFolder = DataFolderPathFor(dir_.filePath(QStringLiteral("docs")));
    DesktopTarget gnome;
    gnome.kind = DesktopKind::Gnome;
    // The first wallpaper creates the file, so the monitor set up afterwards watches an existing
    // file and only the second write has to be reported.
    ASSERT_TRUE(
        SetDesktopWallpaper(imaging::Bitmap32(2, 2, 0xFF0000FFu), dataFolder, gnome).applied());

    // Making a private main context the thread default ties the monitor's signals to it, so
    // iterating it below runs the handler without a main loop.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GFile* file = g_file_new_for_path(QFile::encodeName(WallpaperFilePath(dataFolder)).constData());
    GFileMonitor* monitor = g_file_monitor_file(file, G_FILE_MONITOR_NONE, nullptr, nullptr);
    ASSERT_NE(monitor, nullptr);
    bool changesDone = false;
    g_signal_connect(
        monitor, "changed",
        G_CALLBACK(+[](GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer done) {
            // Only the changes-done hint counts, since it closes the series of events for a
            // change.
            if (event == G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT) {
                *static_cast<bool*>(done) = true;
            }
        }),
        &changesDone);

    ASSERT_TRUE(
        SetDesktopWallpaper(imaging::Bitmap32(2, 2, 0xFFFF0000u), dataFolder, gnome).applied());
    // Non-blocking iterations let the loop stop at its limit even when no event ever arrives.
    for (int i = 0; i < 500 && !changesDone; ++i) {  // at most 5 s
        g_main_context_iteration(context, FALSE);
        ::usleep(10000);
    }
    EXPECT_TRUE(changesDone);

    // Objects are released in reverse order of creation, and the context is popped before its last
    // reference is dropped.
    g_object_unref(monitor);
    g_object_unref(file);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
}

}  // namespace
}  // namespace vorkel::desktop
