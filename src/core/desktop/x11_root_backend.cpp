/*
 * Sets the plain X11 root background over raw XCB. RootLayout reads the root window's pixel
 * format, EncodeRows and Channel translate the picture into it, and SetX11RootWallpaper uploads
 * the bytes into a pixmap in chunks that fit the request limit. It then publishes that pixmap
 * under a server grab and keeps it alive after disconnecting. Each helper that takes a reply or
 * error pointer frees it once it is done with it.
 */
#include "core/desktop/x11_root_backend.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <QFile>

namespace vorkel::desktop {

namespace {

// Closes the display connection on every return path of SetX11RootWallpaper. xcb_connect returns a
// connection object even when it fails, so this deleter also runs after a failed connect.
struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// XCB replies are allocated with malloc, so they are released with std::free.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
    // A null reply gives a null pointer, and the deleter is then never called.
    return ReplyPtr<Reply>(reply, &std::free);
}

// How the root window's pixels are laid out in memory.
struct PixelLayout {
    std::uint8_t depth = 0;
    int bitsPerPixel = 0;
    int scanlinePad = 0;
    bool msbFirst = false;
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

// The result is set only when the root visual is TrueColor or DirectColor and its format is 16 or
// 32 bits per pixel. Palette visuals and packed 24-bit formats return nullopt.
std::optional<PixelLayout> RootLayout(const xcb_setup_t* setup, const xcb_screen_t* screen) {
    PixelLayout layout;
    layout.depth = screen->root_depth;
    layout.msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        // When several pixmap formats list the root depth, the last one wins.
        if (f.data->depth == layout.depth) {
            layout.bitsPerPixel = f.data->bits_per_pixel;
            layout.scanlinePad = f.data->scanline_pad;
        }
    }
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual &&
                (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                 v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR)) {
                layout.redMask = v.data->red_mask;
                layout.greenMask = v.data->green_mask;
                layout.blueMask = v.data->blue_mask;
            }
        }
    }
    // A nonzero scanline pad is required because SetX11RootWallpaper divides by it when rounding
    // rows. Nonzero masks are required because Channel cannot shift by a zero mask's trailing-zero
    // count.
    const bool supported = (layout.bitsPerPixel == 32 || layout.bitsPerPixel == 16) &&
                           layout.redMask && layout.greenMask && layout.blueMask &&
                           layout.scanlinePad % 8 == 0 && layout.scanlinePad > 0;
    return supported ? std::optional(layout) : std::nullopt;
}

// An 8-bit channel placed into `mask`.
std::uint32_t Channel(std::uint32_t value8, std::uint32_t mask) {
    // Precondition: `mask` is nonzero, which RootLayout guarantees.
    const int bits = std::popcount(mask);
    const int shift = std::countr_zero(mask);
    // Example: RGB565 red mask 0xF800 has 5 bits at shift 11, so 0xFF becomes 0x1F and then
    // 0xF800. A 10-bit mask 0x3FF00000 turns 0xFF into 0x3FC, shifted by 20.
    const std::uint32_t scaled = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
    return (scaled << shift) & mask;
}

// `image` (Format_RGB32, the screen's size) in the root window's pixel layout.
std::vector<std::uint8_t> EncodeRows(const QImage& image, const PixelLayout& layout,
                                     std::size_t rowBytes) {
    // This is 2 or 4 bytes, since RootLayout lets only 16 and 32 bits per pixel through.
    const std::size_t bytesPerPixel = static_cast<std::size_t>(layout.bitsPerPixel / 8);
    // The vector starts zero-filled, so the padding bytes after each row's last pixel are sent as
    // zeros.
    std::vector<std::uint8_t> out(rowBytes * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        // The image must already be Format_RGB32, because each row is read as QRgb values.
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* dst = out.data() + rowBytes * static_cast<std::size_t>(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = src[x];
            const std::uint32_t p =
                Channel(static_cast<std::uint32_t>(qRed(c)), layout.redMask) |
                Channel(static_cast<std::uint32_t>(qGreen(c)), layout.greenMask) |
                Channel(static_cast<std::uint32_t>(qBlue(c)), layout.blueMask);
            for (std::size_t b = 0; b < bytesPerPixel; ++b) {
                // The bytes follow the server's image byte order. Example: p=0x00112233 in 4 bytes
                // goes out as 33 22 11 00 least-significant first, or 00 11 22 33 most-significant
                // first.
                const std::size_t shift = 8 * (layout.msbFirst ? bytesPerPixel - 1 - b : b);
                *dst++ = static_cast<std::uint8_t>((p >> shift) & 0xFF);
            }
        }
    }
    return out;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    // only_if_exists is 0, so the server creates the atom when it does not exist yet.
    const auto reply = Owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    // A failed round trip gives XCB_ATOM_NONE, which SetX11RootWallpaper treats as failure.
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<xcb_pixmap_t> PixmapProperty(xcb_connection_t* c, xcb_window_t root,
                                           xcb_atom_t atom) {
    const auto reply = Owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom, XCB_ATOM_PIXMAP, 0, 1), nullptr));
    // Anything other than exactly one 32-bit PIXMAP item counts as no pixmap. The value length is
    // in bytes, so one item is 4.
    if (!reply || reply->type != XCB_ATOM_PIXMAP || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4) {
        return std::nullopt;
    }
    return *static_cast<const xcb_pixmap_t*>(xcb_get_property_value(reply.get()));
}

