/*
 * Finds the EXIF orientation of a picture. OrientationFromExif walks the first image directory of
 * a TIFF-structured block in its declared byte order, and JpegOrientation steps through a JPEG's
 * marker segments to hand the first APP1 EXIF payload to it. ByteOrder decodes 16- and 32-bit
 * fields as little- or big-endian, chosen by the header's mark. Every failure or absence falls
 * back to kUpright, and a found value goes through ValidOrientation.
 */
#include "core/imaging/exif/exif_orientation.h"

#include <cstring>

#include <QByteArray>

namespace vorkel::imaging::exif {
namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

struct ByteOrder {
    bool little;
    std::uint16_t u16(const std::uint8_t* p) const {
        return little ? static_cast<std::uint16_t>(p[0] | (p[1] << 8))
                      : static_cast<std::uint16_t>((p[0] << 8) | p[1]);
    }
    std::uint32_t u32(const std::uint8_t* p) const {
        return little ? (std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                         (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24))
                      : ((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                         (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]});
    }
};

}  // namespace

Orientation OrientationFromExif(const std::uint8_t* data, std::size_t size) {
    if (size >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0) {
        data += 6;
        size -= 6;
    }
    if (size < 8) {
        return kUpright;
    }
    ByteOrder order{};
    if (std::memcmp(data, "II*\0", 4) == 0) {
        order.little = true;
    } else if (std::memcmp(data, "MM\0*", 4) == 0) {
        order.little = false;
    } else {
        return kUpright;
    }
    const std::uint32_t ifd = order.u32(data + 4);
    // The directory must start past the 8-byte header and leave room for its 2-byte entry count;
    // offsets here are relative to the TIFF header, after any Exif prefix.
    if (ifd > size - 2 || ifd < 8) {
        return kUpright;
    }
    const std::size_t count = order.u16(data + ifd);
    for (std::size_t i = 0; i < count; ++i) {
        // Each 12-byte entry holds tag (2), type (2), count (4) and value (4); entry 3 of a
        // directory at offset 8 starts at 8 + 2 + 36 = 46. An entry running past the data ends the
        // search.
        const std::size_t entry = ifd + 2 + i * 12;
        if (entry + 12 > size) {
            break;
        }
        if (order.u16(data + entry) == kOrientationTag) {
            if (order.u16(data + entry + 2) != kShortType || order.u32(data + entry + 4) != 1) {
                return kUpright;
            }
            // A single SHORT sits in the first two bytes of the value field in either byte order,
            // so reading at entry + 8 is right for both.
            return ValidOrientation(order.u16(data + entry + 8));
        }
    }
    return kUpright;
}

Orientation JpegOrientation(QIODevice& in) {
    // Segments before the first scan; a file with more than this many is not worth reading on.
    constexpr int kMaxSegments = 256;
    if (!in.seek(0)) {
        return kUpright;
    }
    char start[2];
    if (in.read(start, 2) != 2 || static_cast<std::uint8_t>(start[0]) != 0xFF ||
        static_cast<std::uint8_t>(start[1]) != 0xD8) {
        return kUpright;
    }
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        char c = 0;
        if (!in.getChar(&c) || static_cast<std::uint8_t>(c) != 0xFF) {
            return kUpright;
        }
        std::uint8_t marker = 0xFF;
        while (marker == 0xFF) {  // fill bytes
            if (!in.getChar(&c)) {
                return kUpright;
            }
            marker = static_cast<std::uint8_t>(c);
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return kUpright;  // end of image, start of scan
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;  // markers without a length
        }
        char lengthBytes[2];
        if (in.read(lengthBytes, 2) != 2) {
            return kUpright;
        }
        // The big-endian length counts its own two bytes, so the payload is length - 2 bytes: a
        // length of 16 leaves 14.
        const int length = (static_cast<std::uint8_t>(lengthBytes[0]) << 8) |
                           static_cast<std::uint8_t>(lengthBytes[1]);
        if (length < 2) {
            return kUpright;
        }
        if (marker == 0xE1) {
            const QByteArray payload = in.read(length - 2);
            if (payload.startsWith(QByteArrayView("Exif\0\0", 6))) {
                return OrientationFromExif(
                    reinterpret_cast<const std::uint8_t*>(payload.constData()),
                    static_cast<std::size_t>(payload.size()));
            }
            // Reading the payload already moved the device past this segment, so no seek is
            // needed.
            continue;
        }
        if (!in.seek(in.pos() + length - 2)) {
            return kUpright;
        }
    }
    return kUpright;
}

}  // namespace vorkel::imaging::exif
