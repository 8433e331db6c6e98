#pragma once

#include "core/compose/placement.h"
#include "core/imaging/bitmap32.h"

namespace vorkel::compose {

// Draws the copies of `placement` on `target`, opaque and clipped. `copy` is the picture already
// at the copy size; mirrored copies are made from it once and copied like the plain ones.
void DrawArrangement(imaging::Bitmap32& target, const imaging::Bitmap32& copy,
                     const Placement& placement);

}  // namespace vorkel::compose
