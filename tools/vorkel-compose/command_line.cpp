/*
 * Turns the program's argument list into a ComposeCommand, or into an error text for the user.
 * ParseCommandLine walks the arguments once: flags set fields directly, and each value option is
 * split off its "=" or takes the next argument, then goes to ApplyValue, which checks it with
 * ParseSize, ParseFill or the compose lookups. After the walk, the chosen action decides how many
 * positional arguments are required. NamesSize looks only for the --size option and does no
 * parsing.
 */
#include "command_line.h"

#include <QRegularExpression>

#include "core/compose/picture_options.h"
#include "core/imaging/limits.h"

namespace vorkel::tool {

namespace {

// Options that take a value.
const QStringList kValueOptions = {QStringLiteral("--size"), QStringLiteral("--arrangement"),
                                   QStringLiteral("--turn"), QStringLiteral("--filter"),
                                   QStringLiteral("--fill")};

// A wallpaper of more pixels than this (16384 x 16384) is refused rather than allocated.
constexpr qint64 kMaxPixels = imaging::kMaxComposedPixels;

// Builds the failed result, where the error text is what the caller prints.
ParsedCommandLine Failure(const QString& error) {
    return {std::nullopt, error};
}

std::optional<QSize> ParseSize(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    // The pattern allows 1 to 5 digits per side, so 0 can pass it here; isEmpty then refuses a
    // zero width or height.
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    // Widening before multiplying matters: 99999 x 99999 is about 1e10, beyond int range.
    const bool tooLarge = static_cast<qint64>(size.width()) * size.height() > kMaxPixels;
    return size.isEmpty() || tooLarge ? std::nullopt : std::optional<QSize>(size);
}

std::optional<std::uint32_t> ParseFill(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^#([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    // The six hex digits fill the low 24 bits, and the alpha is forced opaque, so "#336699" gives
    // 0xFF336699.
    return 0xFF000000u | m.captured(1).toUInt(nullptr, 16);
}

// Applies one option with its value; an error text when the value is wrong.
QString ApplyValue(ComposeCommand& command, const QString& option, const QString& value) {
    // Only members of kValueOptions reach this function, so any option not matched below is
    // --fill.
    if (option == u"--size") {
        command.size = ParseSize(value);
        return command.size ? QString()
                            : QStringLiteral(
                                  "--size wants WIDTHxHEIGHT, both above 0 and at most 268435456 "
                                  "pixels in all, as in 1920x1080");
    }
    if (option == u"--arrangement") {
        const std::optional<compose::Arrangement> code = compose::ArrangementNamed(value);
        if (!code) {
            return QStringLiteral("--arrangement wants auto or a number from 1 to 6");
        }
        // Both fields are set from the one code, so autoArrangement stays true exactly when the
        // arrangement is Auto.
        command.options.autoArrangement = *code == compose::Arrangement::Auto;
        command.options.arrangement = *code;
        return {};
    }
    if (option == u"--turn") {
        bool ok = false;
        // Any integer is accepted here, and TurnOfDegrees handles it; ok is false for text such as
        // "90.5" or "ninety", and the whole parse then fails.
        command.options.turn = compose::TurnOfDegrees(value.toInt(&ok));
        return ok ? QString() : QStringLiteral("--turn wants whole degrees, as in 90 or -90");
    }
    if (option == u"--filter") {
        const std::optional<compose::Filter> filter = compose::FilterNamed(value);
        if (!filter) {
            return QStringLiteral("--filter wants one of ") +
                   compose::FilterNames().join(QStringLiteral(", "));
        }
        command.options.filter = *filter;
        return {};
    }
    const std::optional<std::uint32_t> fill = ParseFill(value);
    if (!fill) {
        return QStringLiteral("--fill wants a colour as #RRGGBB");
    }
    command.fillArgb = *fill;
    return {};
}

}  // namespace

bool NamesSize(const QStringList& arguments) {
    for (const QString& a : arguments) {
        // Both spellings are matched, and the value is not checked, because the caller only needs
        // to know whether a screen must be asked.
        if (a == u"--size" || a.startsWith(u"--size=")) {
            return true;
        }
    }
    return false;
}

ParsedCommandLine ParseCommandLine(const QStringList& arguments) {
    ComposeCommand command;
    QStringList positional;
    bool composeOptionSeen = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString argument = arguments[i];
        // Help wins as soon as it is met, and later arguments are not looked at, even invalid
        // ones.
        if (argument == u"--help" || argument == u"-h") {
            command.action = ComposeCommand::Action::Help;
            return {command, {}};
        }
        if (argument == u"--") {
            // Everything after "--" is positional, even when it starts with '-'.
            positional += arguments.mid(i + 1);
            break;
        }
        // A lone "-" counts as positional, not as an option.
        if (!argument.startsWith(u'-') || argument == u"-") {
            positional += argument;
            continue;
        }
        if (argument == u"--probe") {
            command.action = ComposeCommand::Action::Probe;
            continue;
        }
        if (argument == u"--pane") {
            command.purpose = compose::Purpose::Pane;
            composeOptionSeen = true;
            continue;
        }
        if (argument == u"--no-orientation") {
            // This does not set composeOptionSeen, so it is allowed with --probe.
            command.options.cameraOrientation = false;  // allowed with --probe too
            continue;
        }
        QString value;
        const qsizetype equals = argument.indexOf(u'=');
        // Only "--name=value" is split. The argument starts with '-', so equals is never 0.
        // "--size=" gives an empty value, and ParseSize then refuses it.
        if (equals > 0) {
            value = argument.mid(equals + 1);
            argument.truncate(equals);
        }
        if (!kValueOptions.contains(argument)) {
            // The message quotes the argument as typed, including any "=value".
            return Failure(QStringLiteral("unknown option ") + arguments[i]);
        }
        if (equals < 0) {
            if (i + 1 >= arguments.size()) {
                return Failure(argument + QStringLiteral(" needs a value"));
            }
            // The next argument is taken even if it starts with '-', so "--turn -90" works.
            value = arguments[++i];
        }
        const QString error = ApplyValue(command, argument, value);
        if (!error.isEmpty()) {
            return Failure(error + QStringLiteral(" (got \"") + value + QStringLiteral("\")"));
        }
        // --pane and every value option count as compose options, and --probe refuses them. The
        // check waits until the walk ends, so --probe may stand anywhere in the list.
        composeOptionSeen = true;
    }
    if (command.action == ComposeCommand::Action::Probe) {
        if (composeOptionSeen) {
            return Failure(QStringLiteral("--probe takes only --no-orientation and PICTURE"));
        }
        if (positional.size() != 1) {
            return Failure(QStringLiteral("--probe needs exactly one PICTURE"));
        }
        command.picture = positional[0];
        return {command, {}};
    }
    // When composing, the positional arguments are taken in order: the first is the picture and
    // the second is the output.
    if (positional.size() != 2) {
        return Failure(QStringLiteral("expected PICTURE and OUTPUT.bmp"));
    }
    command.picture = positional[0];
    command.output = positional[1];
    return {command, {}};
}

