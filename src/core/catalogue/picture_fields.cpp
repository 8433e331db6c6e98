// Picture ids and picture descriptions.
#include "core/catalogue/marked_text.h"
#include "core/catalogue/records.h"

namespace vorkel::catalogue {

QString PictureId(const QString& dateTimeText, int number) {
    return dateTimeText + u' ' + QString::number(number);
}

std::optional<PictureIdParts> ParsePictureId(const QString& pictureId) {
    // The last blank splits the id, so a date-time text that itself contains blanks stays whole in
    // the first part.
    const qsizetype blank = pictureId.lastIndexOf(u' ');
    if (blank < 0) {
        return std::nullopt;
    }
    const QString digits = pictureId.mid(blank + 1);
    // Only ASCII digits pass this loop, so forms that toInt alone would accept, such as a leading
    // sign, are refused.
    bool ok = !digits.isEmpty();
    for (const QChar c : digits) {
        ok = ok && c >= u'0' && c <= u'9';
    }
    // toInt still fails for a run of digits too large for int, and that also gives nothing.
    const int number = ok ? digits.toInt(&ok) : 0;
    if (!ok) {
        return std::nullopt;
    }
    // E.g. "a b 12" gives the date-time text "a b" and the number 12.
    return PictureIdParts{pictureId.left(blank), number};
}

QString PictureDescription(int width, int height, qint64 bytes, const QString& dateTimeText) {
    return u'w' + QString::number(width) + u'h' + QString::number(height) + u's' +
           QString::number(bytes) + u't' + dateTimeText + u'#';
}

PictureDescriptionParts ParsePictureDescription(const QString& description) {
    const qsizetype w = MarkerPosition(description, u'w');
    const qsizetype h = MarkerPosition(description, u'h');
    const qsizetype s = MarkerPosition(description, u's');
    const qsizetype t = MarkerPosition(description, u't');
    const qsizetype end = MarkerPosition(description, u'#');
    // For "w640h480s1234tX#" the markers sit at 1, 5, 9, 14 and 16, giving "640", "480", "1234"
    // and "X".
    return {PieceBetween(description, w, h), PieceBetween(description, h, s),
            PieceBetween(description, s, t), PieceBetween(description, t, end)};
}

}  // namespace vorkel::catalogue
