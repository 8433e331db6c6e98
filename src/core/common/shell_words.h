#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace vorkel {

// A command line split into words as a POSIX shell splits them, and nothing more: blanks (space,
// tab, newline) part words; '...' keeps everything literally; "..." keeps everything but '\'
// before '"', '\', '$', '`' and a newline; '\' outside quotes keeps the next character (and
// drops a newline). No variables, globs, pipes or redirections: those characters are ordinary
// text, since the words are handed to a program directly, never to a shell. An unterminated
// quote or a trailing '\' gives nothing, with `why` saying so when given.
std::optional<QStringList> SplitShellWords(const QString& line, QString* why = nullptr);

}  // namespace vorkel
