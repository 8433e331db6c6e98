#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QImage>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include "core/imaging/cpu_deadline.h"
#include "core/imaging/limits.h"
#include "core/imaging/wmf/wmf_dc.h"
#include "core/imaging/wmf/wmf_header.h"

class QPainter;

namespace vorkel::imaging::wmf {

// Playback stops after this many records or at its deadline, whichever comes first. Measuring
// or rendering one file, every pass over its records shares one deadline, kMaxDecodeCpuTime of
// the thread's processor time ahead.
constexpr std::size_t kMaxRecords = 2'000'000;
using Deadline = CpuDeadline;

// Plays the records of a metafile. With a painter it draws them; without one it only collects
// the extent, in output pixels, of what it would draw (used to size a metafile that sets no
// window extent). Records it does not draw are skipped by their size.
class Playback {
  public:
    struct Setup {
        DcState initial;
        QTransform deviceScale;  // natural pixels to output pixels
        QSize outputSize;        // output pixels; bounds what text and pens may grow to
        QPainter* painter = nullptr;
        std::uint16_t objectCount = 0;
        Deadline deadline = CpuDeadline::After(kMaxDecodeCpuTime);
    };

    explicit Playback(Setup setup);

    // Plays from `firstRecord` until META_EOF, a record that runs past the end, or a limit.
    void play(const std::uint8_t* data, std::size_t size, std::size_t firstRecord);

    // What was (or would have been) drawn, in output pixels; text only estimated when there is
    // no painter.
    QRectF drawnBounds() const { return drawn_; }
    // The same without text.
    QRectF drawnShapeBounds() const { return drawnShapes_; }
    // True when playback ended at a limit rather than at the end of the records.
    bool stoppedAtLimit() const { return stoppedAtLimit_; }

  private:
    void dispatch(const Record& record);

    // Device context and object records (wmf_playback.cpp).
    void setExtent(QPoint* extent, const Params& p);
    void scaleExtent(QPoint* extent, const Params& p);
    void saveDc();
    void restoreDc(int which);
    void createObject(GdiObject object) { objects_.add(std::move(object)); }
    void selectObject(std::uint32_t index);
    QTransform transform() const { return LogicalToDevice(dc_, deviceScale_); }
    const Palette* palette() const { return dc_.palette ? &*dc_.palette : nullptr; }
    QColor color(ColorRef ref) const { return ToColor(ref, palette()); }

    // Lines and shapes (wmf_shapes.cpp).
    void lineTo(const Params& p);
    void polyline(const Params& p);
    void polygon(const Params& p);
    void polyPolygon(const Params& p);
    void rectangle(const Params& p);
    void roundRect(const Params& p);
    void ellipse(const Params& p);
    enum class ArcKind { Arc, Pie, Chord };
    void arc(const Params& p, ArcKind kind);
    void setPixel(const Params& p);
    // Fills with the selected brush and outlines with the selected pen, under ROP2 and the clip.
    void drawShape(const QPainterPath& logicalPath, bool fill, bool stroke);
    // Fills a path in output pixels with `brush` (no outline) in composition mode `mode`.
    void fillDevice(const QPainterPath& devicePath, const QBrush& brush, int mode);
    QPen devicePen() const;
    QBrush deviceBrush(const LogBrush& brush) const;
    // Applies the clip and, unless told not to, the ROP2 mode; false when nothing may be drawn.
    bool preparePainter(bool useRop2 = true);
    void noteDrawn(const QRectF& deviceRect, bool isText = false);
    // Output pixels plus a wide margin: geometry beyond it is cut before it reaches QPainter,
    // whose fixed-point rasteriser cannot take coordinates of any size.
    QRectF safeBox() const;

    // Text (wmf_text_out.cpp).
    void textOut(const Params& p);
    void extTextOut(const Params& p);
    void drawText(QPoint anchor, const QByteArray& bytes, const std::vector<int>& dx, int options,
                  const QRectF* logicalRect);

    // Bitmaps and block transfers (wmf_bitmaps.cpp).
    void stretchDib(const Params& p);
    void dibStretchBlt(const Params& p, bool hasBitmap);
    void dibBitBlt(const Params& p, bool hasBitmap);
    void setDibToDev(const Params& p);
    void patBlt(const Params& p);
    void blitWithoutSource(const QRectF& logicalRect, std::uint32_t rop);
    void drawDib(const std::uint8_t* dib, std::size_t bytes, int usage, const QRectF& logicalDest,
                 QRect source, std::uint32_t rop);

    // Clipping and regions (wmf_clipping.cpp).
    void intersectClipRect(const Params& p);
    void excludeClipRect(const Params& p);
    void offsetClip(const Params& p);
    void selectClipRegion(std::uint32_t index);
    void regionRecord(const Record& record, const Params& p);
    QRegion toDevice(const QRegion& logical) const;
    QRectF deviceRect(const QRectF& logical) const;
    const Region* regionAt(std::uint32_t index) const;

    DcState dc_;
    std::vector<DcState> saved_;
    std::size_t droppedSaves_ = 0;
    ObjectTable objects_;
    QTransform deviceScale_;
    QSize outputSize_;
    QPainter* painter_;
    Deadline deadline_;
    bool clipDirty_ = true;
    QRectF drawn_;
    QRectF drawnShapes_;
    bool stoppedAtLimit_ = false;
};

// Logical rectangle from the four words at `word` as records store them: bottom, right, top, left.
QRectF RectFromParams(const Params& p, std::size_t word);

}  // namespace vorkel::imaging::wmf
