/*
 * Converts between QString's UTF-16 and the store's bytes. Utf8Text encodes a string into UTF-8,
 * in its fixed local buffer or, when the worst case exceeds that buffer, in a heap buffer. Lone
 * surrogates become U+FFFD on the way. DecodeStoredText turns stored bytes back into a QString. It
 * reads strict UTF-8 sequences and maps each byte that starts no valid sequence through
 * CodePointOfStrayByte, so no byte string makes decoding fail.
 */
#include "core/ini/utf8_text.h"

namespace vorkel::ini {
namespace {

// Writes the UTF-8 of `text` to `out`, which holds at least 3 bytes per UTF-16 unit.
std::size_t Encode(QStringView text, char* out) {
    char* w = out;
    auto put = [&w](char32_t v) { *w++ = static_cast<char>(v); };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            put(c);
            continue;
        }
        if (c < 0x800) {
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
            continue;
        }
        // A valid pair is two units that give four bytes, which stays within the
        // three-bytes-per-unit bound.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[i + 1].unicode());
            ++i;
            put(0xF0 | (c >> 18));
            put(0x80 | ((c >> 12) & 0x3F));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
            continue;
        }
        // A lone surrogate would not be valid UTF-8, so it is replaced by U+FFFD.
        if (QChar::isSurrogate(c)) {
            c = 0xFFFD;
        }
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return static_cast<std::size_t>(w - out);
}

// Decodes one strict UTF-8 sequence at s[i] into cp; returns its length, 0 when invalid.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t min = 0;
    // Lead bytes C0, C1 and F5 to FF are rejected outright, since they can only start overlong or
    // out-of-range sequences.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1Fu;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0Fu;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid.
    if (s.size() - i < len) {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0u) != 0x80u) {
            return 0;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // The minimum rejects overlong three- and four-byte forms, and UTF-16 surrogate values are
    // never valid code points.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}

}  // namespace

char32_t CodePointOfStrayByte(unsigned char byte) {
    static constexpr char16_t kWindows1252[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Bytes 0x80 to 0x9F are looked up in the table, and every other byte keeps its own value as a
    // code point.
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252[byte - 0x80] : byte;
}

StoredChar DecodeStoredChar(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        return {b, 1};
    }
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(s, i, cp);
    // Only the one byte is consumed, so decoding picks up again at the next byte. For example,
    // "\xC3(" gives U+00C3 and then "(".
    if (len == 0) {
        return {CodePointOfStrayByte(b), 1};
    }
    return {cp, len};
}

QString DecodeStoredText(std::string_view bytes) {
    std::size_t i = 0;
    // An all-ASCII text is converted in one call, with no per-byte work.
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) {
        ++i;
    }
    if (i == bytes.size()) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    QString text;
    // The number of UTF-16 units never exceeds the number of bytes, since each four-byte sequence
    // yields only two units.
    text.reserve(static_cast<qsizetype>(bytes.size()));
    text.append(QLatin1StringView(bytes.data(), static_cast<qsizetype>(i)));
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {  // the usual case, without a call
            text.append(QChar(b));
            ++i;
            continue;
        }
        const StoredChar c = DecodeStoredChar(bytes, i);
        i += c.length;
        const char32_t cp = c.code;
        // Code points above U+FFFF are appended as a surrogate pair.
        if (QChar::requiresSurrogates(cp)) {
            text.append(QChar(QChar::highSurrogate(cp)));
            text.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            text.append(QChar(static_cast<char16_t>(cp)));
        }
    }
    return text;
}

Utf8Text::Utf8Text(QStringView text) {
    // Three bytes per UTF-16 unit is the most that Encode writes.
    const auto worst = static_cast<std::size_t>(text.size()) * 3;
    char* out = local_.data();
    if (worst > local_.size()) {
        heap_.resize(worst);
        out = heap_.data();
    }
    data_ = out;
    size_ = Encode(text, out);
}

}  // namespace vorkel::ini
