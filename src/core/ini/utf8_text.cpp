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
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[i + 1].unicode());
            ++i;
            put(0xF0 | (c >> 18));
            put(0x80 | ((c >> 12) & 0x3F));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
            continue;
        }
        if (QChar::isSurrogate(c)) {
            c = 0xFFFD;
        }
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return static_cast<std::size_t>(w - out);
}

}  // namespace

Utf8Text::Utf8Text(QStringView text) {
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
