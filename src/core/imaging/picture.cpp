/*
 * Measures and loads picture files for the public functions at its end. Those first reject paths
 * that are not regular files, then take the format from the file's first bytes (else its
 * extension) and dispatch on it. Formats with a device reader are read through a QFile. JPEG is
 * decoded through a C FILE handle, and its EXIF orientation is read through a separate QFile and
 * applied afterwards. BMP and WMF are read into memory and decoded from there. A std::bad_alloc
 * thrown below becomes a TooLarge error.
 */
#include "core/imaging/picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

using Kind = PictureError::Kind;

// A metafile is read whole; one larger than this is not a picture we load.
constexpr qint64 kMaxWmfFileBytes = 128 * 1024 * 1024;

// Only regular files are read: a folder or a pipe named like a picture does not load (and
// opening a pipe could block for ever).
std::optional<PictureError> CheckIsRegularFile(const QString& path) {
    const QFileInfo info(path);
    // An empty path counts as absent, the same as a path naming nothing.
    if (path.isEmpty() || !info.exists()) {
        return PictureError::Of(Kind::Absent);
    }
    // A folder is tested before isFile so that it alone gets the detail "a folder"; a pipe or
    // device fails at isFile with no detail.
    if (info.isDir()) {
        return PictureError::Of(Kind::NotAFile, QStringLiteral("a folder"));
    }
    if (!info.isFile()) {
        return PictureError::Of(Kind::NotAFile);
    }
    return std::nullopt;
}

PictureError Unreadable(const QFile& file) {
    return PictureError::Of(Kind::Unreadable, file.errorString());
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

PictureResult<FilePointer> OpenForJpeg(const QString& path) {
    // QFile::encodeName gives the name in the file system's 8-bit encoding, so fopen finds names
    // with non-ASCII letters; errno is read at once below, before another call can change it.
    FilePointer file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file) {
        return PictureError::Of(Kind::Unreadable, QString::fromLocal8Bit(std::strerror(errno)));
    }
    return file;
}

const std::uint8_t* Bytes(const QByteArray& data) {
    return reinterpret_cast<const std::uint8_t*>(data.constData());
}

PictureResult<QByteArray> ReadWmf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Unreadable(file);
    }
    // The size is checked before readAll so an oversized metafile is never read: one of 200 MiB
    // fails with "209715200 bytes" in the detail.
    if (file.size() > kMaxWmfFileBytes) {
        return PictureError::Of(Kind::TooLarge,
                                QStringLiteral("a metafile of %1 bytes").arg(file.size()));
    }
    return file.readAll();
}

// Reads the BMP headers, then (when `pixels` is wanted) exactly the data they declare.
PictureResult<bmp::BmpLayout> ReadBmp(const QString& path, QByteArray* pixels) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Unreadable(file);
    }
    const qint64 fileSize = file.size();
    // At most kBmpHeadBytes, fewer for a shorter file; the full file size goes to ParseBmpLayout
    // so it can weigh what the headers declare against what the file holds.
    const QByteArray head = file.read(std::min<qint64>(fileSize, bmp::kBmpHeadBytes));
    auto layout = bmp::ParseBmpLayout(Bytes(head), static_cast<std::size_t>(head.size()),
                                      static_cast<std::uint64_t>(fileSize));
    if (!layout || pixels == nullptr) {
        return layout;
    }
    // The read restarts at byte 0 and stops at layout->end(), so the buffer holds the headers as
    // well as the declared data, and bytes past it are never read.
    file.seek(0);
    *pixels = file.read(static_cast<qint64>(layout->end()));
    // A short read here means the file got smaller after its size was taken.
    if (static_cast<std::uint64_t>(pixels->size()) != layout->end()) {
        return PictureError::Of(Kind::Unreadable, QStringLiteral("the file shrank while read"));
    }
    return layout;
}

PictureError UnknownKind(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    // The detail names the extension ("scan.xcf" gives ".xcf") or says there is none.
    return PictureError::Of(Kind::Unsupported, suffix.isEmpty() ? QStringLiteral("no extension")
                                                                : QStringLiteral(".") + suffix);
}

// The camera orientation of a JPEG file (kUpright when it declares none or cannot be read).
Orientation JpegFileOrientation(const QString& path) {
    QFile file(path);
    // A file that cannot be opened here is treated as upright rather than failing the whole
    // measure or load.
    return file.open(QIODevice::ReadOnly) ? exif::JpegOrientation(file) : kUpright;
}

