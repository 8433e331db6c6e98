#include "core/compose/composer.h"

#include <QFileInfo>

#include "core/compose/draw_arrangement.h"
#include "core/compose/failure_picture.h"
#include "core/compose/placement.h"
#include "core/compose/resample.h"

namespace vorkel::compose {

namespace {

using imaging::Bitmap32;

constexpr std::uint32_t kOpaque = 0xFF000000u;

bool IsQuarterTurn(int turn) {
    return turn == 90 || turn == 270;
}

QSize Transposed(QSize size, bool transpose) {
    return transpose ? size.transposed() : size;
}

void Turn(Bitmap32& bitmap, int turn) {
    switch (turn) {
        case 90:
            bitmap.rotate90Clockwise();
            break;
        case 180:
            bitmap.rotate180();
            break;
        case 270:
            bitmap.rotate270Clockwise();
            break;
        default:
            break;
    }
}

// The turn that applies: none for the pane.
int EffectiveTurn(int reducedTurn, bool forPane) {
    return forPane ? 0 : reducedTurn;
}

std::optional<Placement> PlanFor(QSize originalSize, QSize target, bool forPane, int turn,
                                 const PictureOptions& options) {
    return PlanPlacement(Transposed(originalSize, IsQuarterTurn(turn)), target, forPane,
                         options.arrangementCode, options.autoArrangement);
}

}  // namespace

std::optional<QSize> NeededDecodeSize(QSize originalSize, QSize target, bool forPane,
                                      const PictureOptions& options) {
    const int turn = EffectiveTurn(ReduceTurnAngle(options.turnAngle), forPane);
    const std::optional<Placement> placement =
        PlanFor(originalSize, target, forPane, turn, options);
    if (!placement || placement->mode >= Arrangement::NoStretch) {
        return std::nullopt;
    }
    return Transposed(placement->copySize, IsQuarterTurn(turn));
}

bool ComposeLoaded(const imaging::LoadedPicture& picture, Bitmap32& target, bool forPane,
                   std::uint32_t fillArgb, PictureOptions& options) {
    options.turnAngle = ReduceTurnAngle(options.turnAngle);
    const int turn = EffectiveTurn(options.turnAngle, forPane);
    const QSize targetSize(target.width(), target.height());
    const std::optional<Placement> placement =
        PlanFor(picture.originalSize, targetSize, forPane, turn, options);
    if (!placement || picture.bitmap.isEmpty()) {
        DrawFailurePicture(target);
        return false;
    }
    target.fill(fillArgb | kOpaque);
    // Resample first, then turn the smaller copy; a copy at the decoded size is the decoded
    // picture itself.
    const QSize copySize = Transposed(placement->copySize, IsQuarterTurn(turn));
    if (turn == 0 && copySize == QSize(picture.bitmap.width(), picture.bitmap.height())) {
        DrawArrangement(target, picture.bitmap, *placement);
        return true;
    }
    Bitmap32 copy = Resample(picture.bitmap, copySize, FilterFromIndex(options.interpolationIndex));
    Turn(copy, turn);
    DrawArrangement(target, copy, *placement);
    return true;
}

bool ComposeWallpaper(const QString& picturePath, Bitmap32* target, bool forPane,
                      std::uint32_t fillArgb, PictureOptions& options) {
    const bool present = !picturePath.isEmpty() && QFileInfo(picturePath).isFile();
    if (target == nullptr) {
        // A probe decodes as small as the decoder allows: it only has to load.
        return present && imaging::LoadPicture(picturePath, QSize(1, 1)).has_value();
    }
    std::optional<imaging::LoadedPicture> picture;
    if (present) {
        std::optional<QSize> atLeast;
        if (const std::optional<QSize> measured = imaging::MeasurePicture(picturePath)) {
            atLeast = NeededDecodeSize(*measured, QSize(target->width(), target->height()), forPane,
                                       options);
        }
        picture = imaging::LoadPicture(picturePath, atLeast);
    }
    if (!picture) {
        DrawFailurePicture(*target);
        return false;
    }
    return ComposeLoaded(*picture, *target, forPane, fillArgb, options);
}

}  // namespace vorkel::compose
