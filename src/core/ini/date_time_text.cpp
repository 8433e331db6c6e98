/*
 * Converts between OLE dates and QDateTime, and between QDateTime and the text kept in the file.
 * Writing uses the locale's short date and long time, with the time zone field removed and a
 * two-digit year widened. It falls back to fixed formats when the result could break an INI line.
 * Parsing tries the written formats, then the locale's raw ones, then the fallback, and last ISO
 * 8601, so text written under another locale still reads.
 */
#include "core/ini/date_time_text.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace vorkel {
namespace {

constexpr qint64 kMsPerDay = 86'400'000;
const QDate kOleEpoch(1899, 12, 30);

const QString kFallbackDate = QStringLiteral("yyyy-MM-dd");
const QString kFallbackTime = QStringLiteral("HH:mm:ss");

// Removes the unquoted runs of `letter` from a Qt date-time format, with the blanks and empty
// brackets they leave behind.
QString WithoutField(const QString& format, QChar letter) {
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
        }
        if (quoted || c != letter) {
            out.append(c);
        }
    }
    // Quote characters are kept and only the letter is dropped. Example: "HH:mm:ss (t)" becomes
    // "HH:mm:ss ()", then "HH:mm:ss " once the brackets go, and simplified() trims it to
    // "HH:mm:ss".
    out.replace(QStringLiteral("()"), QString());
    return out.simplified();
}

// True when the unquoted format holds the letter.
bool HasField(const QString& format, QChar letter) {
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
        } else if (!quoted && c == letter) {
            return true;
        }
    }
    return false;
}

// Widens a two-digit year ("yy" alone) to four digits so that the text reads back without a
// guessed century.
QString WithFullYear(const QString& format) {
    // Matches only a run of exactly two y's, so "dd.MM.yy" becomes "dd.MM.yyyy" and "yyyy" is left
    // alone.
    static const QRegularExpression kTwoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    QString out = format;
    return out.replace(kTwoDigitYear, QStringLiteral("yyyy"));
}

bool Unfit(const QString& text) {
    return text.isEmpty() || text.contains(u'=') || text.contains(u'#') || text.contains(u'\n') ||
           text.contains(u'\r') || text != text.trimmed();
}

struct Formats {
    QString date;
    QString time;
};

Formats OurFormats(const QLocale& locale) {
    Formats f{WithFullYear(locale.dateFormat(QLocale::ShortFormat)),
              WithoutField(locale.timeFormat(QLocale::LongFormat), u't')};
    // A time without seconds would lose them on the way back. If either part is unfit, both parts
    // fall back, so date and time always come from one pair.
    if (!HasField(f.time, u's') || Unfit(f.date) || Unfit(f.time)) {
        f = {kFallbackDate, kFallbackTime};
    }
    return f;
}

// Qt reads "yy" as 19yy; take the year of that century nearest to today instead.
QDateTime WithNearestCentury(QDateTime dt) {
    const int thisYear = QDate::currentDate().year();
    int year = dt.date().year();
    // Ends with the year that shares the parsed year's last two digits and lies above this year
    // minus 50 and at most this year plus 50.
    while (year + 100 <= thisYear + 50) {
        year += 100;
    }
    dt.setDate(QDate(year, dt.date().month(), dt.date().day()));
    return dt;
}

std::optional<QDateTime> TryFormat(const QString& text, const QLocale& locale,
                                   const QString& format) {
    QDateTime dt = locale.toDateTime(text, format);
    if (!dt.isValid()) {
        return std::nullopt;
    }
    const bool twoDigitYear = HasField(format, u'y') && !format.contains(QStringLiteral("yyyy"));
    return twoDigitYear ? WithNearestCentury(dt) : dt;
}

}  // namespace

double OleDateFromDateTime(const QDateTime& localDateTime) {
    const auto days = static_cast<double>(kOleEpoch.daysTo(localDateTime.date()));
    const double fraction =
        static_cast<double>(localDateTime.time().msecsSinceStartOfDay()) / kMsPerDay;
    // A negative OLE date counts whole days back but its fraction forward: 06:00 on the day before
    // the epoch is days -1 and fraction 0.25, giving -1.25.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime DateTimeFromOleDate(double oleDate) {
    // Years 100 to 9999.
    if (!std::isfinite(oleDate) || oleDate < -657434.0 || oleDate >= 2958466.0) {
        return {};
    }
    double days = std::trunc(oleDate);
    // trunc keeps the sign, so -1.25 gives days -1 and a quarter day of ms, reversing
    // OleDateFromDateTime.
    qint64 ms = std::llround(std::fabs(oleDate - days) * kMsPerDay);
    // A fraction that rounds to a full day, such as 0.9999999999, becomes midnight of the next day
    // away from the epoch.
    if (ms >= kMsPerDay) {
        ms = 0;
        days += oleDate < 0 ? -1 : 1;
    }
    return QDateTime(kOleEpoch.addDays(static_cast<qint64>(days)),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QString DateTimeText(const QDateTime& localDateTime, const QLocale& locale) {
    const Formats f = OurFormats(locale);
    const QTime time = localDateTime.time();
    // Milliseconds are ignored, so 00:00:00.500 is written as the date alone.
    const bool midnight = time.hour() == 0 && time.minute() == 0 && time.second() == 0;
    QString text = locale.toString(localDateTime.date(), f.date);
    if (!midnight) {
        text += u' ' + locale.toString(time, f.time);
    }
    if (Unfit(text)) {
        // A locale whose names hold a forbidden character.
        const QLocale c = QLocale::c();
        text = c.toString(localDateTime.date(), kFallbackDate);
        if (!midnight) {
            text += u' ' + c.toString(time, kFallbackTime);
        }
    }
    return text;
}

std::optional<QDateTime> ParseDateTimeText(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const Formats ours = OurFormats(locale);
    const QString rawDate = locale.dateFormat(QLocale::ShortFormat);
    const QString rawTime = WithoutField(locale.timeFormat(QLocale::LongFormat), u't');
    // Tried in order: what DateTimeText writes, the locale's own formats (whose date may keep a
    // two-digit year), then the fixed fallback.
    const QString candidates[] = {
        ours.date + u' ' + ours.time,         ours.date,     rawDate + u' ' + rawTime, rawDate,
        kFallbackDate + u' ' + kFallbackTime, kFallbackDate,
    };
    for (const QString& format : candidates) {
        if (auto dt = TryFormat(trimmed, locale, format)) {
            return dt;
        }
    }
    // ISO 8601, with "T" or a blank between date and time, with or without a zone.
    QString iso = trimmed;
    // Index 10 follows "yyyy-MM-dd", so "yyyy-MM-dd hh:mm" takes the "T" form that Qt's ISO reader
    // expects.
    if (iso.size() > 10 && iso.at(10) == u' ') {
        iso[10] = u'T';
    }
    QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (dt.isValid()) {
        // A zone or offset in the text is turned into local time, which is what
        // OleDateFromDateTime takes.
        return dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime();
    }
    const QDate date = QDate::fromString(iso, Qt::ISODate);
    if (date.isValid()) {
        return QDateTime(date, QTime(0, 0));
    }
    return std::nullopt;
}

}  // namespace vorkel
