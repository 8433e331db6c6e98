#pragma once

#include <optional>

#include <QPoint>
#include <QRegion>
#include <QTransform>

#include "core/imaging/wmf/wmf_objects.h"
#include "core/imaging/wmf/wmf_records.h"

namespace vorkel::imaging::wmf {

// The device context as the records change it; SaveDC pushes a copy, RestoreDC pops back.
struct DcState {
    int mapMode = kMmAnisotropic;
    QPoint windowOrg;
    QPoint windowExt{1, 1};
    QPoint viewportOrg;
    QPoint viewportExt{1, 1};

    LogPen pen;      // black, one pixel
    LogBrush brush;  // solid white
    LogFont font;
    std::optional<Palette> palette;

    ColorRef textColor = 0x000000;
    ColorRef bkColor = 0xFFFFFF;
    int bkMode = kBkOpaque;
    int rop2 = kR2CopyPen;
    int polyFillMode = kFillAlternate;
    int textAlign = 0;
    int charExtra = 0;
    bool smoothStretch = false;
    QPoint currentPosition;  // logical units

    std::optional<QRegion> clip;  // output pixels; none means the whole picture
};

// The transform from logical units to output pixels: the window mapped onto the viewport by the
// map mode, then `deviceScale` (natural pixels to output pixels).
QTransform LogicalToDevice(const DcState& dc, const QTransform& deviceScale);

}  // namespace vorkel::imaging::wmf
