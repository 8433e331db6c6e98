#pragma once

#include <cstdint>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QSize>

#include "core/imaging/bitmap32.h"

namespace vorkel::compose {

// Where the rows of a resampled copy go as they are made, top to bottom.
class CopyRows {
  public:
    virtual ~CopyRows() = default;
    // Memory for copy row `y` (the copy's width in pixels), written whole before rowDone(y).
    virtual std::uint32_t* row(int y) = 0;
    virtual void rowDone(int y) = 0;
    // After the last row.
    virtual void finish() {}
};

// Rows straight into `area` of `bitmap` (wholly inside it).
class PlainRows : public CopyRows {
  public:
    PlainRows(imaging::Bitmap32& bitmap, QRect area) : bitmap_(bitmap), area_(area) {}
    std::uint32_t* row(int y) override { return bitmap_.row(area_.top() + y) + area_.left(); }
    void rowDone(int) override {}

  private:
    imaging::Bitmap32& bitmap_;
    QRect area_;
};

// Rows of a copy of `size` turned clockwise by `turn` (90, 180 or 270) as they arrive, the turned
// copy landing with its top-left at `at` of `target` (wholly inside it): the same pixels as the
// whole copy turned by Bitmap32's turns and then copied. Rows are gathered in small bands so that
// a quarter turn writes whole cache lines of the target.
class TurnedRows : public CopyRows {
  public:
    TurnedRows(imaging::Bitmap32& target, QPoint at, QSize size, int turn);
    std::uint32_t* row(int y) override;
    void rowDone(int y) override;
    void finish() override;

  private:
    void flush();

    imaging::Bitmap32& target_;
    QPoint at_;
    QSize size_;
    int turn_;
    int bandTop_ = 0;  // copy row of the band's first row
    int bandRows_ = 0;
    std::vector<std::uint32_t> band_;
};

}  // namespace vorkel::compose
