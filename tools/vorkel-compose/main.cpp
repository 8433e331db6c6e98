// vorkel-compose: the wallpaper composer on the command line.
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>

#include "command_line.h"
#include "core/compose/composer.h"
#include "core/compose/wallpaper_bitmap.h"
#include "core/imaging/picture.h"

namespace {

using vorkel::tool::ComposeCommand;

constexpr int kComposed = 0;
constexpr int kNotLoaded = 1;
constexpr int kUsage = 2;

const QSize kSizeWithoutDisplay(1920, 1080);

// Text needs a platform. A display is asked only for the default size; without one (or when the
// display cannot be reached) the offscreen platform is used.
void ChoosePlatform(const QStringList& arguments) {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        return;
    }
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (vorkel::tool::NamesSize(arguments) || (!wayland && !x11)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (wayland) {
        qputenv("QT_QPA_PLATFORM", "wayland;xcb;offscreen");
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
    }
}

// Notes of the platform (an unset runtime folder, an unreachable display before the fallback) are
// no concern of the user of a command-line tool; the tool's own messages do not go through here.
void QuietPlatformNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        QTextStream(stderr) << message << '\n';
    }
}

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || QGuiApplication::platformName() == u"offscreen") {
        return kSizeWithoutDisplay;
    }
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

int Probe(const ComposeCommand& command, QTextStream& out, QTextStream& err) {
    vorkel::compose::PictureOptions options = command.options;
    const std::optional<QSize> size = vorkel::imaging::MeasurePicture(command.picture);
    if (!size || !vorkel::compose::ComposeWallpaper(command.picture, nullptr, false,
                                                    command.fillArgb, options)) {
        err << "vorkel-compose: " << command.picture << ": the picture is absent or illegal\n";
        return kNotLoaded;
    }
    out << size->width() << ' ' << size->height() << '\n';
    return kComposed;
}

int Compose(const ComposeCommand& command, QTextStream& err) {
    const QSize size = command.size.value_or(ScreenSize());
    vorkel::imaging::Bitmap32 target(size.width(), size.height());
    vorkel::compose::PictureOptions options = command.options;
    const bool loaded = vorkel::compose::ComposeWallpaper(command.picture, &target, command.forPane,
                                                          command.fillArgb, options);
    const vorkel::IoResult written = vorkel::compose::WriteWallpaperBitmap(target, command.output);
    if (!written) {
        err << "vorkel-compose: cannot write " << command.output << ": " << written.error << '\n';
        return kUsage;
    }
    if (!loaded) {
        err << "vorkel-compose: " << command.picture
            << ": the picture is absent or illegal; the failure picture was written\n";
        return kNotLoaded;
    }
    return kComposed;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    ChoosePlatform(arguments);
    qInstallMessageHandler(QuietPlatformNotes);
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const vorkel::tool::ParsedCommandLine parsed = vorkel::tool::ParseCommandLine(arguments);
    if (!parsed.command) {
        err << "vorkel-compose: " << parsed.error << "\n"
            << "Try vorkel-compose --help\n";
        return kUsage;
    }
    switch (parsed.command->action) {
        case ComposeCommand::Action::Help:
            out << vorkel::tool::UsageText();
            return kComposed;
        case ComposeCommand::Action::Probe:
            return Probe(*parsed.command, out, err);
        case ComposeCommand::Action::Compose:
            return Compose(*parsed.command, err);
    }
    return kUsage;
}
