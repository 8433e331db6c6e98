/*
 * Builds the one-line text of a PictureError. It starts with a phrase for the kind, adds " at byte
 * N" only when the offset is 0 or more, then adds ": " and the detail only when there is one.
 */
#include "core/imaging/picture_result.h"

namespace vorkel::imaging {

QString PictureError::text() const {
    QString head;
    switch (kind) {
        case Kind::Absent:
            head = QStringLiteral("the file is absent");
            break;
        case Kind::NotAFile:
            head = QStringLiteral("not a regular file");
            break;
        case Kind::Unreadable:
            head = QStringLiteral("cannot be read");
            break;
        case Kind::Unsupported:
            head = QStringLiteral("unsupported kind of picture");
            break;
        case Kind::Damaged:
            head = QStringLiteral("damaged");
            break;
        case Kind::TooLarge:
            head = QStringLiteral("too large");
            break;
        case Kind::TooComplex:
            head = QStringLiteral("too complex to decode");
            break;
    }
    // With offset -1 and detail "not enough memory", a TooLarge error reads "too large: not enough
    // memory".
    if (offset >= 0) {
        head += QStringLiteral(" at byte %1").arg(offset);
    }
    if (!detail.isEmpty()) {
        head += QStringLiteral(": ") + detail;
    }
    return head;
}

}  // namespace vorkel::imaging
