/*
 * Reads the screen back as an image, from an X server through GetImage or from a Wayland session
 * through grim, and measures how much of a region matches an expected picture. WaitUntilShown
 * polls a grab function until that share reaches kShownShare, timing from a start the caller
 * gives, and NoisePicture makes the repeatable pictures that are compared.
 */
#include "screen_readback.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace vorkel::desktop::testing {

namespace {

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// Compares the low three bytes one by one, allowing 2 either way and ignoring the top byte:
// 0x00102030 and 0xFF112232 differ by 1, 2 and 2, so they are near.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 0xFFu) - int((b >> shift) & 0xFFu);
        if (d > 2 || d < -2) {
            return false;
        }
    }
    return true;
}

}  // namespace

QImage X11ScreenImage(const QString& display) {
    std::unique_ptr<xcb_connection_t, Disconnect> conn(
        xcb_connect(QFile::encodeName(display).constData(), nullptr));
    if (xcb_connection_has_error(conn.get())) {
        return {};
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn.get())).data;
    // Only 24-bit roots are read; the length check below then expects 4 bytes per pixel with no
    // row padding, e.g. 520 by 240 gives 499200 bytes.
    if (screen->root_depth != 24) {
        return {};
    }
    const int w = screen->width_in_pixels;
    const int h = screen->height_in_pixels;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(conn.get(),
                            xcb_get_image(conn.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                          std::uint16_t(w), std::uint16_t(h), ~0u),
                            nullptr),
        &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) != w * h * 4) {
        return {};
    }
    QImage image(w, h, QImage::Format_RGB32);
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    for (int y = 0; y < h; ++y) {
        std::memcpy(image.scanLine(y), data + std::size_t(y) * std::size_t(w) * 4,
                    std::size_t(w) * 4);
    }
    return image;
}

QImage WaylandScreenImage(const QProcessEnvironment& env) {
    // The folder and grim's file are removed when this function returns, after the image is
    // loaded.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("screen.png"));
    QProcess grim;
    grim.setProcessEnvironment(env);
    grim.start(QStringLiteral("grim"), {file});
    if (!grim.waitForFinished(10000) || grim.exitCode() != 0) {
        grim.kill();
        grim.waitForFinished(1000);
        return {};
    }
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

double ShownShare(const QImage& screen, const imaging::Bitmap32& expected, QRect region) {
    if (screen.isNull() || !screen.rect().contains(region) || expected.width() != region.width() ||
        expected.height() != region.height() || region.isEmpty()) {
        return 0.0;
    }
    // ARGB32 has the same 32-bit layout as RGB32, so only other formats are converted.
    const QImage rgb =
        screen.format() == QImage::Format_RGB32 || screen.format() == QImage::Format_ARGB32
            ? screen
            : screen.convertToFormat(QImage::Format_RGB32);
    qint64 shown = 0;
    for (int y = 0; y < region.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(region.y() + y));
        for (int x = 0; x < region.width(); ++x) {
            // The expected picture is indexed from the region's corner: its pixel (0,0) is
            // compared with the screen's (region.x(), region.y()).
            shown += Near(row[region.x() + x], expected.pixel(x, y)) ? 1 : 0;
        }
    }
    // E.g. 76000 near pixels in a 320 by 240 region give 76000 / 76800, about 0.99.
    return double(shown) / double(qint64(region.width()) * region.height());
}

qint64 WaitUntilShown(const std::function<QImage()>& grab, const imaging::Bitmap32& expected,
                      QRect region, const QElapsedTimer& since, int timeoutMs, double* best) {
    *best = 0.0;
    QElapsedTimer waiting;
    waiting.start();
    for (;;) {
        const double share = ShownShare(grab(), expected, region);
        *best = std::max(*best, share);
        // The time returned runs from `since`, not from this wait's start, so it covers the whole
        // change; `best` keeps the highest share seen for the caller's report, and one grab is
        // made even with a zero timeout.
        if (share >= kShownShare) {
            return since.elapsed();
        }
        if (waiting.elapsed() > timeoutMs) {
            return -1;
        }
        QThread::msleep(20);
    }
}

imaging::Bitmap32 NoisePicture(QSize size, std::uint32_t seed) {
    imaging::Bitmap32 picture(size.width(), size.height());
    // The +1 starts seed 0 from 1 rather than 0, where xorshift would stay at zero; equal seeds
    // give equal pictures.
    std::uint32_t state = seed * 2654435761u + 1u;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            picture.setPixel(x, y, 0xFF000000u | (state & 0xFFFFFFu));
        }
    }
    return picture;
}

}  // namespace vorkel::desktop::testing
