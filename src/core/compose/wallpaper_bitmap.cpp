#include "core/compose/wallpaper_bitmap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/common/atomic_file.h"

namespace vorkel::compose {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
// Bytes converted and written at a time.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

void PutLe16(char* out, std::uint16_t v) {
    out[0] = static_cast<char>(v & 0xFF);
    out[1] = static_cast<char>(v >> 8);
}

void PutLe32(char* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

std::uint32_t PixelBytes(const imaging::Bitmap32& bitmap) {
    return static_cast<std::uint32_t>(bitmap.width()) *
           static_cast<std::uint32_t>(bitmap.height()) * 4u;
}

QByteArray Header(const imaging::Bitmap32& bitmap) {
    const std::uint32_t pixelBytes = PixelBytes(bitmap);
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;
    QByteArray out(static_cast<qsizetype>(offset), '\0');
    char* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    PutLe32(p + 2, offset + pixelBytes);
    PutLe32(p + 10, offset);
    char* info = p + kFileHeaderSize;
    PutLe32(info + 0, kInfoHeaderSize);
    PutLe32(info + 4, static_cast<std::uint32_t>(bitmap.width()));
    PutLe32(info + 8, static_cast<std::uint32_t>(bitmap.height()));  // positive: bottom-up rows
    PutLe16(info + 12, 1);                                           // planes
    PutLe16(info + 14, 32);                                          // bits per pixel
    PutLe32(info + 16, 0);                                           // BI_RGB
    PutLe32(info + 20, pixelBytes);
    return out;
}

// The file rows `first` .. `first + count - 1` (counted from the bottom of the picture): blue,
// green, red and 0xFF per pixel.
void PutRows(const imaging::Bitmap32& bitmap, int first, int count, char* dst) {
    const auto width = static_cast<std::size_t>(bitmap.width());
    for (int k = 0; k < count; ++k) {
        const std::uint32_t* src = bitmap.row(bitmap.height() - 1 - first - k);
        for (std::size_t x = 0; x < width; ++x, dst += 4) {
            const std::uint32_t c = src[x] | 0xFF000000u;
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(dst, &c, 4);  // 0xFFRRGGBB is blue, green, red, 0xFF in memory
            } else {
                dst[0] = static_cast<char>(c & 0xFF);
                dst[1] = static_cast<char>((c >> 8) & 0xFF);
                dst[2] = static_cast<char>((c >> 16) & 0xFF);
                dst[3] = static_cast<char>(0xFF);
            }
        }
    }
}

}  // namespace

QByteArray EncodeWallpaperBitmap(const imaging::Bitmap32& bitmap) {
    QByteArray out = Header(bitmap);
    const qsizetype headerSize = out.size();
    out.resize(headerSize + static_cast<qsizetype>(PixelBytes(bitmap)));
    PutRows(bitmap, 0, bitmap.height(), out.data() + headerSize);
    return out;
}

// Written piece by piece from the bitmap, so that a screen-sized file is never held twice.
IoResult WriteWallpaperBitmap(const imaging::Bitmap32& bitmap, const QString& path,
                              NonRegularTarget nonRegular) {
    AtomicFileWriter writer(path, nonRegular);
    if (IoResult opened = writer.Open(); !opened) {
        return opened;
    }
    writer.Write(Header(bitmap));
    const auto rowBytes = static_cast<std::size_t>(bitmap.width()) * 4u;
    const int rowsPerPiece =
        std::max(1, static_cast<int>(kPieceBytes / std::max<std::size_t>(rowBytes, 1)));
    std::vector<char> piece(
        static_cast<std::size_t>(std::min(rowsPerPiece, std::max(bitmap.height(), 1))) * rowBytes);
    for (int done = 0; done < bitmap.height(); done += rowsPerPiece) {
        const int rows = std::min(rowsPerPiece, bitmap.height() - done);
        PutRows(bitmap, done, rows, piece.data());
        writer.Write(piece.data(), static_cast<std::size_t>(rows) * rowBytes);
    }
    return writer.Commit();
}

}  // namespace vorkel::compose
