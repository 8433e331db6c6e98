#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <functional>

#include "core/imaging/bitmap32.h"

namespace vorkel::desktop::testing {

// What the X server at `display` shows: the root window with everything drawn on it.
QImage X11ScreenImage(const QString& display);

// What the Wayland compositor of `env` shows (grim); null when grim fails.
QImage WaylandScreenImage(const QProcessEnvironment& env);

// The share of `region` (of the screen and of `expected`, which has the region's size) where the
// screen shows `expected`, each channel within 2 levels.
double ShownShare(const QImage& screen, const imaging::Bitmap32& expected, QRect region);

// A share this large means the picture is shown: what differs are the desktop's own icons.
constexpr double kShownShare = 0.9;

// Reads the screen every 20 ms until `expected` shows in `region` (kShownShare) or `timeoutMs`
// passed. Returns the milliseconds since `since` when it showed, -1 when it never did; `best` gets
// the largest share seen.
qint64 WaitUntilShown(const std::function<QImage()>& grab, const imaging::Bitmap32& expected,
                      QRect region, const QElapsedTimer& since, int timeoutMs, double* best);

// A picture of `size` whose every pixel differs from its neighbours and from the pictures of
// other seeds.
imaging::Bitmap32 NoisePicture(QSize size, std::uint32_t seed);

}  // namespace vorkel::desktop::testing
