#include "core/history/history_text.h"

#include <QStringDecoder>

#include <algorithm>
#include <iterator>

namespace vorkel::history {
namespace {

constexpr int kFields = 4;

// The characters a field cannot hold as they are, each written as a backslash and a letter.
struct Escape {
    char16_t raw;
    char16_t letter;
};
constexpr Escape kEscapes[] = {{u'\\', u'\\'}, {u'\t', u't'}, {u'\n', u'n'}, {u'\r', u'r'}};

// The time as written: its own offset from UTC, never a zone name, with milliseconds.
QString TimeText(const QDateTime& time) {
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// A time with its offset ("Z" or "+hh:mm"); a time without one would be read as local time.
std::optional<QDateTime> ParseTime(QStringView text) {
    const qsizetype n = text.size();
    const bool hasOffset = text.endsWith(u'Z') || (n > 6 && text[n - 3] == u':' &&
                                                   (text[n - 6] == u'+' || text[n - 6] == u'-'));
    if (!hasOffset) {
        return std::nullopt;
    }
    QDateTime time = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    if (!time.isValid()) {
        return std::nullopt;
    }
    return time;
}

}  // namespace

QString EscapeField(QStringView field) {
    QString out;
    out.reserve(field.size());
    for (const QChar c : field) {
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [c](const Escape& e) { return e.raw == c; });
        if (escape == std::end(kEscapes)) {
            out += c;
        } else {
            out += u'\\';
            out += escape->letter;
        }
    }
    return out;
}

std::optional<QString> UnescapeField(QStringView field) {
    if (!field.contains(u'\\')) {
        return field.toString();
    }
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != u'\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size()) {
            return std::nullopt;
        }
        const QChar letter = field[i];
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [letter](const Escape& e) { return e.letter == letter; });
        if (escape == std::end(kEscapes)) {
            return std::nullopt;
        }
        out += escape->raw;
    }
    return out;
}

QByteArray EntryLine(const Entry& entry) {
    return (TimeText(entry.time) + u'\t' + EscapeField(entry.monitor) + u'\t' +
            EscapeField(entry.picture) + u'\t' + EscapeField(entry.category))
        .toUtf8();
}

ParsedHistory ParseHistory(const QByteArray& text) {
    ParsedHistory parsed;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(text);
    if (decoder.hasError()) {
        parsed.error = QStringLiteral("it is not UTF-8 text");
        return parsed;
    }
    const QStringView all(decoded);
    // Every line ends with a line break; the last one may lack it.
    qsizetype start = 0;
    int lineNumber = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0) {
            end = all.size();
        }
        const QStringView line = all.sliced(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != QLatin1String(kHistoryHeader)) {
                parsed.error = QStringLiteral("its first line is not \"%1\"")
                                   .arg(QLatin1String(kHistoryHeader));
                return parsed;
            }
            continue;
        }
        QStringView fields[kFields];
        int count = 0;
        for (const QStringView field : line.tokenize(u'\t')) {
            if (count < kFields) {
                fields[count] = field;
            }
            ++count;
        }
        if (count != kFields) {
            parsed.error = QStringLiteral("line %1 has %2 fields, not %3")
                               .arg(lineNumber)
                               .arg(count)
                               .arg(kFields);
            return parsed;
        }
        const std::optional<QDateTime> time = ParseTime(fields[0]);
        if (!time) {
            parsed.error =
                QStringLiteral("line %1 does not begin with a date and time with its offset")
                    .arg(lineNumber);
            return parsed;
        }
        std::optional<QString> monitor = UnescapeField(fields[1]);
        std::optional<QString> picture = UnescapeField(fields[2]);
        std::optional<QString> category = UnescapeField(fields[3]);
        if (!monitor || !picture || !category) {
            parsed.error =
                QStringLiteral("line %1 has a backslash that is not \\t, \\n, \\r or \\\\")
                    .arg(lineNumber);
            return parsed;
        }
        parsed.entries.push_back(
            Entry{*time, std::move(*monitor), std::move(*picture), std::move(*category)});
    }
    return parsed;  // an empty text is an empty history
}

}  // namespace vorkel::history
