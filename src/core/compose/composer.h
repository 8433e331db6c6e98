#pragma once

#include <cstdint>
#include <optional>

#include <QSize>
#include <QString>

#include "core/imaging/bitmap32.h"
#include "core/imaging/picture.h"

namespace vorkel::compose {

// The picture options the main window holds.
struct PictureOptions {
    // Clockwise turn in degrees; every composition with a target stores it back reduced into
    // 0..359 (only 90, 180 and 270 turn the picture).
    int turnAngle = 0;
    // Placement mode 1..6, used while autoArrangement is false.
    int arrangementCode = 1;
    // The "Auto" button is down: the mode is chosen by the Auto rule.
    bool autoArrangement = false;
    // 0 Nearest, 1 Linear, 2 Spline, 3 Lanczos, 4 Mitchell; any other value uses Linear.
    int interpolationIndex = 1;
    // "Turn by camera orientation": the picture is first made upright as its camera orientation
    // says (before the turn above); off, it is taken as stored.
    bool cameraOrientation = true;
};

// Composes the picture file at `picturePath` onto `target`, whose size is the output size.
// With a target: true when the picture loaded and was composed on the fill colour `fillArgb`
// (0xAARRGGBB, drawn opaque; also behind the picture's transparent parts); false when the
// failure picture was drawn instead (absent file,
// empty path, a file that does not load, or a size of zero anywhere). The turn angle in
// `options` is stored back reduced whenever the picture loaded. With `forPane` the picture is
// fitted and centred only: never turned, the arrangement ignored.
// Without a target (nullptr) it only probes: true when the file exists and loads.
// The picture is loaded once (a JPEG decoded as small as the copy allows) and released.
// When the result is false and `failure` is given, it receives why the picture did not load.
bool ComposeWallpaper(const QString& picturePath, imaging::Bitmap32* target, bool forPane,
                      std::uint32_t fillArgb, PictureOptions& options,
                      imaging::PictureError* failure = nullptr);

// The composition of an already loaded picture, as ComposeWallpaper does it after loading.
// `picture.bitmap` may be a scaled decode of `picture.originalSize`; sizes and placement come
// from the original size.
bool ComposeLoaded(const imaging::LoadedPicture& picture, imaging::Bitmap32& target, bool forPane,
                   std::uint32_t fillArgb, PictureOptions& options);

// The size a picture of `originalSize` has to be decoded at, at least, for this composition (in
// the picture's own orientation); nothing when it is needed at full size.
std::optional<QSize> NeededDecodeSize(QSize originalSize, QSize target, bool forPane,
                                      const PictureOptions& options);

}  // namespace vorkel::compose
