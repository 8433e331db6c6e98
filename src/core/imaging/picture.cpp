#include "core/imaging/picture.h"

#include <cstdio>
#include <memory>
#include <new>

#include <QFile>
#include <QFileInfo>

#include "core/imaging/bmp/bmp_file.h"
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

std::optional<QSize> Measure(const QString& path) {
    switch (FormatFromExtension(path)) {
        case PictureFormat::Jpeg: {
            const FilePointer file = OpenForJpeg(path);
            return file ? jpeg::MeasureJpeg(jpeg::JpegInput::FromFile(file.get())) : std::nullopt;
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
        case PictureFormat::Unknown:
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

std::optional<LoadedPicture> Load(const QString& path, std::optional<QSize> atLeast) {
    switch (FormatFromExtension(path)) {
        case PictureFormat::Jpeg: {
            const FilePointer file = OpenForJpeg(path);
            return file ? jpeg::LoadJpeg(jpeg::JpegInput::FromFile(file.get()), atLeast)
                        : std::nullopt;
        }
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
        case PictureFormat::Unknown:
            break;
    }
    return std::nullopt;
}

}  // namespace

PictureFormat FormatFromExtension(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg") {
        return PictureFormat::Jpeg;
    }
    if (suffix == u"bmp") {
        return PictureFormat::Bmp;
    }
    if (suffix == u"wmf") {
        return PictureFormat::Wmf;
    }
    return PictureFormat::Unknown;
}

std::optional<QSize> MeasurePicture(const QString& path) {
    if (!IsRegularFile(path)) {
        return std::nullopt;
    }
    try {
        return Measure(path);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<LoadedPicture> LoadPicture(const QString& path, std::optional<QSize> atLeast) {
    if (!IsRegularFile(path)) {
        return std::nullopt;
    }
    try {
        return Load(path, atLeast);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace vorkel::imaging
