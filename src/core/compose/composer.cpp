#include "core/compose/composer.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <new>

#include <QFile>
#include <QFileInfo>

#include "core/compose/copy_rows.h"
#include "core/compose/draw_arrangement.h"
#include "core/compose/failure_picture.h"
#include "core/compose/placement.h"
#include "core/compose/resample.h"
#include "core/compose/streamed_resample.h"
#include "core/imaging/exif/exif_orientation.h"
#include "core/imaging/jpeg/jpeg_reader.h"
#include "core/imaging/png/png_reader.h"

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

void TurnBitmap(Bitmap32& bitmap, int turn) {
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

// Fills everything of `target` outside `keep` (the part a copy will cover anyway).
void FillOutside(Bitmap32& target, QRect keep, std::uint32_t color) {
    const QRect all(0, 0, target.width(), target.height());
    keep &= all;
    if (keep.isEmpty()) {
        target.fill(color);
        return;
    }
    target.fillRect(QRect(0, 0, all.width(), keep.top()), color);
    target.fillRect(QRect(0, keep.bottom() + 1, all.width(), all.height() - keep.bottom() - 1),
                    color);
    target.fillRect(QRect(0, keep.top(), keep.left(), keep.height()), color);
    target.fillRect(
        QRect(keep.right() + 1, keep.top(), all.width() - keep.right() - 1, keep.height()), color);
}

// The part of the target that the drawing of `placement` is sure to cover: the central copy in
// modes 1, 2 and 4, everything in the tilings 5 and 6 (their grids reach past every edge).
QRect SurelyCovered(const Placement& placement, QSize target) {
    switch (placement.mode) {
        case Arrangement::Stretch:
        case Arrangement::StretchTileFromCenter:
        case Arrangement::NoStretch:
            return QRect(placement.offset, placement.copySize);
        case Arrangement::TileFromCenter:
        case Arrangement::TileFromBorder:
            return QRect(QPoint(0, 0), target);
        case Arrangement::StretchTileFromBorder:
        case Arrangement::Auto:  // never a placement's mode
            break;
    }
    return {};
}

// The part of a (turned) copy that can show, and the placement of just that part. Fitted copies
// fit inside the target and show whole; a copy at natural size may be far larger than the target,
// and then only the part that shows is made.
struct VisiblePart {
    QRect window;
    Placement placement;
};

VisiblePart VisiblePartOf(const Placement& placement, QSize target) {
    VisiblePart part{QRect(QPoint(0, 0), placement.copySize), placement};
    switch (placement.mode) {
        case Arrangement::NoStretch: {
            const QRect shown =
                QRect(placement.offset, placement.copySize) & QRect(QPoint(0, 0), target);
            if (!shown.isEmpty()) {
                part.window = shown.translated(-placement.offset);
                part.placement.offset = shown.topLeft();
            }
            break;
        }
        case Arrangement::TileFromCenter:
        case Arrangement::TileFromBorder: {
            // Along a direction where the copy is at least as long as the target, one copy
            // covers the target (the central one, or the one at the edge): only it shows.
            const QPoint origin =
                placement.mode == Arrangement::TileFromCenter ? placement.offset : QPoint(0, 0);
            if (placement.copySize.width() >= target.width()) {
                part.window.setLeft(-origin.x());
                part.window.setWidth(target.width());
                part.placement.offset.setX(0);
            }
            if (placement.copySize.height() >= target.height()) {
                part.window.setTop(-origin.y());
                part.window.setHeight(target.height());
                part.placement.offset.setY(0);
            }
            break;
        }
        default:
            break;
    }
    part.placement.copySize = part.window.size();
    return part;
}

// The rectangle of a turned picture of `turnedSize` that `rect` came from before the turn.
QRect UnturnedRect(QRect rect, QSize turnedSize, int turn) {
    switch (turn) {
        case 90:
            return {rect.top(), turnedSize.width() - 1 - rect.right(), rect.height(), rect.width()};
        case 180:
            return {turnedSize.width() - 1 - rect.right(), turnedSize.height() - 1 - rect.bottom(),
                    rect.width(), rect.height()};
        case 270:
            return {turnedSize.height() - 1 - rect.bottom(), rect.left(), rect.height(),
                    rect.width()};
        default:
            return rect;
    }
}

// The turn that applies, in degrees: none for the pane.
int EffectiveTurn(Turn turn, Purpose purpose) {
    return purpose == Purpose::Pane ? 0 : Degrees(turn);
}

std::optional<Placement> PlanFor(QSize originalSize, QSize target, Purpose purpose, int turn,
                                 const PictureOptions& options) {
    return PlanPlacement(Transposed(originalSize, IsQuarterTurn(turn)), target, purpose,
                         options.arrangement, options.autoArrangement);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The camera orientation a JPEG file declares (upright when none, or unreadable).
imaging::Orientation JpegFileOrientation(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? imaging::exif::JpegOrientation(file)
                                          : imaging::kUpright;
}

// Decodes a picture into a row sink: true when every row was delivered; otherwise `failure`
// says why.
using StreamDecode = std::function<bool(imaging::RowSink&, imaging::PictureError&)>;

// A picture composed while it decodes: the rows of the copy (or of the part that shows) are made
// as the decoder delivers them and go straight into the target, turned on the way when there is
// one copy; a tiling is made from the copy afterwards. The pixels are those ComposeLoaded makes
// from the same decode. Nothing when this path does not apply (the caller then loads the picture
// whole): a picture that does not plan or a stream that was not started (another size than
// measured, no second thread, no memory, a file that does not open).
std::optional<bool> ComposeStreamed(const StreamDecode& decode, QSize measured, Bitmap32& target,
                                    Purpose purpose, std::uint32_t fillArgb,
                                    const PictureOptions& options, imaging::PictureError& failure) {
    const int turn = EffectiveTurn(options.turn, purpose);
    const QSize targetSize(target.width(), target.height());
    const std::optional<Placement> placement =
        PlanFor(measured, targetSize, purpose, turn, options);
    if (!placement) {
        return std::nullopt;
    }
    const QSize copySize = Transposed(placement->copySize, IsQuarterTurn(turn));
    const VisiblePart part = VisiblePartOf(*placement, targetSize);
    const QRect window = UnturnedRect(part.window, placement->copySize, turn);
    const bool singleCopy =
        placement->mode == Arrangement::Stretch || placement->mode == Arrangement::NoStretch;
    try {
        Bitmap32 copy;
        std::unique_ptr<CopyRows> rows;
        if (singleCopy && turn == 0) {
            rows = std::make_unique<PlainRows>(target, QRect(part.placement.offset, window.size()));
        } else if (singleCopy) {
            rows = std::make_unique<TurnedRows>(target, part.placement.offset, window.size(), turn);
        } else {
            copy = Bitmap32::Uninitialized(window.width(), window.height());
            rows = std::make_unique<PlainRows>(copy, QRect(QPoint(0, 0), window.size()));
        }
        StreamedResample resample(measured, copySize, window, options.filter, *rows);
        FillOutside(target, SurelyCovered(*placement, targetSize), fillArgb | kOpaque);
        const bool decoded = decode(resample, failure);
        if (!resample.started()) {
            return std::nullopt;
        }
        if (!resample.finish(decoded)) {
            DrawFailurePicture(target);
            return false;
        }
        if (!singleCopy) {
            TurnBitmap(copy, turn);
            DrawArrangement(target, copy, part.placement);
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return true;
}

// A JPEG or PNG file composed while it decodes (ComposeStreamed); nothing for other formats and
// for a picture that the camera stored other than upright when it is to be shown upright (the
// streamed path turns but does not mirror: such a picture is loaded whole and made upright
// first).
std::optional<bool> ComposeStreamedFile(const QString& path, QSize measured, Bitmap32& target,
                                        Purpose purpose, std::uint32_t fillArgb,
                                        const PictureOptions& options, bool upright,
                                        imaging::PictureError& failure) {
    const imaging::PictureFormat format = imaging::FormatOfFile(path);
    if (format == imaging::PictureFormat::Jpeg) {
        if (upright && JpegFileOrientation(path) != imaging::kUpright) {
            return std::nullopt;
        }
        const std::optional<QSize> atLeast =
            NeededDecodeSize(measured, QSize(target.width(), target.height()), purpose, options);
        const StreamDecode decode = [&](imaging::RowSink& sink, imaging::PictureError& why) {
            const std::unique_ptr<std::FILE, FileCloser> file(
                std::fopen(QFile::encodeName(path).constData(), "rb"));
            return file && imaging::jpeg::StreamJpeg(imaging::jpeg::JpegInput::FromFile(file.get()),
                                                     atLeast, sink, &why);
        };
        return ComposeStreamed(decode, measured, target, purpose, fillArgb, options, failure);
    }
    if (format == imaging::PictureFormat::Png) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        if (upright) {
            const auto header = imaging::png::MeasurePng(file);
            if (!header || header->orientation != imaging::kUpright) {
                return std::nullopt;
            }
        }
        const StreamDecode decode = [&](imaging::RowSink& sink, imaging::PictureError& why) {
            return imaging::png::StreamPng(file, fillArgb, sink, &why);
        };
        return ComposeStreamed(decode, measured, target, purpose, fillArgb, options, failure);
    }
    return std::nullopt;
}

}  // namespace

std::optional<QSize> NeededDecodeSize(QSize originalSize, QSize target, Purpose purpose,
                                      const PictureOptions& options) {
    const int turn = EffectiveTurn(options.turn, purpose);
    const std::optional<Placement> placement =
        PlanFor(originalSize, target, purpose, turn, options);
    if (!placement || placement->mode >= Arrangement::NoStretch) {
        return std::nullopt;
    }
    return Transposed(placement->copySize, IsQuarterTurn(turn));
}

bool ComposeLoaded(const imaging::LoadedPicture& picture, Bitmap32& target, Purpose purpose,
                   std::uint32_t fillArgb, const PictureOptions& options) {
    const int turn = EffectiveTurn(options.turn, purpose);
    const QSize targetSize(target.width(), target.height());
    const std::optional<Placement> placement =
        PlanFor(picture.originalSize, targetSize, purpose, turn, options);
    if (!placement || picture.bitmap.isEmpty()) {
        DrawFailurePicture(target);
        return false;
    }
    FillOutside(target, SurelyCovered(*placement, targetSize), fillArgb | kOpaque);
    // Resample first, then turn the smaller copy. A copy at the decoded size is the decoded
    // picture itself; a single unturned copy is resampled straight into the target; otherwise
    // only the part of the copy that shows is made.
    const QSize copySize = Transposed(placement->copySize, IsQuarterTurn(turn));
    const Filter filter = options.filter;
    if (turn == 0 && copySize == QSize(picture.bitmap.width(), picture.bitmap.height())) {
        DrawArrangement(target, picture.bitmap, *placement);
        return true;
    }
    const bool singleCopy =
        placement->mode == Arrangement::Stretch || placement->mode == Arrangement::NoStretch;
    if (turn == 0 && singleCopy) {
        ResampleInto(picture.bitmap, copySize, target, placement->offset, filter);
        return true;
    }
    const VisiblePart part = VisiblePartOf(*placement, targetSize);
    Bitmap32 copy = ResampleWindow(picture.bitmap, copySize,
                                   UnturnedRect(part.window, placement->copySize, turn), filter);
    TurnBitmap(copy, turn);
    DrawArrangement(target, copy, part.placement);
    return true;
}

bool ProbePicture(const QString& picturePath, imaging::PictureError* failure) {
    const auto probe = imaging::LoadPicture(picturePath, QSize(1, 1));
    if (!probe && failure != nullptr) {
        *failure = probe.error();
    }
    return probe.has_value();
}

bool ComposeWallpaper(const QString& picturePath, Bitmap32& target, Purpose purpose,
                      std::uint32_t fillArgb, const PictureOptions& options,
                      imaging::PictureError* failure) {
    const auto fail = [failure](imaging::PictureError error) {
        if (failure != nullptr) {
            *failure = std::move(error);
        }
        return false;
    };
    const imaging::PictureReading reading{options.cameraOrientation, fillArgb};
    std::optional<QSize> atLeast;
    if (const auto measured = imaging::MeasurePictureWith(picturePath, reading)) {
        imaging::PictureError streamFailure;
        if (const std::optional<bool> composed =
                ComposeStreamedFile(picturePath, *measured, target, purpose, fillArgb, options,
                                    reading.upright, streamFailure)) {
            return *composed ? true : fail(streamFailure);
        }
        atLeast =
            NeededDecodeSize(*measured, QSize(target.width(), target.height()), purpose, options);
    }
    const auto picture = imaging::LoadPicture(picturePath, atLeast, reading);
    if (!picture) {
        DrawFailurePicture(target);
        return fail(picture.error());
    }
    if (!ComposeLoaded(*picture, target, purpose, fillArgb, options)) {
        return fail(imaging::PictureError::Of(imaging::PictureError::Kind::Damaged,
                                              QStringLiteral("nothing to draw")));
    }
    return true;
}

}  // namespace vorkel::compose
