#pragma once

#include <QString>

// The kilobyte rules, kept in one place: stored and compared totals round each file to the
// nearest kilobyte (halves up); the per-picture "Size" column drops the remainder. "K" is for
// display only and never stored in a number.
namespace vorkel::catalogue {

constexpr qint64 RoundedKilobytes(qint64 bytes) {
    return (bytes + 512) / 1024;
}
constexpr qint64 TruncatedKilobytes(qint64 bytes) {
    return bytes / 1024;
}
inline QString KilobyteText(qint64 kilobytes) {
    return QString::number(kilobytes) + u'K';
}

}  // namespace vorkel::catalogue