// Takes ownership of `error` and frees it, so the caller must not touch it afterwards.
QString XError(const char* what, xcb_generic_error_t* error) {
    const QString text = QStringLiteral("The X server refused to %1 (X error %2)")
                             .arg(QLatin1String(what))
                             .arg(error->error_code);
    std::free(error);
    return text;
}

// Waits for every request in `cookies`; returns the first error.
QString FirstError(xcb_connection_t* c, const std::vector<xcb_void_cookie_t>& cookies,
                   const char* what) {
    QString first;
    // Every cookie is checked, even after an error, so each request's error is collected and
    // freed. Only the first error's text is returned, and an empty string means none failed.
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            const QString text = XError(what, error);
            if (first.isEmpty()) {
                first = text;
            }
        }
    }
    return first;
}

}  // namespace

WallpaperResult SetX11RootWallpaper(const QString& displayName, const QImage& image) {
    // A null image fails before any connection is opened.
    if (image.isNull()) {
        return WallpaperResult::Failed(QStringLiteral("No picture to show"));
    }
    // The display name is passed in the local 8-bit file-name encoding. An empty name becomes
    // nullptr, which makes xcb use $DISPLAY.
    const QByteArray display = QFile::encodeName(displayName);
    int screenNumber = 0;
    // xcb_connect stores the screen number named in the display string, for example 1 for ":0.1".
    Connection conn(xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber));
    xcb_connection_t* c = conn.get();
    if (xcb_connection_has_error(c)) {
        return WallpaperResult::Failed(
            QStringLiteral("Cannot open the X display %1")
                .arg(displayName.isEmpty() ? qEnvironmentVariable("DISPLAY") : displayName));
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i) {
        xcb_screen_next(&screens);
    }
    // If the display has fewer screens than that number, the call fails instead of drawing on the
    // wrong screen.
    if (!screens.rem) {
        return WallpaperResult::Failed(
            QStringLiteral("The X display has no screen %1").arg(screenNumber));
    }
    const xcb_screen_t* screen = screens.data;
    const auto layout = RootLayout(setup, screen);
    if (!layout) {
        // An unusable pixel format is reported as Unsupported rather than Failed, since retrying
        // cannot help.
        return WallpaperResult::Unsupported(
            QStringLiteral("The root window's pixel format (depth %1) is not supported")
                .arg(screen->root_depth));
    }
    const std::uint16_t width = screen->width_in_pixels;
    const std::uint16_t height = screen->height_in_pixels;
    // A picture of a different size is stretched to the screen without keeping its aspect ratio.
    QImage pixels =
        image.size() == QSize(width, height)
            ? image
            : image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // EncodeRows reads QRgb, so the picture is converted to Format_RGB32 in every case.
    pixels.convertTo(QImage::Format_RGB32);

    const std::size_t padBytes = static_cast<std::size_t>(layout->scanlinePad / 8);
    // Each row is rounded up to the scanline pad. Example: 1365 pixels at 2 bytes with a 32-bit
    // pad make 2730 bytes, rounded to 2732.
    const std::size_t rowBytes =
        (std::size_t{width} * static_cast<std::size_t>(layout->bitsPerPixel / 8) + padBytes - 1) /
        padBytes * padBytes;
    const std::vector<std::uint8_t> data = EncodeRows(pixels, *layout, rowBytes);
    // A put-image request carries a 24-byte header; the length limit counts 4-byte units.
    const std::size_t maxRequestBytes = std::size_t{xcb_get_maximum_request_length(c)} * 4;
    // Example: a limit of 65535 units is 262140 bytes; minus 24 that leaves room for 34 rows of
    // 7680 bytes (1920 pixels × 4).
    const std::size_t rowsPerRequest = maxRequestBytes > 24 ? (maxRequestBytes - 24) / rowBytes : 0;
    if (rowsPerRequest == 0) {
        return WallpaperResult::Failed(QStringLiteral("The screen is too wide for one X request"));
    }

    const xcb_window_t root = screen->root;
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    // These are checked requests, so FirstError can wait for each one and report it.
    std::vector<xcb_void_cookie_t> drawing{
        xcb_create_pixmap_checked(c, layout->depth, pixmap, root, width, height),
        xcb_create_gc_checked(c, gc, pixmap, 0, nullptr)};
    for (std::size_t top = 0; top < height; top += rowsPerRequest) {
        // The last chunk takes only the rows that remain. `rows` never exceeds `height`, so the
        // 16-bit cast holds.
        const std::size_t rows = std::min(rowsPerRequest, height - top);
        drawing.push_back(xcb_put_image_checked(
            c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width, static_cast<std::uint16_t>(rows), 0,
            static_cast<std::int16_t>(top), 0, layout->depth,
            static_cast<std::uint32_t>(rows * rowBytes), data.data() + top * rowBytes));
    }
    // The graphics context is freed along with the drawing requests, on success and on error
    // alike.
    drawing.push_back(xcb_free_gc_checked(c, gc));
    if (const QString error = FirstError(c, drawing, "draw the wallpaper"); !error.isEmpty()) {
        // Close-down mode is still the default here, so nothing drawn so far stays on the server.
        return WallpaperResult::Failed(error);  // closing the connection frees the pixmap
    }

    const xcb_atom_t rootPmap = Atom(c, "_XROOTPMAP_ID");
    const xcb_atom_t esetrootPmap = Atom(c, "ESETROOT_PMAP_ID");
    if (rootPmap == XCB_ATOM_NONE || esetrootPmap == XCB_ATOM_NONE) {
        return WallpaperResult::Failed(
            QStringLiteral("The X server refused to name the root pixmap"));
    }
    // The grab keeps other clients out between reading the old properties and setting the new
    // ones, so no other root setter can slip in between.
    xcb_grab_server(c);
    // The previous setter's pixmap stays alive only through its retained client; when both
    // properties still name it, nobody else has taken over, and it is ours to release.
    const auto oldRoot = PixmapProperty(c, root, rootPmap);
    const auto oldEsetroot = PixmapProperty(c, root, esetrootPmap);
    std::vector<xcb_void_cookie_t> setting;
    // xcb_kill_client with a resource ID ends the client that created it, which frees a pixmap
    // kept by RetainPermanent.
    if (oldRoot && oldEsetroot && *oldRoot == *oldEsetroot) {
        // An already vanished owner gives an error that changes nothing: not checked.
        xcb_kill_client(c, *oldRoot);
    }
    // Both properties are replaced with the one new pixmap ID, so the next root setter finds them
    // equal and can release this pixmap the same way.
    setting.push_back(xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, root, rootPmap,
                                                  XCB_ATOM_PIXMAP, 32, 1, &pixmap));
    setting.push_back(xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, root, esetrootPmap,
                                                  XCB_ATOM_PIXMAP, 32, 1, &pixmap));
    const std::uint32_t background[] = {pixmap};
    setting.push_back(
        xcb_change_window_attributes_checked(c, root, XCB_CW_BACK_PIXMAP, background));
    // A width and height of 0 clear up to the window's edges, so the whole root window is redrawn
    // with the new background.
    setting.push_back(xcb_clear_area_checked(c, 0, root, 0, 0, 0, 0));
    // This is what keeps the pixmap after `conn` disconnects when the function returns.
    setting.push_back(xcb_set_close_down_mode_checked(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT));
    xcb_ungrab_server(c);
    if (const QString error = FirstError(c, setting, "set the root window's background");
        !error.isEmpty()) {
        // Undoes RetainPermanent before disconnecting. The flush makes sure the request reaches
        // the server before the connection closes.
        xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_DESTROY_ALL);  // keep nothing behind
        xcb_flush(c);
        return WallpaperResult::Failed(error);
    }
    return WallpaperResult::AppliedNotPersistent();
}

}  // namespace vorkel::desktop
