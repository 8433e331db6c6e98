#pragma once

#include <QString>

namespace vorkel::catalogue {

// The piece of `text` between two marker positions counted from 1 (0 for an absent marker):
// it starts one character after `start` and holds end - start - 1 characters; empty when that
// count is not positive.
QString PieceBetween(const QString& text, qsizetype start, qsizetype end);
// The position, counted from 1, of the first `marker`; 0 when absent.
qsizetype MarkerPosition(const QString& text, QChar marker);

}  // namespace vorkel::catalogue
