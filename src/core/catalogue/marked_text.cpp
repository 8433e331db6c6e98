/*
 * Finds 1-based marker positions in text and cuts out the characters between two of them.
 */
#include "core/catalogue/marked_text.h"

namespace vorkel::catalogue {

QString PieceBetween(const QString& text, qsizetype start, qsizetype end) {
    // E.g. start 2 and end 5 give count 2, so mid(2, 2) returns the two characters between the
    // markers.
    const qsizetype count = end - start - 1;
    return count > 0 ? text.mid(start, count) : QString();
}

qsizetype MarkerPosition(const QString& text, QChar marker) {
    return text.indexOf(marker) + 1;
}

}  // namespace vorkel::catalogue
