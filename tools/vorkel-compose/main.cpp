// vorkel-compose: the wallpaper composer on the command line.
#include <memory>

#include <QFileInfo>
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
    const auto size = vorkel::imaging::MeasurePictureWith(
        command.picture, {command.options.cameraOrientation, command.fillArgb});
    vorkel::imaging::PictureError failure = size ? vorkel::imaging::PictureError{} : size.error();
    if (!size || !vorkel::compose::ProbePicture(command.picture, &failure)) {
        err << "vorkel-compose: " << command.picture
            << ": the picture is absent or illegal: " << failure.text() << '\n';
        return kNotLoaded;
    }
    out << size->width() << ' ' << size->height() << '\n';
    return kComposed;
}

// The platform is started only when it is needed: for the screen's size, or for the text of the
// failure picture. A picture that composes with --size never starts it.
class LazyGuiApplication {
  public:
    LazyGuiApplication(int& argc, char** argv, QStringList arguments)
        : argc_(argc), argv_(argv), arguments_(std::move(arguments)) {}

    void ensure() {
        if (app_) {
            return;
        }
        ChoosePlatform(arguments_);
        qInstallMessageHandler(QuietPlatformNotes);
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    bool started() const { return app_ != nullptr; }

  private:
    int& argc_;
    char** argv_;
    QStringList arguments_;
    std::unique_ptr<QGuiApplication> app_;
};

// The output goes into a folder that exists, and is not a folder itself: a mistyped path is the
// user's mistake, not a folder to make. A pipe or a device is written into (see Compose).
std::optional<QString> MissingOutputFolder(const QString& output) {
    if (QFileInfo(output).isDir()) {
        return QStringLiteral("it is a folder");
    }
    const QFileInfo folder(QFileInfo(output).absolutePath());
    if (!folder.exists()) {
        return QStringLiteral("the folder %1 does not exist").arg(folder.filePath());
    }
    if (!folder.isDir()) {
        return QStringLiteral("%1 is not a folder").arg(folder.filePath());
    }
    return std::nullopt;
}

int Compose(const ComposeCommand& command, LazyGuiApplication& gui, QTextStream& err) {
    if (const auto missing = MissingOutputFolder(command.output)) {
        err << "vorkel-compose: cannot write " << command.output << ": " << *missing << '\n';
        return kUsage;
    }
    if (!command.size) {
        gui.ensure();
    }
    const QSize size = command.size.value_or(ScreenSize());
    // Every pixel is drawn: the picture and the fill colour, or the failure picture.
    auto target = vorkel::imaging::Bitmap32::Uninitialized(size.width(), size.height());
    vorkel::imaging::PictureError failure;
    bool loaded = vorkel::compose::ComposeWallpaper(command.picture, target, command.purpose,
                                                    command.fillArgb, command.options, &failure);
    if (!loaded && !gui.started()) {
        gui.ensure();
        loaded = vorkel::compose::ComposeWallpaper(command.picture, target, command.purpose,
                                                   command.fillArgb, command.options, &failure);
    }
    // A pipe, /dev/stdout or a device takes the bytes in place; only a regular file is replaced.
    const vorkel::IoResult written = vorkel::compose::WriteWallpaperBitmap(
        target, command.output, vorkel::NonRegularTarget::WriteInPlace);
    if (!written) {
        err << "vorkel-compose: cannot write " << command.output << ": " << written.error << '\n';
        return kUsage;
    }
    if (!loaded) {
        err << "vorkel-compose: " << command.picture << ": the picture is absent or illegal ("
            << failure.text() << "); the failure picture was written\n";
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
    LazyGuiApplication gui(argc, argv, arguments);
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
            return Compose(*parsed.command, gui, err);
    }
    return kUsage;
}
