// The root window of a private Xvfb, read back pixel for pixel.
#include "core/desktop/x11_root_backend.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/desktop/data_folder.h"
#include "core/desktop/wallpaper_setter.h"
#include "support/xvfb_server.h"

namespace vorkel::desktop {
namespace {

// A small 40×24 screen that every picture and every read-back in these tests is sized to.
constexpr QSize kScreen(40, 24);

// Deleter so the fixture's connection is closed with xcb_disconnect.
struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// A picture of the screen's size whose every pixel differs from its neighbours.
imaging::Bitmap32 Pattern(std::uint32_t seed) {
    imaging::Bitmap32 b(kScreen.width(), kScreen.height());
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            // Each pixel is (37x + 101y) times the seed, masked to 24 bits with opaque alpha; for
            // example, seed 3 at (1,0) gives 111. The test checks that different seeds give
            // different pictures.
            const auto v = static_cast<std::uint32_t>(x * 37 + y * 101) * seed;
            b.setPixel(x, y, 0xFF000000u | (v & 0xFFFFFFu));
        }
    }
    return b;
}

class X11RootTest : public ::testing::Test {
  protected:
    // Skips rather than fails when Xvfb cannot be started.
    void SetUp() override {
        QString why;
        if (!xvfb_.start(kScreen, &why)) {
            GTEST_SKIP() << why.toStdString();
        }
        // The test's own connection, used to read the root back; the setter connects separately.
        conn_.reset(xcb_connect(QFile::encodeName(xvfb_.display()).constData(), nullptr));
        ASSERT_FALSE(xcb_connection_has_error(conn_.get()));
        // The root of the first screen, the only one Xvfb is started with.
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_.get())).data->root;
        target_.kind = DesktopKind::X11;
        target_.x11Display = xvfb_.display();
        dataFolder_ = DataFolderPathFor(dir_.path());
    }

    // The root window's pixels as 0xFFRRGGBB (Xvfb's depth 24 keeps 32 bits per pixel).
    imaging::Bitmap32 rootPixels() const {
        xcb_connection_t* c = conn_.get();
        // Reads the whole root in Z format with every plane (~0u); the reply is allocated by XCB
        // and released with std::free.
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(
                c,
                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, 0, 0,
                              std::uint16_t(kScreen.width()), std::uint16_t(kScreen.height()), ~0u),
                nullptr),
            &std::free);
        imaging::Bitmap32 out(kScreen.width(), kScreen.height());
        // Anything other than exactly 4 bytes per pixel (40 × 24 × 4 = 3840) returns an empty
        // bitmap, which then differs from any expected picture.
        if (!reply ||
            xcb_get_image_data_length(reply.get()) != kScreen.width() * kScreen.height() * 4) {
            return {};
        }
        const std::uint8_t* data = xcb_get_image_data(reply.get());
        for (int i = 0; i < kScreen.width() * kScreen.height(); ++i) {
            std::uint32_t p = 0;
            std::memcpy(&p, data + 4 * i, 4);
            // The top byte is forced to 0xFF so the pixels compare equal to the opaque expected
            // pictures.
            out.data()[i] = 0xFF000000u | (p & 0xFFFFFFu);
        }
        return out;
    }

    // Reads a PIXMAP-typed root property by name; returns nullopt when the atom does not exist
    // (only_if_exists is 1) or the value is not one 4-byte pixmap id.
    std::optional<xcb_pixmap_t> pixmapProperty(const char* name) const {
        xcb_connection_t* c = conn_.get();
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        if (!atom || atom->atom == XCB_ATOM_NONE) {
            return std::nullopt;
        }
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> prop(
            xcb_get_property_reply(
                c, xcb_get_property(c, 0, root_, atom->atom, XCB_ATOM_PIXMAP, 0, 1), nullptr),
            &std::free);
        if (!prop || xcb_get_property_value_length(prop.get()) != 4) {
            return std::nullopt;
        }
        return *static_cast<const xcb_pixmap_t*>(xcb_get_property_value(prop.get()));
    }

    // Asks the server for the pixmap's geometry; an error reply means the server no longer knows
    // that id.
    bool pixmapExists(xcb_pixmap_t pixmap) const {
        xcb_connection_t* c = conn_.get();
        xcb_generic_error_t* error = nullptr;
        std::free(xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), &error));
        std::free(error);
        return error == nullptr;
    }

    testing::XvfbServer xvfb_;
    std::unique_ptr<xcb_connection_t, Disconnect> conn_;
    xcb_window_t root_ = 0;
    DesktopTarget target_;
    QTemporaryDir dir_;
    QString dataFolder_;
};

