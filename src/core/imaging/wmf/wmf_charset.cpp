#include "core/imaging/wmf/wmf_charset.h"

#include <iconv.h>

#include <array>
#include <cerrno>

namespace vorkel::imaging::wmf {

namespace {

constexpr std::uint8_t kSymbolCharset = 2;

// The Symbol font's encoding from 0x20 to 0xFF as Unicode (0 where it has no character).
constexpr std::array<char16_t, 224> kSymbolToUnicode = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,  // 0x20
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,  // 0x28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 0x38
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,  // 0x40
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,  // 0x48
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,  // 0x50
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,  // 0x58
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,  // 0x60
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,  // 0x68
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,  // 0x70
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x0000,  // 0x78
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 0x80
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 0x88
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 0x90
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 0x98
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,  // 0xA0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,  // 0xA8
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,  // 0xB0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,  // 0xB8
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,  // 0xC0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,  // 0xC8
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,  // 0xD0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,  // 0xD8
    0x25CA, 0x27E8, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,  // 0xE0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,  // 0xE8
    0x0000, 0x27E9, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,  // 0xF0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x0000,  // 0xF8
};

// The iconv name of a font character set; Windows-1252 for ANSI, DEFAULT and unknown sets.
const char* EncodingOf(std::uint8_t charSet) {
    switch (charSet) {
        case 77:
            return "MACINTOSH";
        case 128:
            return "CP932";
        case 129:
            return "CP949";
        case 130:
            return "JOHAB";
        case 134:
            return "GBK";
        case 136:
            return "BIG5";
        case 161:
            return "CP1253";
        case 162:
            return "CP1254";
        case 163:
            return "CP1258";
        case 177:
            return "CP1255";
        case 178:
            return "CP1256";
        case 186:
            return "CP1257";
        case 204:
            return "CP1251";
        case 222:
            return "CP874";
        case 238:
            return "CP1250";
        case 255:
            return "CP437";
        default:
            return "CP1252";
    }
}

// A converter from one code page to UTF-16, closed on destruction.
class Converter {
  public:
    explicit Converter(const char* encoding) : cd_(iconv_open("UTF-16LE", encoding)) {}
    ~Converter() {
        if (valid()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts the first `length` bytes; true when they form whole characters.
    bool convert(const char* bytes, std::size_t length, QString* out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::array<char, 16> buffer{};
        char* in = const_cast<char*>(bytes);
        std::size_t inLeft = length;
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        if (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0) {
            return false;
        }
        const auto units = static_cast<qsizetype>((buffer.size() - outLeft) / 2);
        *out = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), units);
        return true;
    }

  private:
    iconv_t cd_;
};

bool IsSymbolFace(const QByteArray& faceName) {
    return faceName.compare("Symbol", Qt::CaseInsensitive) == 0;
}

}  // namespace

std::vector<TextChar> DecodeText(const QByteArray& bytes, std::uint8_t charSet,
                                 const QByteArray& faceName) {
    std::vector<TextChar> chars;
    chars.reserve(static_cast<std::size_t>(bytes.size()));
    if (charSet == kSymbolCharset && IsSymbolFace(faceName)) {
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            const char16_t unicode = byte >= 0x20 ? kSymbolToUnicode[byte - 0x20u] : 0;
            chars.push_back({unicode != 0 ? QString(QChar(unicode)) : QString(QChar(u' ')), 1});
        }
        return chars;
    }
    if (charSet == kSymbolCharset) {
        // Other symbol fonts have no Unicode counterpart here: their bytes are shown as Latin-1.
        for (const char c : bytes) {
            chars.push_back({QString(QChar(static_cast<unsigned char>(c))), 1});
        }
        return chars;
    }
    Converter converter(EncodingOf(charSet));
    for (qsizetype i = 0; i < bytes.size();) {
        QString text;
        if (converter.valid() && converter.convert(bytes.constData() + i, 1, &text)) {
            chars.push_back({text, 1});
            ++i;
        } else if (converter.valid() && i + 1 < bytes.size() &&
                   converter.convert(bytes.constData() + i, 2, &text)) {
            chars.push_back({text, 2});
            i += 2;
        } else {
            chars.push_back({QString(QChar(static_cast<unsigned char>(bytes[i]))), 1});
            ++i;
        }
    }
    return chars;
}

QString DecodeFaceName(const QByteArray& faceName, std::uint8_t charSet) {
    if (IsSymbolFace(faceName)) {
        // Its text is turned into Unicode Greek and mathematical characters: a text face holds
        // them, and fonts that stand in for Symbol here may not fall back for the rest.
        return QStringLiteral("Times New Roman");
    }
    if (charSet == kSymbolCharset) {
        return QString::fromLatin1(faceName);
    }
    QString name;
    for (const TextChar& c : DecodeText(faceName, charSet, {})) {
        name += c.text;
    }
    return name;
}

}  // namespace vorkel::imaging::wmf
