/*
 * Writes and reads the Exec value of a desktop entry file. Writing quotes the program, puts a
 * backslash before the quoting characters, doubles '%' and then applies the file's string escapes.
 * Reading undoes these layers in reverse order: UnescapeStringValue, then the quote-aware split,
 * then "%%" to "%". IsQuotedEscapable is the one rule both directions share for which characters
 * take a backslash inside quotes.
 */
#include "core/desktop/desktop_entry_exec.h"

namespace vorkel::desktop {

namespace {

// Only the backslash and three control characters are escaped; spaces stay as they are, though the
// reader also accepts "\s".
QString EscapeStringValue(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\t':
                out += QStringLiteral("\\t");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

QString UnescapeStringValue(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A lone backslash at the very end is kept as it stands.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[++i];
        switch (next.unicode()) {
            case 's':
                out += QLatin1Char(' ');
                break;
            case 'n':
                out += QLatin1Char('\n');
                break;
            case 't':
                out += QLatin1Char('\t');
                break;
            case 'r':
                out += QLatin1Char('\r');
                break;
            case '\\':
                out += QLatin1Char('\\');
                break;
            default:  // not a string escape: left for the quoting rules
                out += c;
                out += next;
                break;
        }
    }
    return out;
}

bool IsQuotedEscapable(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
           c == QLatin1Char('\\');
}

}  // namespace

// Example: program "my $app" gives "my \$app" inside double quotes, and the string escape then
// doubles that backslash, so the file holds "my \\$app" in quotes.
QString ExecValueForProgram(const QString& program) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (IsQuotedEscapable(c)) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // '%' is doubled after quoting because no quoting rule touches it.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return EscapeStringValue(quoted);
}

QStringList ExecArguments(const QString& execValue) {
    // String escapes are undone first, so a doubled backslash in the file is one backslash by the
    // time the quoting rules see it.
    const QString line = UnescapeStringValue(execValue);
    QStringList args;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Inside quotes, a backslash escapes only '"', '`', '$' or '\'; before any other character
        // it is kept literally.
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < line.size() &&
                       IsQuotedEscapable(line[i + 1])) {
                current += line[++i];
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArgument) {
                args << current;
                current.clear();
                inArgument = false;
            }
        } else {
            inArgument = true;
            // An opening quote sets inArgument, so an empty pair of quotes still gives an empty
            // argument; touching plain and quoted parts join into one, as a"b c" gives "ab c".
            if (c == QLatin1Char('"')) {
                inQuotes = true;
            } else {
                current += c;
            }
        }
    }
    // An unterminated quote gives an empty list, the same result as an empty value.
    if (inQuotes) {
        return {};
    }
    if (inArgument) {
        args << current;
    }
    for (QString& arg : args) {
        // Example: "100%%" becomes "100%"; other codes such as "%f" are left as they stand.
        arg.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return args;
}

}  // namespace vorkel::desktop
