/*
 * Turns metafile bytes into a natural size or a rendered bitmap. Parse reads the headers, and
 * FrameOf picks the natural pixel size and starting device context: from the placeable box, else
 * from the first window extent, else from a measuring playback of what the records draw. In the
 * first two cases Reframe runs a measuring pass and, when shapes spill well outside the frame,
 * maps the drawn area onto it. Play draws onto a white 32-bit bitmap. All passes of one Render
 * call share one deadline.
 */
#include "core/imaging/wmf/wmf_player.h"

#include <cmath>

#include <QImage>
#include <QPainter>

#include "core/imaging/limits.h"
#include "core/imaging/wmf/wmf_header.h"
#include "core/imaging/wmf/wmf_playback.h"

namespace vorkel::imaging::wmf {

namespace {

// Largest output side, used both for the measuring canvas and for rendered bitmaps.
constexpr int kMaxSide = 32767;
// Drawing may spill past each side of the box by 5% of its width or height before the frame is
// replaced.
constexpr double kReframeSlack = 0.05;

// A metafile's natural size in pixels and the device context its playback starts from.
struct Frame {
    QSize size;
    DcState initial;
    QTransform reframe;  // natural pixels to natural pixels; see Reframe
};

// Shapes that reach well outside the picture's own box mean the box is wrong (the writer's
// bounding box does not hold the drawing): the picture is then framed on what is drawn, so that
// nothing is cut off. Text is left out of the test: without fonts its extent is only estimated.
QTransform Reframe(const std::uint8_t* data, std::size_t size, const WmfHeader& header,
                   const Frame& frame, Deadline deadline) {
    Playback::Setup setup;
    setup.deadline = deadline;
    setup.initial = frame.initial;
    setup.outputSize = frame.size;
    setup.objectCount = header.objectCount;
    // With no painter, the playback only measures.
    Playback bounds(setup);
    bounds.play(data, size, header.firstRecord);
    const QRectF drawn = bounds.drawnShapeBounds();
    const QRectF box(QPointF(0, 0), QSizeF(frame.size));
    const double slackX = kReframeSlack * box.width();
    const double slackY = kReframeSlack * box.height();
    // With a 200-pixel-wide box the slack is 10: shapes from x -8 to 205 keep the frame, but a
    // right edge at 250 triggers reframing.
    if (drawn.isEmpty() ||
        (drawn.left() >= -slackX && drawn.top() >= -slackY &&
         drawn.right() <= box.right() + slackX && drawn.bottom() <= box.bottom() + slackY)) {
        return {};
    }
    QTransform reframe;
    // Each axis is stretched on its own. Drawn x from -50 to 250 in a 200-wide box scales by 2/3
    // after shifting by 50, so -50 maps to 0 and 250 to 200.
    reframe.scale(box.width() / drawn.width(), box.height() / drawn.height());
    reframe.translate(-drawn.left(), -drawn.top());
    return reframe;
}

// The first non-zero window extent the records set.
std::optional<QPoint> FirstWindowExtent(const std::uint8_t* data, std::size_t size,
                                        const WmfHeader& header) {
    RecordCursor cursor(data, size, header.firstRecord);
    while (const auto record = cursor.next()) {
        // Other records are skipped, and so are extents with a zero component; the walk goes on.
        if (record->function != static_cast<std::uint16_t>(Fn::SetWindowExt)) {
            continue;
        }
        const Params p(*record);
        if (p.has(2) && p.s16(0) != 0 && p.s16(1) != 0) {
            // Word 1 is x and word 0 is y. Either may be negative; the caller takes absolute
            // values.
            return QPoint(p.s16(1), p.s16(0));
        }
    }
    return std::nullopt;
}

int PixelsOf(double length) {
    // The small tolerance keeps rounding noise from adding a pixel: 10.0000001 gives 10. The
    // result is clamped to 1 through 10^9.
    return static_cast<int>(std::clamp(std::ceil(length - 1e-6), 1.0, 1e9));
}

using Kind = PictureError::Kind;

PictureResult<Frame> FrameOf(const std::uint8_t* data, std::size_t size, const WmfHeader& header,
                             Deadline deadline) {
    // Truncated records reject the file before any playback, reporting the offset of the first bad
    // record.
    if (const auto at = IncompleteRecordAt(data, size, header)) {
        return PictureError::Of(Kind::Damaged, QStringLiteral("records end without an end record"),
                                static_cast<std::int64_t>(*at));
    }
    Frame frame;
    if (header.placeable) {
        frame.size = PlaceableSize(header);
        // The window covers the placeable box, which ParseHeader has normalised.
        frame.initial.windowOrg = header.bounds.topLeft();
        frame.initial.windowExt = QPoint(header.bounds.width(), header.bounds.height());
    } else if (const auto extent = FirstWindowExtent(data, size, header)) {
        // The size drops the sign; during playback the records' own SetWindowExt sets the signed
        // extent again.
        frame.size = QSize(std::abs(extent->x()), std::abs(extent->y()));
        frame.initial.windowExt = QPoint(frame.size.width(), frame.size.height());
    } else {
        // No extent of its own: the picture is what the records draw, one unit to a pixel.
        Playback::Setup setup;
        setup.deadline = deadline;
        // The measuring canvas is as large as any output side, so geometry is cut only far away.
        setup.outputSize = QSize(kMaxSide, kMaxSide);
        setup.objectCount = header.objectCount;
        Playback bounds(setup);
        bounds.play(data, size, header.firstRecord);
        const QRectF drawn = bounds.drawnBounds();
        if (drawn.isEmpty()) {
            return PictureError::Of(Kind::Damaged,
                                    QStringLiteral("no picture size, and nothing is drawn"));
        }
        // Drawn from (-3.5, 10) at 100.2 x 50 gives size 101 x 50 and viewport origin (4, -10),
        // which moves the drawn left edge to 0.5.
        frame.size = QSize(PixelsOf(drawn.width()), PixelsOf(drawn.height()));
        frame.initial.windowExt = QPoint(1, 1);
        const auto origin = [](double v) {
            return -static_cast<int>(std::floor(std::clamp(v, -1e9, 1e9)));
        };
        frame.initial.viewportOrg = QPoint(origin(drawn.left()), origin(drawn.top()));
        // This branch returns early, so the viewport extent below and Reframe are not applied to
        // it.
        return frame;
    }
    // The viewport spans the natural pixel size, so the window maps onto the whole frame.
    frame.initial.viewportExt = QPoint(frame.size.width(), frame.size.height());
    frame.reframe = Reframe(data, size, header, frame, deadline);
    return frame;
}

// Plays the records onto a white bitmap of `outputSize`.
Bitmap32 Play(const std::uint8_t* data, std::size_t size, const WmfHeader& header,
              const Frame& frame, QSize outputSize, Deadline deadline) {
    // Every pixel starts white and opaque.
    Bitmap32 bitmap(outputSize.width(), outputSize.height(), 0xFFFFFFFFu);
    {
        // The bitmap's memory painted as opaque RGB32, which the raster operations need.
        QImage image(reinterpret_cast<uchar*>(bitmap.data()), bitmap.width(), bitmap.height(),
                     bitmap.width() * 4, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        Playback::Setup setup;
        setup.initial = frame.initial;
        // Reframing is applied first, in natural pixels, and then the scale from natural to output
        // pixels.
        setup.deviceScale =
            frame.reframe *
            QTransform::fromScale(static_cast<double>(outputSize.width()) / frame.size.width(),
                                  static_cast<double>(outputSize.height()) / frame.size.height());
        setup.outputSize = outputSize;
        setup.painter = &painter;
        setup.objectCount = header.objectCount;
        setup.deadline = deadline;
        Playback playback(setup);
        // The closing scope destroys the painter, so drawing has finished before the alpha pass
        // below touches the memory.
        playback.play(data, size, header.firstRecord);
    }
    // Raster operations may have touched the unused alpha byte.
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint32_t* row = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            // The alpha byte is forced back to opaque on every pixel.
            row[x] |= 0xFF000000u;
        }
    }
    return bitmap;
}

// The headers and the frame of a metafile, or why it does not load.
struct Parsed {
    WmfHeader header;
    Frame frame;
};

PictureResult<Parsed> Parse(const std::uint8_t* data, std::size_t size, Deadline deadline) {
    const auto header = ParseHeader(data, size);
    if (!header) {
        return PictureError::Of(Kind::Damaged, QStringLiteral("not a Windows metafile"), 0);
    }
    auto frame = FrameOf(data, size, *header, deadline);
    if (!frame) {
        return frame.failure<Parsed>();
    }
    return Parsed{*header, *frame};
}

}  // namespace

