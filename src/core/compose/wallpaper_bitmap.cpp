#include "core/compose/wallpaper_bitmap.h"

#include <cstdint>

#include "core/common/atomic_file.h"

namespace vorkel::compose {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

void PutLe16(char* out, std::uint16_t v) {
    out[0] = static_cast<char>(v & 0xFF);
    out[1] = static_cast<char>(v >> 8);
}

void PutLe32(char* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

}  // namespace

QByteArray EncodeWallpaperBitmap(const imaging::Bitmap32& bitmap) {
    const auto width = static_cast<std::uint32_t>(bitmap.width());
    const auto height = static_cast<std::uint32_t>(bitmap.height());
    const std::uint32_t pixelBytes = width * height * 4u;
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;
    QByteArray out(static_cast<qsizetype>(offset + pixelBytes), '\0');
    char* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    PutLe32(p + 2, offset + pixelBytes);
    PutLe32(p + 10, offset);
    char* info = p + kFileHeaderSize;
    PutLe32(info + 0, kInfoHeaderSize);
    PutLe32(info + 4, width);
    PutLe32(info + 8, height);  // positive: bottom-up rows
    PutLe16(info + 12, 1);      // planes
    PutLe16(info + 14, 32);     // bits per pixel
    PutLe32(info + 16, 0);      // BI_RGB
    PutLe32(info + 20, pixelBytes);
    char* dst = p + offset;
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        const std::uint32_t* src = bitmap.row(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t c = src[x];
            *dst++ = static_cast<char>(c & 0xFF);
            *dst++ = static_cast<char>((c >> 8) & 0xFF);
            *dst++ = static_cast<char>((c >> 16) & 0xFF);
            *dst++ = static_cast<char>(0xFF);
        }
    }
    return out;
}

IoResult WriteWallpaperBitmap(const imaging::Bitmap32& bitmap, const QString& path) {
    return WriteFileAtomically(path, EncodeWallpaperBitmap(bitmap));
}

}  // namespace vorkel::compose
