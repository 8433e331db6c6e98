#include "core/compose/draw_arrangement.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vorkel::compose {

namespace {

using imaging::Bitmap32;

void DrawCopy(Bitmap32& target, const Bitmap32& copy, QPoint at) {
    target.copyFrom(copy, QRect(0, 0, copy.width(), copy.height()), at);
}

Bitmap32 Mirrored(const Bitmap32& copy, bool leftRight) {
    Bitmap32 mirrored = copy;
    if (leftRight) {
        mirrored.flipHorizontal();
    } else {
        mirrored.flipVertical();
    }
    return mirrored;
}

int PositiveModulo(int v, int m) {
    const int r = v % m;
    return r < 0 ? r + m : r;
}

// Plain copies on the grid through `origin`, covering the whole target. Every copy of a tiling
// grid sits on this one lattice, so the grid equals a periodic fill: one band of rows is built
// segment by segment and later rows repeat the row one copy height above.
void TileFromOrigin(Bitmap32& target, const Bitmap32& copy, QPoint origin) {
    const int width = target.width();
    const int copyWidth = copy.width();
    const int phaseX = PositiveModulo(-origin.x(), copyWidth);
    const int bandRows = std::min(copy.height(), target.height());
    for (int y = 0; y < bandRows; ++y) {
        const std::uint32_t* in = copy.row(PositiveModulo(y - origin.y(), copy.height()));
        std::uint32_t* out = target.row(y);
        int x = 0;
        int sourceX = phaseX;
        while (x < width) {
            const int run = std::min(copyWidth - sourceX, width - x);
            std::memcpy(out + x, in + sourceX, static_cast<std::size_t>(run) * sizeof *out);
            x += run;
            sourceX = 0;
        }
    }
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    for (int y = bandRows; y < target.height(); ++y) {
        std::memcpy(target.row(y), target.row(y - copy.height()), rowBytes);
    }
}

// Mode 2: the central copy, then one mirroring and pairs of mirrored copies outward until the
// band on the left (or top) is covered.
void StretchTileFromCenter(Bitmap32& target, const Bitmap32& copy, QPoint offset) {
    DrawCopy(target, copy, offset);
    const bool sideBands = offset.x() > 0;
    const Bitmap32 mirrored = Mirrored(copy, sideBands);
    const QPoint step = sideBands ? QPoint(copy.width(), 0) : QPoint(0, copy.height());
    for (int k = 1;; ++k) {
        const QPoint before = offset - step * k;
        DrawCopy(target, mirrored, before);
        DrawCopy(target, mirrored, offset + step * k);
        if ((sideBands ? before.x() : before.y()) < 0) {
            break;
        }
    }
}

// Mode 3: copies from the left (or top) edge, alternately plain and mirrored.
void StretchTileFromBorder(Bitmap32& target, const Bitmap32& copy, QPoint offset) {
    const bool across = offset.x() > 0;
    const Bitmap32 mirrored = Mirrored(copy, across);
    bool plain = true;
    if (across) {
        for (int x = 0; x < target.width(); x += copy.width(), plain = !plain) {
            DrawCopy(target, plain ? copy : mirrored, QPoint(x, offset.y()));
        }
    } else {
        for (int y = 0; y < target.height(); y += copy.height(), plain = !plain) {
            DrawCopy(target, plain ? copy : mirrored, QPoint(offset.x(), y));
        }
    }
}

}  // namespace

void DrawArrangement(Bitmap32& target, const Bitmap32& copy, const Placement& placement) {
    if (target.isEmpty() || copy.isEmpty()) {
        return;
    }
    switch (placement.mode) {
        case Arrangement::Stretch:
        case Arrangement::NoStretch:
            DrawCopy(target, copy, placement.offset);
            return;
        case Arrangement::StretchTileFromCenter:
            StretchTileFromCenter(target, copy, placement.offset);
            return;
        case Arrangement::StretchTileFromBorder:
            StretchTileFromBorder(target, copy, placement.offset);
            return;
        case Arrangement::TileFromCenter:
            TileFromOrigin(target, copy, placement.offset);
            return;
        case Arrangement::TileFromBorder:
            TileFromOrigin(target, copy, QPoint(0, 0));
            return;
        case Arrangement::Auto:  // never a placement's mode
            return;
    }
}

}  // namespace vorkel::compose