PictureResult<QSize> MeasureWmf(const std::uint8_t* data, std::size_t size) {
    // Measuring gets its own deadline, shared by the reframe pass inside Parse.
    const auto parsed = Parse(data, size, CpuDeadline::After(kMaxDecodeCpuTime));
    if (!parsed) {
        return parsed.failure<QSize>();
    }
    return parsed->frame.size;
}

PictureResult<Bitmap32> RenderWmf(const std::uint8_t* data, std::size_t size) {
    const Deadline deadline = CpuDeadline::After(kMaxDecodeCpuTime);
    const auto parsed = Parse(data, size, deadline);
    if (!parsed) {
        return parsed.failure<Bitmap32>();
    }
    QSize output = parsed->frame.size;
    const double pixels = static_cast<double>(output.width()) * output.height();
    // The shrink factor fits both the pixel budget, by area, and the side limit, keeping the
    // aspect ratio. A width of 40000 gives a factor of at most 32767 / 40000, about 0.82.
    // Truncated sides stay at least 1.
    double shrink = std::min(1.0, std::sqrt(static_cast<double>(kMaxDecodedPixels) / pixels));
    shrink = std::min({shrink, static_cast<double>(kMaxSide) / output.width(),
                       static_cast<double>(kMaxSide) / output.height()});
    if (shrink < 1.0) {
        output = QSize(std::max(1, static_cast<int>(output.width() * shrink)),
                       std::max(1, static_cast<int>(output.height() * shrink)));
    }
    return Play(data, size, parsed->header, parsed->frame, output, deadline);
}

PictureResult<Bitmap32> RenderWmfAtSize(const std::uint8_t* data, std::size_t size,
                                        QSize outputSize) {
    // A size that is empty, too large on a side, or too large in area is rejected before any
    // parsing.
    if (outputSize.isEmpty() || outputSize.width() > kMaxSide || outputSize.height() > kMaxSide ||
        static_cast<std::int64_t>(outputSize.width()) * outputSize.height() > kMaxDecodedPixels) {
        return PictureError::Of(
            Kind::TooLarge,
            QStringLiteral("%1 x %2 pixels").arg(outputSize.width()).arg(outputSize.height()));
    }
    const Deadline deadline = CpuDeadline::After(kMaxDecodeCpuTime);
    const auto parsed = Parse(data, size, deadline);
    if (!parsed) {
        return parsed.failure<Bitmap32>();
    }
    // The picture is stretched to the requested size on each axis, so its aspect ratio can change.
    return Play(data, size, parsed->header, parsed->frame, outputSize, deadline);
}

}  // namespace vorkel::imaging::wmf
