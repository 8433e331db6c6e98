#pragma once

#include <cstdint>
#include <optional>

#include <QSize>
#include <QString>

#include "core/compose/picture_options.h"
#include "core/imaging/bitmap32.h"
#include "core/imaging/picture.h"

namespace vorkel::compose {

// Whether the picture file at `picturePath` exists and loads (decoded as small as the decoder
// allows: it only has to load). When it does not and `failure` is given, it receives why.
bool ProbePicture(const QString& picturePath, imaging::PictureError* failure = nullptr);

// Composes the picture file at `picturePath` onto `target`, whose size is the output size, for
// `purpose`: true when the picture loaded and was composed on the fill colour `fillArgb`
// (0xAARRGGBB, drawn opaque; also behind the picture's transparent parts); false when the
// failure picture was drawn instead (absent file, empty path, a file that does not load, or a
// size of zero anywhere). For the pane the picture is fitted and centred only: never turned, the
// arrangement ignored. `options` are only read.
// The picture is loaded once (a JPEG decoded as small as the copy allows) and released.
// When the result is false and `failure` is given, it receives why the picture did not load.
bool ComposeWallpaper(const QString& picturePath, imaging::Bitmap32& target, Purpose purpose,
                      std::uint32_t fillArgb, const PictureOptions& options,
                      imaging::PictureError* failure = nullptr);

// The composition of an already loaded picture, as ComposeWallpaper does it after loading.
// `picture.bitmap` may be a scaled decode of `picture.originalSize`; sizes and placement come
// from the original size.
bool ComposeLoaded(const imaging::LoadedPicture& picture, imaging::Bitmap32& target,
                   Purpose purpose, std::uint32_t fillArgb, const PictureOptions& options);

// The size a picture of `originalSize` has to be decoded at, at least, for this composition (in
// the picture's own orientation); nothing when it is needed at full size.
std::optional<QSize> NeededDecodeSize(QSize originalSize, QSize target, Purpose purpose,
                                      const PictureOptions& options);

}  // namespace vorkel::compose
