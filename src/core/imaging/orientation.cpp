/*
 * Brings a bitmap stored in an EXIF orientation upright and gives the size it will have then.
 * Every function first passes the number through ValidOrientation, so a value outside 1..8 acts as
 * upright.
 */
#include "core/imaging/orientation.h"

namespace vorkel::imaging {

Orientation ValidOrientation(int value) {
    return value >= 1 && value <= 8 ? value : kUpright;
}

QSize UprightSize(QSize stored, Orientation orientation) {
    // Orientations 5 to 8 swap the sides: a picture stored 4000 x 3000 with orientation 6 is 3000
    // x 4000 upright.
    return ValidOrientation(orientation) >= 5 ? stored.transposed() : stored;
}

void MakeUpright(Bitmap32& bitmap, Orientation orientation) {
    switch (ValidOrientation(orientation)) {
        case 2:
            bitmap.flipHorizontal();
            break;
        case 3:
            bitmap.rotate180();
            break;
        case 4:
            bitmap.flipVertical();
            break;
        case 5:  // transpose: (x, y) to (y, x)
            bitmap.rotate90Clockwise();
            bitmap.flipHorizontal();
            break;
        case 6:
            bitmap.rotate90Clockwise();
            break;
        case 7:  // transverse: (x, y) to (h-1-y, w-1-x)
            bitmap.rotate90Clockwise();
            bitmap.flipVertical();
            break;
        case 8:
            bitmap.rotate270Clockwise();
            break;
        default:
            break;
    }
}

}  // namespace vorkel::imaging
