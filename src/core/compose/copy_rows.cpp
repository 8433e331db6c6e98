#include "core/compose/copy_rows.h"

#include <algorithm>

namespace vorkel::compose {

namespace {

// Rows per band: 16 pixels of 4 bytes fill one cache line of a target row.
constexpr int kBandRows = 16;

}  // namespace

TurnedRows::TurnedRows(imaging::Bitmap32& target, QPoint at, QSize size, int turn)
    : target_(target),
      at_(at),
      size_(size),
      turn_(turn),
      band_(static_cast<std::size_t>(kBandRows) * static_cast<std::size_t>(size.width())) {}

std::uint32_t* TurnedRows::row(int y) {
    return band_.data() +
           static_cast<std::size_t>(y - bandTop_) * static_cast<std::size_t>(size_.width());
}

void TurnedRows::rowDone(int y) {
    bandRows_ = y - bandTop_ + 1;
    if (bandRows_ == kBandRows) {
        flush();
    }
}

void TurnedRows::finish() {
    flush();
}

// Copy pixel (x, y) goes to (H-1-y, x) turned by 90, to (W-1-x, H-1-y) by 180 and to
// (y, W-1-x) by 270, where W x H is the copy's size.
void TurnedRows::flush() {
    const int width = size_.width();
    const int height = size_.height();
    const int n = bandRows_;
    const auto bandRow = [&](int k) {
        return band_.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(width);
    };
    switch (turn_) {
        case 90:
            for (int x = 0; x < width; ++x) {
                std::uint32_t* out = target_.row(at_.y() + x) + at_.x() + height - bandTop_ - n;
                for (int j = 0; j < n; ++j) {
                    out[j] = bandRow(n - 1 - j)[x];
                }
            }
            break;
        case 270:
            for (int x = 0; x < width; ++x) {
                std::uint32_t* out = target_.row(at_.y() + width - 1 - x) + at_.x() + bandTop_;
                for (int j = 0; j < n; ++j) {
                    out[j] = bandRow(j)[x];
                }
            }
            break;
        default:  // 180
            for (int k = 0; k < n; ++k) {
                const std::uint32_t* in = bandRow(k);
                std::reverse_copy(in, in + width,
                                  target_.row(at_.y() + height - 1 - bandTop_ - k) + at_.x());
            }
            break;
    }
    bandTop_ += n;
    bandRows_ = 0;
}

}  // namespace vorkel::compose
