#include "core/imaging/bitmap32.h"

#include <algorithm>
#include <cstring>

namespace vorkel::imaging {

Bitmap32::Bitmap32(int width, int height, std::uint32_t color) {
    if (width <= 0 || height <= 0) {
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), color);
}

Bitmap32 Bitmap32::Uninitialized(int width, int height) {
    Bitmap32 bitmap;
    if (width <= 0 || height <= 0) {
        return bitmap;
    }
    bitmap.width_ = width;
    bitmap.height_ = height;
    bitmap.pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return bitmap;
}

void Bitmap32::fill(std::uint32_t color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
}

void Bitmap32::fillRect(QRect rect, std::uint32_t color) {
    const QRect clipped = rect.intersected(QRect(0, 0, width_, height_));
    if (clipped.isEmpty()) {
        return;
    }
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        std::fill_n(row(y) + clipped.left(), clipped.width(), color);
    }
}

void Bitmap32::copyFrom(const Bitmap32& source, QRect sourceRect, QPoint target) {
    QRect src = sourceRect.intersected(QRect(0, 0, source.width(), source.height()));
    if (src.isEmpty()) {
        return;
    }
    // Where the clipped source lands, then clip that against this bitmap.
    QRect dst(target + (src.topLeft() - sourceRect.topLeft()), src.size());
    const QRect dstClipped = dst.intersected(QRect(0, 0, width_, height_));
    if (dstClipped.isEmpty()) {
        return;
    }
    src.translate(dstClipped.topLeft() - dst.topLeft());
    src.setSize(dstClipped.size());
    const auto rowBytes = static_cast<std::size_t>(dstClipped.width()) * sizeof(std::uint32_t);
    for (int y = 0; y < dstClipped.height(); ++y) {
        std::memmove(row(dstClipped.top() + y) + dstClipped.left(),
                     source.row(src.top() + y) + src.left(), rowBytes);
    }
}

void Bitmap32::rotate90Clockwise() {
    if (isEmpty()) {
        return;
    }
    decltype(pixels_) turned(pixels_.size());
    const int newWidth = height_;
    // Source pixel (x, y) goes to (height-1-y, x). Walk in tiles to stay in cache.
    constexpr int kTile = 64;
    for (int y0 = 0; y0 < height_; y0 += kTile) {
        const int y1 = std::min(y0 + kTile, height_);
        for (int x0 = 0; x0 < width_; x0 += kTile) {
            const int x1 = std::min(x0 + kTile, width_);
            for (int y = y0; y < y1; ++y) {
                const std::uint32_t* src = row(y);
                const auto newX = static_cast<std::size_t>(height_ - 1 - y);
                for (int x = x0; x < x1; ++x) {
                    turned[static_cast<std::size_t>(x) * static_cast<std::size_t>(newWidth) +
                           newX] = src[x];
                }
            }
        }
    }
    pixels_.swap(turned);
    std::swap(width_, height_);
}

void Bitmap32::rotate180() {
    std::reverse(pixels_.begin(), pixels_.end());
}

void Bitmap32::rotate270Clockwise() {
    rotate90Clockwise();
    rotate180();
}

void Bitmap32::flipHorizontal() {
    for (int y = 0; y < height_; ++y) {
        std::reverse(row(y), row(y) + width_);
    }
}

void Bitmap32::flipVertical() {
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(row(top), row(top) + width_, row(bottom));
    }
}

QImage Bitmap32::wrapAsImage() {
    if (isEmpty()) {
        return {};
    }
    return QImage(reinterpret_cast<uchar*>(pixels_.data()), width_, height_,
                  static_cast<qsizetype>(stride() * sizeof(std::uint32_t)), QImage::Format_ARGB32);
}

QImage Bitmap32::toImage() const {
    if (isEmpty()) {
        return {};
    }
    QImage image(width_, height_, QImage::Format_ARGB32);
    for (int y = 0; y < height_; ++y) {
        std::memcpy(image.scanLine(y), row(y), stride() * sizeof(std::uint32_t));
    }
    return image;
}

Bitmap32 Bitmap32::fromImage(const QImage& image) {
    if (image.isNull()) {
        return {};
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Bitmap32 bitmap(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        std::memcpy(bitmap.row(y), argb.constScanLine(y), bitmap.stride() * sizeof(std::uint32_t));
    }
    return bitmap;
}

}  // namespace vorkel::imaging
