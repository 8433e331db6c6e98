#include "core/imaging/wmf/wmf_dc.h"

#include <algorithm>
#include <cmath>

namespace vorkel::imaging::wmf {

namespace {

// Pixels per logical unit of the metric map modes at 96 dots per inch.
double MetricScale(int mapMode) {
    switch (mapMode) {
        case kMmLoMetric:
            return 96.0 / 254.0;
        case kMmHiMetric:
            return 96.0 / 2540.0;
        case kMmLoEnglish:
            return 96.0 / 100.0;
        case kMmHiEnglish:
            return 96.0 / 1000.0;
        case kMmTwips:
            return 96.0 / 1440.0;
        default:
            return 1.0;
    }
}

}  // namespace

QTransform LogicalToDevice(const DcState& dc, const QTransform& deviceScale) {
    double sx = 1.0;
    double sy = 1.0;
    switch (dc.mapMode) {
        case kMmAnisotropic:
        case kMmIsotropic:
            // Extents are never zero: the records that would make them so are ignored.
            sx = static_cast<double>(dc.viewportExt.x()) / dc.windowExt.x();
            sy = static_cast<double>(dc.viewportExt.y()) / dc.windowExt.y();
            if (dc.mapMode == kMmIsotropic) {
                const double s = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(s, sx);
                sy = std::copysign(s, sy);
            }
            break;
        case kMmLoMetric:
        case kMmHiMetric:
        case kMmLoEnglish:
        case kMmHiEnglish:
        case kMmTwips:
            sx = MetricScale(dc.mapMode);
            sy = -sx;  // y grows upwards
            break;
        default:
            break;
    }
    const QTransform mapping(sx, 0, 0, sy, dc.viewportOrg.x() - dc.windowOrg.x() * sx,
                             dc.viewportOrg.y() - dc.windowOrg.y() * sy);
    return mapping * deviceScale;
}

}  // namespace vorkel::imaging::wmf