PictureResult<QSize> Measure(const QString& path, PictureFormat format, bool upright) {
    if (HasDeviceReader(format)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return Unreadable(file);
        }
        return MeasureWithReader(format, file, upright);
    }
    switch (format) {
        case PictureFormat::Jpeg: {
            const auto file = OpenForJpeg(path);
            if (!file) {
                return file.failure<QSize>();
            }
            const auto size = jpeg::MeasureJpeg(jpeg::JpegInput::FromFile(file->get()));
            // A failure, or a size not wanted upright, passes through unchanged; otherwise
            // orientations 5 to 8 swap the sides.
            if (!size || !upright) {
                return size;
            }
            return UprightSize(*size, JpegFileOrientation(path));
        }
        case PictureFormat::Bmp: {
            const auto layout = ReadBmp(path, nullptr);
            if (!layout) {
                return layout.failure<QSize>();
            }
            return QSize(layout->header.width, layout->header.height);
        }
        case PictureFormat::Wmf: {
            const auto data = ReadWmf(path);
            if (!data) {
                return data.failure<QSize>();
            }
            return wmf::MeasureWmf(Bytes(*data), static_cast<std::size_t>(data->size()));
        }
        default:
            break;
    }
    // Reached for Unknown and for any format that has neither a device reader nor a case above.
    return UnknownKind(path);
}

PictureResult<LoadedPicture> WholePicture(PictureResult<Bitmap32> bitmap) {
    if (!bitmap) {
        return bitmap.failure<LoadedPicture>();
    }
    // A decode that succeeds with no pixels still fails; BMP and WMF are decoded whole, so the
    // bitmap's own size is the original size.
    if (bitmap->isEmpty()) {
        return PictureError::Of(Kind::Damaged, QStringLiteral("no pixels"));
    }
    const QSize size(bitmap->width(), bitmap->height());
    return LoadedPicture{std::move(*bitmap), size};
}

PictureResult<LoadedPicture> LoadJpegFile(const QString& path, std::optional<QSize> atLeast,
                                          bool upright) {
    const auto file = OpenForJpeg(path);
    if (!file) {
        return file.failure<LoadedPicture>();
    }
    const Orientation orientation = upright ? JpegFileOrientation(path) : kUpright;
    auto picture = jpeg::LoadJpeg(jpeg::JpegInput::FromFile(file->get()),
                                  StoredAtLeast(atLeast, orientation, upright));
    // Failures and pictures stored upright are returned as decoded; otherwise the bitmap and
    // original size go through Orient and the result is rebuilt from its output.
    if (!picture || orientation == kUpright) {
        return picture;
    }
    auto oriented = Orient(std::move(picture->bitmap), picture->originalSize, orientation, true);
    return LoadedPicture{std::move(oriented.bitmap), oriented.originalSize};
}

PictureResult<LoadedPicture> Load(const QString& path, PictureFormat format,
                                  std::optional<QSize> atLeast, const PictureReading& reading) {
    if (HasDeviceReader(format)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return Unreadable(file);
        }
        // Of the reader's result only the bitmap and original size are kept.
        auto picture =
            LoadWithReader(format, file, DecodeRequest{atLeast, reading.fillArgb, reading.upright});
        if (!picture) {
            return picture.failure<LoadedPicture>();
        }
        return LoadedPicture{std::move(picture->bitmap), picture->originalSize};
    }
    switch (format) {
        case PictureFormat::Jpeg:
            return LoadJpegFile(path, atLeast, reading.upright);
        case PictureFormat::Bmp: {
            QByteArray data;
            const auto layout = ReadBmp(path, &data);
            if (!layout) {
                return layout.failure<LoadedPicture>();
            }
            return WholePicture(bmp::DecodeBmp(Bytes(data), static_cast<std::size_t>(data.size())));
        }
        case PictureFormat::Wmf: {
            const auto data = ReadWmf(path);
            if (!data) {
                return data.failure<LoadedPicture>();
            }
            return WholePicture(
                wmf::RenderWmf(Bytes(*data), static_cast<std::size_t>(data->size())));
        }
        default:
            break;
    }
    return UnknownKind(path);
}

PictureError OutOfMemory() {
    return PictureError::Of(Kind::TooLarge, QStringLiteral("not enough memory"));
}

}  // namespace

// A file that cannot be opened, or whose first bytes match no signature, falls back to its
// extension; a PNG named photo.jpg is thus read as PNG.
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

PictureResult<QSize> MeasurePicture(const QString& path) {
    return MeasurePictureWith(path, PictureReading{});
}

PictureResult<QSize> MeasurePictureWith(const QString& path, const PictureReading& reading) {
    // The check comes before FormatOfFile so that a pipe or folder is never opened.
    if (auto error = CheckIsRegularFile(path)) {
        return *error;
    }
    try {
        // Memory running out while reading or decoding is returned as TooLarge instead of
        // propagating to the caller.
        return Measure(path, FormatOfFile(path), reading.upright);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

PictureResult<LoadedPicture> LoadPicture(const QString& path, std::optional<QSize> atLeast,
                                         const PictureReading& reading) {
    if (auto error = CheckIsRegularFile(path)) {
        return *error;
    }
    try {
        return Load(path, FormatOfFile(path), atLeast, reading);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

}  // namespace vorkel::imaging
