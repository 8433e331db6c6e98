#pragma once

#include <cstdint>
#include <vector>

#include <QImage>
#include <QRect>

#include "core/imaging/pixel_allocator.h"

namespace vorkel::imaging {

// A 32-bit picture: pixels 0xAARRGGBB in native byte order, rows top-down, no padding.
class Bitmap32 {
  public:
    Bitmap32() = default;
    // A width x height bitmap filled with `color`. Negative or zero sizes give an empty bitmap.
    Bitmap32(int width, int height, std::uint32_t color = 0xFF000000u);
    // A width x height bitmap whose pixels are not set: for a caller that writes every pixel, so
    // that a large bitmap is not filled once for nothing.
    static Bitmap32 Uninitialized(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }

    std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride(); }
    const std::uint32_t* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * stride();
    }
    std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, std::uint32_t color) { row(y)[x] = color; }
    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }

    // Sets every pixel to `color`.
    void fill(std::uint32_t color);
    // Fills `rect`, clipped to the bitmap.
    void fillRect(QRect rect, std::uint32_t color);
    // Copies `sourceRect` of `source` so that its top-left lands at `target`; clipped on both
    // sides.
    void copyFrom(const Bitmap32& source, QRect sourceRect, QPoint target);

    // Turns in place: clockwise by 90 degrees, by 180, or counter-clockwise by 90 (= 270
    // clockwise).
    void rotate90Clockwise();
    void rotate180();
    void rotate270Clockwise();
    // Mirrors in place: left-right (columns reversed) and top-bottom (rows reversed).
    void flipHorizontal();
    void flipVertical();

    // A QImage (Format_ARGB32) over this bitmap's memory, without a copy. Valid while the bitmap
    // is alive and not resized.
    QImage wrapAsImage();
    // A deep copy as a QImage (Format_ARGB32).
    QImage toImage() const;
    // A bitmap from any QImage (converted to ARGB32).
    static Bitmap32 fromImage(const QImage& image);

    friend bool operator==(const Bitmap32&, const Bitmap32&) = default;

  private:
    std::size_t stride() const { return static_cast<std::size_t>(width_); }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> pixels_;
};

}  // namespace vorkel::imaging
