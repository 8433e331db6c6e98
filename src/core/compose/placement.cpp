/*
 * Plans how a picture is laid on a target. FittedSize scales it to touch the target on one side,
 * AutoArrangement picks a mode from the two sizes, and PlanPlacement combines them into a mode, a
 * copy size and the offset of a centred copy.
 */
#include "core/compose/placement.h"

#include <algorithm>
#include <cmath>

namespace vorkel::compose {

namespace {

// A side times the scale, formed in extended precision and truncated toward zero, but at least
// one pixel: a very thin picture still shows as a line.
int ScaledSide(int side, double scale) {
    const long double product = static_cast<long double>(side) * static_cast<long double>(scale);
    // The upper clamp keeps the cast to int from overflowing on a huge product.
    return static_cast<int>(std::clamp(std::trunc(product), 1.0L, 2147483647.0L));
}

}  // namespace

QSize FittedSize(QSize picture, QSize target) {
    const double targetRatio = static_cast<double>(target.height()) / target.width();
    const double pictureRatio = static_cast<double>(picture.height()) / picture.width();
    // Compares height-to-width ratios: a picture that is proportionally taller, or exactly as
    // tall, fills the height. For 1600 x 900 in 1024 x 768, 0.5625 < 0.75, so the scale is 1024 /
    // 1600 = 0.64 and the size is 1024 x 576.
    if (pictureRatio >= targetRatio) {
        const double scale = static_cast<double>(target.height()) / picture.height();
        return {ScaledSide(picture.width(), scale), target.height()};
    }
    const double scale = static_cast<double>(target.width()) / picture.width();
    return {target.width(), ScaledSide(picture.height(), scale)};
}

Arrangement AutoArrangement(QSize picture, QSize target) {
    // In 1024 x 768 the halves are 512 and 384: 600 x 400 gives StretchTileFromCenter, 500 x 400
    // gives TileFromCenter.
    if (picture.height() > Half(target.height()) && picture.width() > Half(target.width())) {
        return Arrangement::StretchTileFromCenter;
    }
    return Arrangement::TileFromCenter;
}

std::optional<Placement> PlanPlacement(QSize picture, QSize target, Purpose purpose,
                                       Arrangement arrangement, bool autoArrangement) {
    if (picture.isEmpty() || target.isEmpty()) {
        return std::nullopt;
    }
    Placement placement;
    if (purpose == Purpose::Pane) {
        placement.mode = Arrangement::Stretch;
    } else if (autoArrangement) {
        placement.mode = AutoArrangement(picture, target);
    } else if (arrangement != Arrangement::Auto) {
        placement.mode = arrangement;
    }
    // This relies on the enum order: Stretch and the two stretch tilings come before NoStretch and
    // are fitted; NoStretch and the plain tilings keep the picture's size.
    const bool fitted = placement.mode < Arrangement::NoStretch;
    placement.copySize = fitted ? FittedSize(picture, target) : picture;
    if (placement.copySize.isEmpty()) {
        return std::nullopt;
    }
    // The offset is negative when the copy is larger than the target: a copy 1075 wide on 1024
    // gives Half(-51) = -25.
    placement.offset = QPoint(Half(target.width() - placement.copySize.width()),
                              Half(target.height() - placement.copySize.height()));
    return placement;
}

}  // namespace vorkel::compose