QString UsageText() {
    // The option list and defaults here are kept as one literal, so they must be kept matching the
    // checks and messages in ApplyValue by hand.
    return QStringLiteral(
        "Usage: vorkel-compose [--size WxH] [--arrangement auto|1..6] [--turn DEG]\n"
        "                      [--filter nearest|linear|spline|lanczos|mitchell]\n"
        "                      [--fill #RRGGBB] [--pane] [--no-orientation] PICTURE OUTPUT.bmp\n"
        "       vorkel-compose --probe [--no-orientation] PICTURE\n"
        "\n"
        "Composes PICTURE (JPEG, PNG, WebP, HEIC/HEIF/AVIF, TIFF, GIF, BMP or WMF, recognised by\n"
        "its content) into a wallpaper bitmap written exactly like Vorkel.bmp.\n"
        "\n"
        "  --size WxH          output size (default: the primary screen's, 1920x1080 without a "
        "display)\n"
        "  --arrangement MODE  auto (default), 1 Stretch, 2 Stretch and Tile from center,\n"
        "                      3 Stretch and Tile from border, 4 No stretch (original size),\n"
        "                      5 Tile from center, 6 Tile from border\n"
        "  --turn DEG          clockwise turn in degrees, steps of 90 (default 0)\n"
        "  --filter NAME       resampling filter (default linear)\n"
        "  --fill #RRGGBB      colour of what the picture does not cover, and behind its\n"
        "                      transparent parts (default #000000)\n"
        "  --pane              as the small preview pane: fitted and centred, no turn\n"
        "  --no-orientation    take the picture as stored: no turn by its camera orientation\n"
        "  --probe PICTURE     print \"WIDTH HEIGHT\" of a picture that loads (upright unless\n"
        "                      --no-orientation)\n"
        "  -h, --help          this text\n"
        "\n"
        "Exit status: 0 composed (or loaded, with --probe); 1 the picture is absent or illegal\n"
        "(the failure picture was written); 2 wrong usage or the output could not be written.\n");
}

}  // namespace vorkel::tool
