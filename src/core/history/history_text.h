#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

#include "core/history/entry.h"

namespace vorkel::history {

// The text of history.tsv: UTF-8, one entry a line, oldest first, after a first line naming the
// format and its version (kHistoryHeader). A line holds four fields parted by tabs: the time in
// ISO 8601 with its offset from UTC and milliseconds ("2026-12-13T23:16:25.123+01:00"), the
// monitor, the picture and the category. In a field a tab, a line break, a carriage return and a
// backslash are written "\t", "\n", "\r" and "\\", so that any name survives.
inline constexpr char kHistoryHeader[] = "# vorkel history 1";

// A field as it is written, and read back; nothing for a backslash before any other character or
// at the end.
QString EscapeField(QStringView field);
std::optional<QString> UnescapeField(QStringView field);

// The line of an entry, without its line break.
QByteArray EntryLine(const Entry& entry);

// What the text of a history file holds: every entry, oldest first, or why it does not read (the
// header, a line with other than four fields, a field with a stray backslash, a time that is not
// a date and time with its offset, bytes that are not UTF-8), naming the line. An empty text is
// an empty history.
struct ParsedHistory {
    std::vector<Entry> entries;
    QString error;  // empty when the text read
};
ParsedHistory ParseHistory(const QByteArray& text);

}  // namespace vorkel::history
