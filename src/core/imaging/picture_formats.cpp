#include "core/imaging/picture_formats.h"

#include <array>
#include <cstring>
#include <vector>

#include <QStringBuilder>

namespace vorkel::imaging {
namespace {

// The one table of picture kinds: the dialog's name, the extensions (lower case, space separated),
// in the order the picture dialog lists them. The picture test of the folder scan, the drop and
// the dialog's filter are all made from it.
struct KindRow {
    PictureFormat format;
    QStringView name;
    QStringView extensions;
};
constexpr std::array<KindRow, 8> kKinds{{
    {PictureFormat::Jpeg, u"JPEG", u"jpg jpeg jpe jfif"},
    {PictureFormat::Png, u"PNG", u"png"},
    {PictureFormat::Webp, u"WebP", u"webp"},
    {PictureFormat::Heif, u"HEIF/AVIF", u"heic heif avif"},
    {PictureFormat::Tiff, u"TIFF", u"tif tiff"},
    {PictureFormat::Gif, u"GIF", u"gif"},
    {PictureFormat::Bmp, u"BMP", u"bmp"},
    {PictureFormat::Wmf, u"WMF", u"wmf"},
}};

struct FormatRow {
    PictureFormat format;
    QString extension;
};

// One row per extension, in the table's order.
const std::vector<FormatRow>& FormatRows() {
    static const std::vector<FormatRow> rows = [] {
        std::vector<FormatRow> list;
        for (const KindRow& kind : kKinds) {
            for (QStringView extension : kind.extensions.split(u' ')) {
                list.push_back({kind.format, extension.toString()});
            }
        }
        return list;
    }();
    return rows;
}

const FormatRow* RowFor(QStringView name) {
    for (const FormatRow& row : FormatRows()) {
        const qsizetype dot = name.size() - row.extension.size() - 1;
        if (dot >= 0 && name[dot] == u'.' && name.endsWith(row.extension, Qt::CaseInsensitive)) {
            return &row;
        }
    }
    return nullptr;
}

// "*.jpg *.JPG *.jpeg *.JPEG" for the space-separated extensions: native dialogs (GTK's) match
// masks with regard to letter case, so both common spellings are named.
QString Masks(QStringView extensions) {
    QStringList masks;
    for (QStringView extension : extensions.split(u' ')) {
        masks << u"*." % extension << u"*." % extension.toString().toUpper();
    }
    return masks.join(u' ');
}

bool StartsWith(const std::uint8_t* head, std::size_t size, const char* signature,
                std::size_t length, std::size_t at = 0) {
    return size >= at + length && std::memcmp(head + at, signature, length) == 0;
}

std::uint32_t Big32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

// An ISO base media file whose first box is "ftyp" with a HEIF or AVIF brand among its major and
// compatible brands.
bool IsHeif(const std::uint8_t* head, std::size_t size) {
    if (!StartsWith(head, size, "ftyp", 4, 4)) {
        return false;
    }
    static constexpr std::array<const char*, 11> kBrands = {
        "heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1", "avif", "avis", "mif2"};
    const std::size_t boxEnd = std::min<std::size_t>(Big32(head), size);
    for (std::size_t at = 8; at + 4 <= boxEnd; at += 4) {
        if (at == 12) {
            continue;  // the minor version
        }
        for (const char* brand : kBrands) {
            if (std::memcmp(head + at, brand, 4) == 0) {
                return true;
            }
        }
    }
    return false;
}

// A metafile: the placeable header's key, or a standard header (type 1 or 2, header size 9 words,
// version 0x100 or 0x300).
bool IsWmf(const std::uint8_t* head, std::size_t size) {
    if (StartsWith(head, size, "\xD7\xCD\xC6\x9A", 4)) {
        return true;
    }
    return size >= 6 && (head[0] == 1 || head[0] == 2) && head[1] == 0 && head[2] == 9 &&
           head[3] == 0 && (head[4] == 0 && (head[5] == 1 || head[5] == 3));
}

}  // namespace

const QStringList& PictureExtensions() {
    static const QStringList extensions = [] {
        QStringList list;
        for (const FormatRow& row : FormatRows()) {
            list << row.extension;
        }
        return list;
    }();
    return extensions;
}

PictureFormat FormatFromExtension(QStringView path) {
    const FormatRow* row = RowFor(path);
    return row != nullptr ? row->format : PictureFormat::Unknown;
}

bool HasPictureExtension(QStringView name) {
    return RowFor(name) != nullptr;
}

QStringList PictureDialogFilters() {
    QStringList filters{u"All pictures (" % Masks(PictureExtensions().join(u' ')) % u')'};
    for (const KindRow& kind : kKinds) {
        filters << kind.name % u" (" % Masks(kind.extensions) % u')';
    }
    filters << QStringLiteral("All files (*)");
    return filters;
}

PictureFormat SniffFormat(const std::uint8_t* head, std::size_t size) {
    if (StartsWith(head, size, "\xFF\xD8\xFF", 3)) {
        return PictureFormat::Jpeg;
    }
    if (StartsWith(head, size, "\x89PNG\r\n\x1A\n", 8)) {
        return PictureFormat::Png;
    }
    if (StartsWith(head, size, "RIFF", 4) && StartsWith(head, size, "WEBP", 4, 8)) {
        return PictureFormat::Webp;
    }
    if (IsHeif(head, size)) {
        return PictureFormat::Heif;
    }
    if (StartsWith(head, size, "II*\0", 4) || StartsWith(head, size, "MM\0*", 4) ||
        StartsWith(head, size, "II+\0", 4) || StartsWith(head, size, "MM\0+", 4)) {
        return PictureFormat::Tiff;
    }
    if (StartsWith(head, size, "GIF87a", 6) || StartsWith(head, size, "GIF89a", 6)) {
        return PictureFormat::Gif;
    }
    if (StartsWith(head, size, "BM", 2)) {
        return PictureFormat::Bmp;
    }
    if (IsWmf(head, size)) {
        return PictureFormat::Wmf;
    }
    return PictureFormat::Unknown;
}

}  // namespace vorkel::imaging