// Two pictures in a row: the root shows each one, both root properties name the new pixmap, and
// the old pixmap no longer exists in the server.
TEST_F(X11RootTest, RootShowsEachNewPictureOnTheSamePath) {
    const imaging::Bitmap32 first = Pattern(3);
    const imaging::Bitmap32 second = Pattern(7);
    ASSERT_NE(first, second);

    WallpaperResult result = SetDesktopWallpaper(first, dataFolder_, target_);
    ASSERT_EQ(result.status, WallpaperStatus::AppliedNotPersistent) << result.message.toStdString();
    EXPECT_EQ(rootPixels(), first);
    const auto firstPixmap = pixmapProperty("_XROOTPMAP_ID");
    ASSERT_TRUE(firstPixmap);
    EXPECT_EQ(pixmapProperty("ESETROOT_PMAP_ID"), firstPixmap);
    // Retained after the setter's connection closed.
    EXPECT_TRUE(pixmapExists(*firstPixmap));

    result = SetDesktopWallpaper(second, dataFolder_, target_);
    ASSERT_EQ(result.status, WallpaperStatus::AppliedNotPersistent) << result.message.toStdString();
    EXPECT_EQ(rootPixels(), second);
    const auto secondPixmap = pixmapProperty("_XROOTPMAP_ID");
    ASSERT_TRUE(secondPixmap);
    EXPECT_NE(*secondPixmap, *firstPixmap);
    EXPECT_EQ(pixmapProperty("ESETROOT_PMAP_ID"), secondPixmap);
    // The previous pixmap was released, not leaked in the server.
    EXPECT_FALSE(pixmapExists(*firstPixmap));
}

// A different picture is put on the root directly, so the restore has to bring back the saved
// file's pixels.
TEST_F(X11RootTest, RestoreAtStartupShowsTheSavedFile) {
    const imaging::Bitmap32 saved = Pattern(5);
    ASSERT_TRUE(SetDesktopWallpaper(saved, dataFolder_, target_).applied());
    ASSERT_TRUE(SetX11RootWallpaper(xvfb_.display(), Pattern(11).toImage()).applied());
    ASSERT_NE(rootPixels(), saved);

    const WallpaperResult result = RestoreWallpaperAtStartup(dataFolder_, target_);
    EXPECT_EQ(result.status, WallpaperStatus::AppliedNotPersistent) << result.message.toStdString();
    EXPECT_EQ(rootPixels(), saved);
}

// A uniform 4×2 picture must fill the whole 40×24 screen with its colour, which holds whatever
// scaling is used.
TEST_F(X11RootTest, PictureOfAnotherSizeIsStretchedToTheScreen) {
    const imaging::Bitmap32 small(4, 2, 0xFF20C040u);
    ASSERT_TRUE(SetX11RootWallpaper(xvfb_.display(), small.toImage()).applied());
    EXPECT_EQ(rootPixels(), imaging::Bitmap32(kScreen.width(), kScreen.height(), 0xFF20C040u));
}

// Needs no Xvfb: display :9999 is taken to be unreachable, and the message must name it.
TEST(X11Root, UnreachableDisplayFailsWithAReason) {
    const WallpaperResult result =
        SetX11RootWallpaper(QStringLiteral(":9999"), imaging::Bitmap32(1, 1).toImage());
    EXPECT_EQ(result.status, WallpaperStatus::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral(":9999"))) << result.message.toStdString();
}

}  // namespace
}  // namespace vorkel::desktop
