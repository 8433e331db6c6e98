#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QString>

namespace vorkel::imaging::wmf {

// One character of a text record and the count of bytes it took (1 or 2), so that a record's
// per-byte advances can be summed per character.
struct TextChar {
    QString text;
    int bytes = 1;
};

// Decodes the bytes of a text record in the character set of its font (Windows code pages, the
// East Asian double-byte sets; the Symbol font's own encoding when `faceName` is "Symbol").
std::vector<TextChar> DecodeText(const QByteArray& bytes, std::uint8_t charSet,
                                 const QByteArray& faceName);

// A face name in the font's character set as a family name (a text face for Symbol).
QString DecodeFaceName(const QByteArray& faceName, std::uint8_t charSet);

}  // namespace vorkel::imaging::wmf
