// KDE Plasma against a stand-in plasmashell on a private bus.
#include "core/desktop/kde_backend.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "core/desktop/data_folder.h"
#include "core/desktop/handover_link.h"
#include "core/desktop/wallpaper_setter.h"
#include "support/bus_names.h"
#include "support/private_bus.h"
#include "support/qt_application.h"
#include "support/stand_in_tools.h"

namespace vorkel::desktop {
namespace {

// gtest owns the environment and sets it up before any test; the pointer only forces registration
// at static initialisation.
const auto* const gApp = ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

// The URL in a script's "var url = <string literal>;" line, read as JSON; empty when the line
// is missing or the literal is not a single valid string.
QString UrlOfScript(const QString& script) {
    // MultilineOption lets ^ and $ match at each line of the script, so only a whole line of that
    // form is taken.
    static const QRegularExpression line(QStringLiteral("^var url = (.*);$"),
                                         QRegularExpression::MultilineOption);
    const auto match = line.match(script);
    if (!match.hasMatch()) {
        return {};
    }
    QJsonParseError error{};
    // Wrapping the captured literal in brackets makes it a JSON array. A literal that closed early
    // and carried on as code gives a parse error or more than one element, and either case returns
    // empty.
    const QJsonDocument doc = QJsonDocument::fromJson(
        (QLatin1Char('[') + match.captured(1) + QLatin1Char(']')).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1 ||
        !doc.array().at(0).isString()) {
        return {};
    }
    return doc.array().at(0).toString();
}

// Each path mixes quotes, a backslash, text that reads as script, or a U+2028 separator. Whatever
// it holds, the url literal must decode to a file URL of exactly that path, and the Image and
// FillMode writes must be present.
TEST(PlasmaWallpaperScript, CarriesTheFileUrlAsOneStringLiteral) {
    const QString paths[] = {
        QStringLiteral("/home/u/Tom's \"best\" pictures/Vorkel.bmp"),
        QStringLiteral("/home/u/a\\b\";desktops().forEach(x=>x.remove());\"/Vorkel.bmp"),
        QStringLiteral("/home/u/line\u2028break/Vorkel.bmp"),
    };
    for (const QString& path : paths) {
        const QString script = PlasmaWallpaperScript(path);
        EXPECT_EQ(QUrl(UrlOfScript(script)).toLocalFile(), path) << script.toStdString();
        EXPECT_TRUE(script.contains(QStringLiteral("d.writeConfig(\"Image\", url);")));
        EXPECT_TRUE(script.contains(QStringLiteral("d.writeConfig(\"FillMode\", 0);")));
    }
}

// The var files line must be a JSON array with one object per screen, in the given order, each
// carrying x, y and a file URL. The negative y and the odd characters in both paths must survive
// unchanged.
TEST(PlasmaScreenWallpaperScript, CarriesEachScreensCornerAndFileAsJson) {
    const QList<PlasmaScreenFile> files{
        {QPoint(0, 0), QStringLiteral("/home/u/Tom's \"best\"/Vorkel.bmp")},
        {QPoint(1920, -200), QStringLiteral("/home/u/line\u2028break/Vorkel-HDMI-1.bmp")}};
    const QString script = PlasmaScreenWallpaperScript(files);
    static const QRegularExpression line(QStringLiteral("^var files = (.*);$"),
                                         QRegularExpression::MultilineOption);
    const auto match = line.match(script);
    ASSERT_TRUE(match.hasMatch()) << script.toStdString();
    QJsonParseError error{};
    const QJsonArray parsed = QJsonDocument::fromJson(match.captured(1).toUtf8(), &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << script.toStdString();
    ASSERT_EQ(parsed.size(), files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QJsonObject file = parsed.at(i).toObject();
        EXPECT_EQ(file.value(QStringLiteral("x")).toInt(), files[i].origin.x());
        EXPECT_EQ(file.value(QStringLiteral("y")).toInt(), files[i].origin.y());
        EXPECT_EQ(QUrl(file.value(QStringLiteral("url")).toString()).toLocalFile(), files[i].path);
    }
    EXPECT_TRUE(script.contains(QStringLiteral("screenGeometry(d.screen)")));
    EXPECT_TRUE(script.contains(QStringLiteral("d.writeConfig(\"Image\", url);")));
}

// Each test gets its own bus, folder and record path. target_ points at this bus, so
// SetDesktopWallpaper talks to the helper started by startShell.
class PlasmaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QString why;
        if (!bus_.start(&why)) {
            GTEST_SKIP() << why.toStdString();
        }
        target_.kind = DesktopKind::Kde;
        target_.bus = bus_.connection();
        // A quote and spaces in the path.
        dataFolder_ = DataFolderPathFor(dir_.filePath(QStringLiteral("Tom's \"best\" docs")));
        // script(n) reads record_ followed by a dot and n, which is where the n-th recorded script
        // is expected.
        record_ = dir_.filePath(QStringLiteral("script"));
    }
    // The helper gets the bus address, the record prefix and, when given, a refusal text. The test
    // goes on only once org.kde.plasmashell is owned, so the first call cannot run ahead of the
    // helper.
    void startShell(const QString& refusal = {}) {
        QStringList args{bus_.address(), record_};
        if (!refusal.isEmpty()) {
            args << refusal;
        }
        ASSERT_TRUE(shell_.start(QStringLiteral(VORKEL_PLASMASHELL_STANDIN), args));
        ASSERT_TRUE(
            testing::WaitForBusName(bus_.connection(), QStringLiteral("org.kde.plasmashell")));
    }
    QString script(int n) const {
        return QString::fromUtf8(
            testing::ReadFileBytes(record_ + QLatin1Char('.') + QString::number(n)));
    }
    QStringList handoverLinks() const {
        // Hidden files are listed too; only names HandoverLink accepts are kept.
        QStringList links = QDir(dataFolder_).entryList(QDir::Files | QDir::Hidden);
        links.removeIf([](const QString& n) { return !HandoverLink::IsHandoverName(n); });
        return links;
    }

