#pragma once

#include <optional>

#include <QPoint>
#include <QSize>

namespace vorkel::compose {

// The six placement modes, numbered as the stored arrangement code.
enum class Arrangement {
    Stretch = 1,
    StretchTileFromCenter = 2,
    StretchTileFromBorder = 3,
    NoStretch = 4,
    TileFromCenter = 5,
    TileFromBorder = 6,
};

// v / 2 rounded toward zero: Half(449) == 224, Half(-33) == -16.
constexpr int Half(int v) {
    return v / 2;
}

// The turn angle reduced into 0..359 (a negative remainder gets 360 added).
int ReduceTurnAngle(int angle);

// The picture scaled, aspect ratio kept, to fit inside the target with one side equal to the
// target's. The ratios and the scale are doubles; the product of the picture's side and the scale
// is formed in extended precision and truncated, so 600 x 800 in 1024 x 768 is 575 x 768; a side
// that would truncate to 0 (1 x 3000 in 1024 x 768) is 1. Both sizes must be above zero.
QSize FittedSize(QSize picture, QSize target);

// The Auto rule: StretchTileFromCenter when the picture is larger than half the target in both
// directions (halves by Half), otherwise TileFromCenter.
Arrangement AutoArrangement(QSize picture, QSize target);

// Where the copies go: the mode, the size of each copy and the offset of the central copy.
struct Placement {
    Arrangement mode = Arrangement::Stretch;
    QSize copySize;
    QPoint offset;
};

// The placement of a (turned) picture on a target. `forPane` places one fitted copy in the
// centre whatever the arrangement. An arrangement code outside 1..6 without Auto is taken as
// Stretch. Nothing when the picture or the target has a side of zero.
std::optional<Placement> PlanPlacement(QSize picture, QSize target, bool forPane,
                                       int arrangementCode, bool autoArrangement);

}  // namespace vorkel::compose
