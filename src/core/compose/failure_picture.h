#pragma once

#include <QString>

#include "core/imaging/bitmap32.h"

namespace vorkel::compose {

// The text of the picture drawn instead of one that does not load.
inline const QString kFailureText = QStringLiteral("File is absent or illegal");

// Opaque white with kFailureText at (0, 0) in Arial (Liberation Sans here) at 14 points on a
// 96 dpi canvas, antialiased, opaque black. The text needs a QGuiApplication; without one the
// picture stays plain white.
void DrawFailurePicture(imaging::Bitmap32& target);

}  // namespace vorkel::compose
