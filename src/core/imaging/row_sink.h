#pragma once

#include <cstdint>
#include <utility>

#include <QSize>

#include "core/imaging/bitmap32.h"

namespace vorkel::imaging {

// Receives a decode row by row, top to bottom, so that a caller can work on the first rows
// while the decoder decodes the next ones and never holds the whole picture.
class RowSink {
  public:
    virtual ~RowSink() = default;
    // Once, before any row: the picture's own size and the decoded size. False: no decode.
    // May allocate (and throw std::bad_alloc).
    virtual bool start(QSize original, QSize decoded) = 0;
    // Memory for decoded row `y` (decoded width pixels, written whole as 0xAARRGGBB with alpha
    // 0xFF). Asked in order; the same row may be asked again when the decoder delivered fewer
    // rows than asked. May wait for room; must not throw.
    virtual std::uint32_t* rowBuffer(int y) = 0;
    // The rows above `end` are written and final. Must not throw.
    virtual void rowsReady(int end) = 0;
};

// Keeps a whole decode in a bitmap.
class BitmapRowSink : public RowSink {
  public:
    bool start(QSize, QSize decoded) override {
        // Written whole by the decode: not filled first.
        bitmap_ = Bitmap32::Uninitialized(decoded.width(), decoded.height());
        return !bitmap_.isEmpty();
    }
    std::uint32_t* rowBuffer(int y) override { return bitmap_.row(y); }
    void rowsReady(int end) override { ready_ = end; }

    // The rows above this are written.
    int ready() const { return ready_; }
    const Bitmap32& bitmap() const { return bitmap_; }
    Bitmap32 take() { return std::move(bitmap_); }

  private:
    Bitmap32 bitmap_;
    int ready_ = 0;
};

}  // namespace vorkel::imaging
