#pragma once

#include <cstddef>
#include <cstdint>

#include <QString>
#include <QStringList>
#include <QStringView>

namespace vorkel::imaging {

enum class PictureFormat { Unknown, Jpeg, Bmp, Wmf, Png, Webp, Heif, Tiff, Gif };

// The one list of picture file extensions (without the dot, lower case) in the order the file
// dialog shows them: every name ending in one of them counts as a picture, in any letter case.
const QStringList& PictureExtensions();

// The format named by a file's extension, in any letter case; Unknown for other names.
PictureFormat FormatFromExtension(QStringView path);

// True when `name` (a bare file name or a path) ends in ".<extension>" for one of
// PictureExtensions(), without regard to letter case.
bool HasPictureExtension(QStringView name);

// The picture dialog's name filters, in order: "All pictures (*.jpg *.jpeg ...)", one filter
// per kind ("JPEG (*.jpg *.JPG *.jpeg *.JPEG ...)", "PNG (*.png *.PNG)", ...), then "All files
// (*)". Each extension in lower and upper case: Qt's own dialog ignores letter case, GTK's does
// not.
QStringList PictureDialogFilters();

// Bytes a file's start must hold for SniffFormat to see every signature.
inline constexpr std::size_t kSniffBytes = 64;

// The format that a file's first bytes show, or Unknown. Signatures: JPEG FF D8 FF, "BM", a
// placeable or standard metafile header, the PNG signature, RIFF....WEBP, an ISO media "ftyp" box
// naming a HEIF or AVIF brand, TIFF "II*\0" / "MM\0*" (and BigTIFF), "GIF87a" / "GIF89a".
PictureFormat SniffFormat(const std::uint8_t* head, std::size_t size);

}  // namespace vorkel::imaging
