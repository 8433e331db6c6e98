#pragma once

#include <QRect>
#include <QSize>

#include "core/compose/filters.h"
#include "core/imaging/bitmap32.h"

namespace vorkel::compose {

// Resamples `source` to `size` with `filter`, all four channels alike: two separable passes
// (across, then down) over weights computed once per axis. A copy at the source's own size is a
// plain copy. The rows of the result are shared among `threads` threads (0: one per core); the
// result does not depend on the number of threads. An empty source or size gives an empty bitmap.
imaging::Bitmap32 Resample(const imaging::Bitmap32& source, QSize size, Filter filter,
                           int threads = 0);

// Only the part `window` (in the coordinates of the resampled picture, clipped to `size`) of
// Resample(source, size, ...): the same pixels without making the rest.
imaging::Bitmap32 ResampleWindow(const imaging::Bitmap32& source, QSize size, QRect window,
                                 Filter filter, int threads = 0);

// Resample(source, size, ...) drawn into `target` with its top-left at `at`, clipped to the
// target; only the visible part is computed.
void ResampleInto(const imaging::Bitmap32& source, QSize size, imaging::Bitmap32& target, QPoint at,
                  Filter filter, int threads = 0);

}  // namespace vorkel::compose