    QTemporaryDir dir_;
    testing::PrivateBus bus_;
    testing::HelperProcess shell_;
    DesktopTarget target_;
    QString dataFolder_;
    QString record_;
};

// Two applies must show the picture under two different names inside the data folder. The first
// name must be gone, and only the shown name may remain as a handover link. Its bytes must equal
// the current wallpaper file.
TEST_F(PlasmaTest, ShowsEachChangeUnderANewNameOfTheSameFile) {
    startShell();
    const imaging::Bitmap32 second(3, 1, 0xFFABCDEFu);
    WallpaperResult result = SetDesktopWallpaper(imaging::Bitmap32(3, 1), dataFolder_, target_);
    ASSERT_EQ(result.status, WallpaperStatus::Applied) << result.message.toStdString();
    result = SetDesktopWallpaper(second, dataFolder_, target_);
    ASSERT_EQ(result.status, WallpaperStatus::Applied) << result.message.toStdString();

    const QString first = QUrl(UrlOfScript(script(1))).toLocalFile();
    const QString shown = QUrl(UrlOfScript(script(2))).toLocalFile();
    // An empty path means the second script had no parseable url line.
    ASSERT_FALSE(shown.isEmpty()) << script(2).toStdString();
    EXPECT_NE(first, shown);
    EXPECT_EQ(QFileInfo(shown).absolutePath() + QLatin1Char('/'), dataFolder_);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(handoverLinks(), QStringList{QFileInfo(shown).fileName()});
    EXPECT_EQ(testing::ReadFileBytes(shown),
              testing::ReadFileBytes(WallpaperFilePath(dataFolder_)));
}

// On a refusal the result carries the shell's text verbatim and no handover link is left. The
// wallpaper file itself still exists.
TEST_F(PlasmaTest, RefusalGivesPlasmasTextAndLeavesNoNewName) {
    startShell(QStringLiteral("Widgets are locked"));
    const WallpaperResult result =
        SetDesktopWallpaper(imaging::Bitmap32(1, 1), dataFolder_, target_);
    EXPECT_EQ(result.status, WallpaperStatus::Failed);
    EXPECT_EQ(result.message, QStringLiteral("Widgets are locked"));
    EXPECT_TRUE(handoverLinks().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(WallpaperFilePath(dataFolder_)));
}

// Without startShell nobody owns org.kde.plasmashell, and the failure message must name it.
TEST_F(PlasmaTest, NoPlasmaOnTheBusFails) {
    const WallpaperResult result = SetPlasmaWallpaper(bus_.connection(), QStringLiteral("/x.bmp"));
    EXPECT_EQ(result.status, WallpaperStatus::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("org.kde.plasmashell")))
        << result.message.toStdString();
}

}  // namespace
}  // namespace vorkel::desktop
