#include "core/ini/case_fold.h"

#include <QChar>

#include <array>

namespace vorkel::ini {
namespace {

constexpr std::array<unsigned char, 128> MakeAsciiLower() {
    std::array<unsigned char, 128> table{};
    for (unsigned c = 0; c < 128; ++c) {
        table[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return table;
}
constexpr std::array<unsigned char, 128> kAsciiLower = MakeAsciiLower();

// Stands for a byte that does not start a valid UTF-8 sequence.
constexpr char32_t kRawByteBase = 0x110000;

// Decodes one strict UTF-8 sequence at s[i]; returns its length, 0 when invalid.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t min = 0;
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
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}

// Walks a string one folded character at a time.
class FoldCursor {
  public:
    explicit FoldCursor(std::string_view s) : s_(s) {}
    bool AtEnd() const { return i_ >= s_.size(); }
    char32_t Next() {
        const auto c = static_cast<unsigned char>(s_[i_]);
        if (c < 0x80) {
            ++i_;
            return kAsciiLower[c];
        }
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(s_, i_, cp);
        if (len == 0) {
            ++i_;
            return kRawByteBase + c;
        }
        i_ += len;
        return QChar::toCaseFolded(cp);
    }

  private:
    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

std::uint32_t FoldedHash(std::string_view utf8) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::size_t i = 0;
    // Fast path while the text is ASCII.
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80) {
            break;
        }
        h = (h ^ kAsciiLower[c]) * kPrime;
        ++i;
    }
    if (i < utf8.size()) {
        FoldCursor rest(utf8.substr(i));
        while (!rest.AtEnd()) {
            h = (h ^ rest.Next()) * kPrime;
        }
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

bool FoldedEqual(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    FoldCursor x(a);
    FoldCursor y(b);
    while (!x.AtEnd() && !y.AtEnd()) {
        if (x.Next() != y.Next()) {
            return false;
        }
    }
    return x.AtEnd() && y.AtEnd();
}

}  // namespace vorkel::ini
