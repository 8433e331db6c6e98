#pragma once

#include <optional>

#include <QPoint>
#include <QSize>

#include "core/compose/picture_options.h"

namespace vorkel::compose {

// v / 2 rounded toward zero: Half(449) == 224, Half(-33) == -16.
constexpr int Half(int v) {
    return v / 2;
}

// The picture scaled, aspect ratio kept, to fit inside the target with one side equal to the
// target's. The ratios and the scale are doubles; the product of the picture's side and the scale
// is formed in extended precision and truncated, so 600 x 800 in 1024 x 768 is 575 x 768; a side
// that would truncate to 0 (1 x 3000 in 1024 x 768) is 1. Both sizes must be above zero.
QSize FittedSize(QSize picture, QSize target);

// The Auto rule: StretchTileFromCenter when the picture is larger than half the target in both
// directions (halves by Half), otherwise TileFromCenter.
Arrangement AutoArrangement(QSize picture, QSize target);

// Where the copies go: the mode (one of the six, never Auto), the size of each copy and the
// offset of the central copy.
struct Placement {
    Arrangement mode = Arrangement::Stretch;
    QSize copySize;
    QPoint offset;
};

// The placement of a (turned) picture on a target. For the pane one fitted copy goes in the
// centre whatever the arrangement. Arrangement::Auto without autoArrangement is taken as
// Stretch. Nothing when the picture or the target has a side of zero.
std::optional<Placement> PlanPlacement(QSize picture, QSize target, Purpose purpose,
                                       Arrangement arrangement, bool autoArrangement);

}  // namespace vorkel::compose
