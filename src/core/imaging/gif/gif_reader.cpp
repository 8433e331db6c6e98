#include "core/imaging/gif/gif_reader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <gif_lib.h>

#include "core/imaging/cpu_deadline.h"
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

// giflib's reason for `code`, at the byte it had read up to.
PictureError GifError(int code, const QIODevice& in) {
    using Kind = PictureError::Kind;
    const char* text = GifErrorString(code);
    return PictureError::Of(code == D_GIF_ERR_NOT_ENOUGH_MEM ? Kind::TooLarge : Kind::Damaged,
                            QString::fromUtf8(text != nullptr ? text : "damaged GIF data"),
                            in.pos());
}

struct Opened {
    GifPointer file;
    PictureHeader header;
};

PictureResult<Opened> Open(QIODevice& in) {
    if (!in.seek(0)) {
        return PictureError::Of(PictureError::Kind::Unreadable, in.errorString());
    }
    int error = 0;
    GifPointer file(DGifOpen(&in, &Read, &error));
    if (!file) {
        return GifError(error, in);
    }
    if (auto sizeError = DeclaredSizeError(file->SWidth, file->SHeight)) {
        return *sizeError;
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

// Bytes of the frame's data sub-blocks inside the file, counted from their sizes alone (after
// the image descriptor, where giflib has read up to) up to `enough`; the device is left where it
// was.
std::uint64_t FrameDataBytes(QIODevice& in, std::uint64_t enough) {
    const qint64 resume = in.pos();
    std::uint64_t present = 0;
    for (char length = 0; present < enough && in.getChar(&length) && length != 0;) {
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
    in.seek(resume);
    return present;
}

// How reading a frame ended.
enum class FrameRead { Whole, Part, Nothing, TooSlow };

// Reads the frame's rows onto `bitmap` until `deadline` passes (checked before every row: a
// hostile file can make giflib work long for one row, never for long over all of them).
FrameRead ReadFrame(GifFileType* file, const Palette& palette, Bitmap32& bitmap,
                    const CpuDeadline& deadline) {
    const GifImageDesc& frame = file->Image;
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
            if (deadline.passed()) {
                return FrameRead::TooSlow;
            }
            if (DGifGetLine(file, line.data(), frame.Width) != GIF_OK) {
                return rowsRead > 0 ? FrameRead::Part : FrameRead::Nothing;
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
    return FrameRead::Whole;
}

}  // namespace

PictureResult<PictureHeader> MeasureGif(QIODevice& in) {
    const auto opened = Open(in);
    if (!opened) {
        return opened.failure<PictureHeader>();
    }
    return opened->header;
}

PictureResult<DecodedPicture> LoadGif(QIODevice& in, const DecodeRequest& request) {
    auto opened = Open(in);
    if (!opened) {
        return opened.failure<DecodedPicture>();
    }
    GifFileType* file = opened->file.get();
    const CpuDeadline deadline = CpuDeadline::After(request.cpuBudget);
    int transparent = -1;
    for (int record = 0; record < kMaxRecords; ++record) {
        if (deadline.passed()) {
            return TooSlow();
        }
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(file, &type) != GIF_OK) {
            return GifError(file->Error, in);
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(file, &code, &extension) != GIF_OK) {
                return GifError(file->Error, in);
            }
            if (code == GRAPHICS_EXT_FUNC_CODE) {
                transparent = TransparentIndex(extension);
            }
            if (extension != nullptr && !SkipExtension(file)) {
                return GifError(file->Error, in);
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) {
            return PictureError::Of(PictureError::Kind::Damaged,
                                    QStringLiteral("no frame before the end"), in.pos());
        }
        if (DGifGetImageDesc(file) != GIF_OK) {
            return GifError(file->Error, in);
        }
        const GifImageDesc& frame = file->Image;
        if (auto error = DeclaredSizeError(frame.Width, frame.Height)) {
            return *error;
        }
        const std::uint64_t wanted = LeastDataBytes(
            static_cast<std::uint64_t>(frame.Width) * static_cast<std::uint64_t>(frame.Height),
            kMaxLzwExpansion);
        if (const std::uint64_t present = FrameDataBytes(in, wanted); present < wanted) {
            return FarTooShort(present, frame.Width, frame.Height);
        }
        const ColorMapObject* map =
            file->Image.ColorMap != nullptr ? file->Image.ColorMap : file->SColorMap;
        const std::uint32_t fill = request.fillArgb | 0xFF000000u;
        DecodedPicture picture{
            Bitmap32(opened->header.size.width(), opened->header.size.height(), fill),
            opened->header.size, kUpright};
        switch (ReadFrame(file, PaletteOf(map, transparent, fill), picture.bitmap, deadline)) {
            case FrameRead::Whole:
            case FrameRead::Part:  // what was read shows, the rest is the fill colour
                return picture;
            case FrameRead::Nothing:
                return GifError(file->Error, in);
            case FrameRead::TooSlow:
                return TooSlow();
        }
        return picture;
    }
    return PictureError::Of(
        PictureError::Kind::TooComplex,
        QStringLiteral("more than %1 records before the first frame").arg(kMaxRecords));
}

}  // namespace vorkel::imaging::gif
