#include "core/imaging/picture.h"

#include <cstdio>
#include <memory>
#include <new>

#include <QFile>
#include <QFileInfo>

#include "core/imaging/bmp/bmp_file.h"
#include "core/imaging/exif/exif_orientation.h"
#include "core/imaging/format_readers.h"
#include "core/imaging/jpeg/jpeg_reader.h"
#include "core/imaging/wmf/wmf_player.h"

namespace vorkel::imaging {
namespace {

// A metafile is read whole; one larger than this is not a picture we load.
constexpr qint64 kMaxWmfFileBytes = 128 * 1024 * 1024;

// Only regular files are read: a folder or a pipe named like a picture does not load.
bool IsRegularFile(const QString& path) {
    return QFileInfo(path).isFile();
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

FilePointer OpenForJpeg(const QString& path) {
    return FilePointer(std::fopen(QFile::encodeName(path).constData(), "rb"));
}

const std::uint8_t* Bytes(const QByteArray& data) {
    return reinterpret_cast<const std::uint8_t*>(data.constData());
}

std::optional<QByteArray> ReadWmf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxWmfFileBytes) {
        return std::nullopt;
    }
    return file.readAll();
}

// Reads the BMP headers, then (when `pixels` is wanted) exactly the data they declare.
std::optional<bmp::BmpLayout> ReadBmp(const QString& path, QByteArray* pixels) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const qint64 fileSize = file.size();
    const QByteArray head = file.read(std::min<qint64>(fileSize, bmp::kBmpHeadBytes));
    auto layout = bmp::ParseBmpLayout(Bytes(head), static_cast<std::size_t>(head.size()),
                                      static_cast<std::uint64_t>(fileSize));
    if (!layout || pixels == nullptr) {
        return layout;
    }
    file.seek(0);
    *pixels = file.read(static_cast<qint64>(layout->end()));
    if (static_cast<std::uint64_t>(pixels->size()) != layout->end()) {
        return std::nullopt;  // the file shrank under us
    }
    return layout;
}

// The camera orientation of a JPEG file (kUpright when it declares none or cannot be read).
Orientation JpegFileOrientation(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? exif::JpegOrientation(file) : kUpright;
}

std::optional<QSize> Measure(const QString& path, PictureFormat format, bool upright) {
    if (HasDeviceReader(format)) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? MeasureWithReader(format, file, upright)
                                              : std::nullopt;
    }
    switch (format) {
        case PictureFormat::Jpeg: {
            const FilePointer file = OpenForJpeg(path);
            if (!file) {
                return std::nullopt;
            }
            const std::optional<QSize> size =
                jpeg::MeasureJpeg(jpeg::JpegInput::FromFile(file.get()));
            if (!size || !upright) {
                return size;
            }
            return UprightSize(*size, JpegFileOrientation(path));
        }
        case PictureFormat::Bmp: {
            const auto layout = ReadBmp(path, nullptr);
            return layout ? std::optional(QSize(layout->header.width, layout->header.height))
                          : std::nullopt;
        }
        case PictureFormat::Wmf: {
            const auto data = ReadWmf(path);
            return data ? wmf::MeasureWmf(Bytes(*data), static_cast<std::size_t>(data->size()))
                        : std::nullopt;
        }
        default:
            break;
    }
    return std::nullopt;
}

std::optional<LoadedPicture> WholePicture(std::optional<Bitmap32> bitmap) {
    if (!bitmap || bitmap->isEmpty()) {
        return std::nullopt;
    }
    const QSize size(bitmap->width(), bitmap->height());
    return LoadedPicture{std::move(*bitmap), size};
}

std::optional<LoadedPicture> LoadJpegFile(const QString& path, std::optional<QSize> atLeast,
                                          bool upright) {
    const FilePointer file = OpenForJpeg(path);
    if (!file) {
        return std::nullopt;
    }
    const Orientation orientation = upright ? JpegFileOrientation(path) : kUpright;
    auto picture = jpeg::LoadJpeg(jpeg::JpegInput::FromFile(file.get()),
                                  StoredAtLeast(atLeast, orientation, upright));
    if (!picture || orientation == kUpright) {
        return picture;
    }
    auto oriented = Orient(std::move(picture->bitmap), picture->originalSize, orientation, true);
    return LoadedPicture{std::move(oriented.bitmap), oriented.originalSize};
}

std::optional<LoadedPicture> Load(const QString& path, PictureFormat format,
                                  std::optional<QSize> atLeast, const PictureReading& reading) {
    if (HasDeviceReader(format)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        auto picture =
            LoadWithReader(format, file, DecodeRequest{atLeast, reading.fillArgb, reading.upright});
        if (!picture) {
            return std::nullopt;
        }
        return LoadedPicture{std::move(picture->bitmap), picture->originalSize};
    }
    switch (format) {
        case PictureFormat::Jpeg:
            return LoadJpegFile(path, atLeast, reading.upright);
        case PictureFormat::Bmp: {
            QByteArray data;
            if (!ReadBmp(path, &data)) {
                return std::nullopt;
            }
            return WholePicture(bmp::DecodeBmp(Bytes(data), static_cast<std::size_t>(data.size())));
        }
        case PictureFormat::Wmf: {
            const auto data = ReadWmf(path);
            return data ? WholePicture(
                              wmf::RenderWmf(Bytes(*data), static_cast<std::size_t>(data->size())))
                        : std::nullopt;
        }
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace

PictureFormat FormatOfFile(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(static_cast<qint64>(kSniffBytes));
        const PictureFormat sniffed =
            SniffFormat(Bytes(head), static_cast<std::size_t>(head.size()));
        if (sniffed != PictureFormat::Unknown) {
            return sniffed;
        }
    }
    return FormatFromExtension(path);
}

std::optional<QSize> MeasurePicture(const QString& path) {
    return MeasurePictureWith(path, PictureReading{});
}

std::optional<QSize> MeasurePictureWith(const QString& path, const PictureReading& reading) {
    if (!IsRegularFile(path)) {
        return std::nullopt;
    }
    try {
        return Measure(path, FormatOfFile(path), reading.upright);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<LoadedPicture> LoadPicture(const QString& path, std::optional<QSize> atLeast,
                                         const PictureReading& reading) {
    if (!IsRegularFile(path)) {
        return std::nullopt;
    }
    try {
        return Load(path, FormatOfFile(path), atLeast, reading);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace vorkel::imaging
