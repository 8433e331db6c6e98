#include "core/imaging/gif/gif_reader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <gif_lib.h>

#include "core/imaging/data_bounds.h"
#include "core/imaging/limits.h"

namespace vorkel::imaging::gif {
namespace {

// Records (extensions) looked at before the first frame.
constexpr int kMaxRecords = 4096;

// Most pixels one byte of GIF's LZW data can give: a code has at least 3 bits and stands for at
// most 4096 pixels.
constexpr std::uint64_t kMaxLzwExpansion = 4096 * 8 / 3 + 1;

int Read(GifFileType* file, GifByteType* buffer, int length) {
    auto* in = static_cast<QIODevice*>(file->UserData);
    return static_cast<int>(in->read(reinterpret_cast<char*>(buffer), length));
}

struct GifCloser {
    void operator()(GifFileType* file) const {
        int error = 0;
        DGifCloseFile(file, &error);
    }
};
using GifPointer = std::unique_ptr<GifFileType, GifCloser>;

struct Opened {
    GifPointer file;
    PictureHeader header;
};

std::optional<Opened> Open(QIODevice& in) {
    if (!in.seek(0)) {
        return std::nullopt;
    }
    int error = 0;
    GifPointer file(DGifOpen(&in, &Read, &error));
    if (!file || file->SWidth <= 0 || file->SHeight <= 0 ||
        std::int64_t{file->SWidth} * file->SHeight > kMaxDecodedPixels) {
        return std::nullopt;
    }
    const QSize size(file->SWidth, file->SHeight);
    return Opened{std::move(file), {size, kUpright}};
}

// The transparent colour index a graphic control extension names, or -1.
int TransparentIndex(const GifByteType* extension) {
    if (extension == nullptr || extension[0] < 4 || (extension[1] & 0x01) == 0) {
        return -1;
    }
    return extension[4];
}

// Skips the rest of an extension's sub-blocks.
bool SkipExtension(GifFileType* file) {
    GifByteType* block = nullptr;
    do {
        if (DGifGetExtensionNext(file, &block) != GIF_OK) {
            return false;
        }
    } while (block != nullptr);
    return true;
}

struct Palette {
    std::uint32_t colours[256];
};

// The frame's colours; without any colour table, a grey ramp (index i is grey level i).
Palette PaletteOf(const ColorMapObject* map, int transparent, std::uint32_t fill) {
    Palette palette{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        // An index beyond the table is black.
        palette.colours[i] = 0xFF000000u | (map == nullptr ? (i << 16) | (i << 8) | i : 0);
    }
    for (int i = 0; map != nullptr && i < map->ColorCount && i < 256; ++i) {
        const GifColorType& c = map->Colors[i];
        palette.colours[i] =
            0xFF000000u | (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
    }
    if (transparent >= 0) {
        palette.colours[transparent] = fill | 0xFF000000u;
    }
    return palette;
}

// Whether the frame's data sub-blocks inside the file can give the frame, counted from their
// sizes alone (after the image descriptor, where giflib has read up to); the device is left where
// it was. A frame cut short by less shows the rows that came.
bool FrameDataCanCover(QIODevice& in, const GifImageDesc& frame) {
    if (frame.Width <= 0 || frame.Height <= 0) {
        return false;
    }
    const qint64 resume = in.pos();
    const std::uint64_t wanted = LeastDataBytes(
        static_cast<std::uint64_t>(frame.Width) * static_cast<std::uint64_t>(frame.Height),
        kMaxLzwExpansion);
    std::uint64_t present = 0;
    for (char length = 0; present < wanted && in.getChar(&length) && length != 0;) {
        const auto bytes = static_cast<std::uint8_t>(length);
        if (in.pos() + bytes > in.size()) {
            present += static_cast<std::uint64_t>(in.size() - in.pos());
            break;
        }
        present += bytes;
        if (!in.seek(in.pos() + bytes)) {
            break;
        }
    }
    return in.seek(resume) && present >= wanted;
}

// Reads the frame's rows onto `bitmap`; false when not one row could be read.
bool ReadFrame(GifFileType* file, const Palette& palette, Bitmap32& bitmap) {
    const GifImageDesc& frame = file->Image;
    if (frame.Width <= 0 || frame.Height <= 0 ||
        std::int64_t{frame.Width} * frame.Height > kMaxDecodedPixels) {
        return false;
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
    // every 2nd from 1.
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    int rowsRead = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.Interlace ? kStart[pass] : 0;
        const int step = frame.Interlace ? kStep[pass] : 1;
        for (int row = start; row < frame.Height; row += step) {
            if (DGifGetLine(file, line.data(), frame.Width) != GIF_OK) {
                return rowsRead > 0;
            }
            ++rowsRead;
            const int y = frame.Top + row;
            if (y < 0 || y >= bitmap.height()) {
                continue;
            }
            std::uint32_t* out = bitmap.row(y);
            for (int x = 0; x < frame.Width; ++x) {
                const int column = frame.Left + x;
                if (column >= 0 && column < bitmap.width()) {
                    out[column] = palette.colours[line[static_cast<std::size_t>(x)]];
                }
            }
        }
    }
    return true;
}

}  // namespace

std::optional<PictureHeader> MeasureGif(QIODevice& in) {
    const auto opened = Open(in);
    return opened ? std::optional(opened->header) : std::nullopt;
}

std::optional<DecodedPicture> LoadGif(QIODevice& in, const DecodeRequest& request) {
    auto opened = Open(in);
    if (!opened) {
        return std::nullopt;
    }
    GifFileType* file = opened->file.get();
    int transparent = -1;
    for (int record = 0; record < kMaxRecords; ++record) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(file, &type) != GIF_OK) {
            return std::nullopt;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(file, &code, &extension) != GIF_OK) {
                return std::nullopt;
            }
            if (code == GRAPHICS_EXT_FUNC_CODE) {
                transparent = TransparentIndex(extension);
            }
            if (extension != nullptr && !SkipExtension(file)) {
                return std::nullopt;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(file) != GIF_OK) {
            return std::nullopt;  // the end (or damage) before the first frame
        }
        if (!FrameDataCanCover(in, file->Image)) {
            return std::nullopt;
        }
        const ColorMapObject* map =
            file->Image.ColorMap != nullptr ? file->Image.ColorMap : file->SColorMap;
        const std::uint32_t fill = request.fillArgb | 0xFF000000u;
        DecodedPicture picture{
            Bitmap32(opened->header.size.width(), opened->header.size.height(), fill),
            opened->header.size, kUpright};
        if (!ReadFrame(file, PaletteOf(map, transparent, fill), picture.bitmap)) {
            return std::nullopt;
        }
        return picture;
    }
    return std::nullopt;
}

}  // namespace vorkel::imaging::gif
