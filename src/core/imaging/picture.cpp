#include "core/imaging/picture.h"

#include <QFileInfo>

namespace vorkel::imaging {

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

// Readers come with the JPEG, BMP and WMF work; until then nothing loads.
std::optional<QSize> MeasurePicture(const QString&) { return std::nullopt; }

std::optional<LoadedPicture> LoadPicture(const QString&, std::optional<QSize>) {
    return std::nullopt;
}

}  // namespace vorkel::imaging
