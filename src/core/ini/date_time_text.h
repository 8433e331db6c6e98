#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

// The date-time text used in picture ids, picture descriptions and "LastChangeTimeF", and the
// OLE date (a double counting days since 30 December 1899, midnight; the time of day is the
// fraction) that holds a date-time in memory.
namespace vorkel {

// The days since 30 Dec 1899 of a local date and time.
double OleDateFromDateTime(const QDateTime& localDateTime);
// The local date and time of an OLE date; invalid for a value outside years 100 to 9999.
QDateTime DateTimeFromOleDate(double oleDate);

// The locale's short date (with a four-digit year), a blank and its long time without the time
// zone; the time is left out at exactly midnight. Never holds "=", "#", a line break or outer
// blanks: a locale whose formats would give them falls back to "yyyy-MM-dd HH:mm:ss".
QString DateTimeText(const QDateTime& localDateTime, const QLocale& locale = QLocale::system());
// Reads the text of DateTimeText, the locale's own short date and long time (a two-digit year is
// taken as the one nearest to today's year) and ISO 8601, so that a file carried between locales
// still reads. Nothing when the text does not parse.
std::optional<QDateTime> ParseDateTimeText(const QString& text,
                                           const QLocale& locale = QLocale::system());

}  // namespace vorkel
