#include "core/ini/case_fold.h"

#include "core/ini/utf8_text.h"

#include <QChar>

#include <array>
#include <cstring>
#include <string>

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
        const StoredChar stored = DecodeStoredChar(s_, i_);
        i_ += stored.length;
        return QChar::toCaseFolded(stored.code);
    }

  private:
    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;

// Lower-cases the ASCII letters of eight ASCII bytes at once.
std::uint64_t LowerAsciiWord(std::uint64_t w) {
    const std::uint64_t aboveA = w + kOnes * (0x80 - 'A');
    const std::uint64_t aboveZ = w + kOnes * (0x80 - 'Z' - 1);
    return w | (((aboveA ^ aboveZ) & kHighBits) >> 2);
}

std::uint64_t MixWord(std::uint64_t h, std::uint64_t w) {
    h = (h ^ w) * kMix;
    return h ^ (h >> 29);
}

// The bytes from i to n (fewer than eight) zero-padded into a word.
std::uint64_t TailWord(const unsigned char* p, std::size_t n, std::size_t i) {
    std::uint64_t w = 0;
    if (n >= 8) {
        // The last eight bytes, shifted so that only the unhashed ones remain.
        std::memcpy(&w, p + n - 8, 8);
        return w >> (8 * (8 - (n - i)));
    }
    for (std::size_t k = n; k-- > i;) {
        w = (w << 8) | p[k];
    }
    return w;
}

std::uint32_t Finish(std::uint64_t h) {
    h *= kMix;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// Hashes canonical (already folded) bytes eight at a time, as FoldedHash hashes ASCII.
std::uint32_t HashBytes(const unsigned char* p, std::size_t n) {
    std::uint64_t h = 0x243F6A8885A308D3ull ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = MixWord(h, w);
    }
    if (i < n) {
        h = MixWord(h, TailWord(p, n, i));
    }
    return Finish(h);
}

// Appends a folded character, as UTF-8, to the canonical byte stream that the hash reads.
void AppendCanonical(std::string& out, char32_t cp) {
    auto put = [&out](unsigned v) { out.push_back(static_cast<char>(v)); };
    if (cp < 0x80) {
        put(static_cast<unsigned>(cp));
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::uint32_t FoldedHash(std::string_view utf8) {
    // ASCII text, the usual case, is hashed in the same pass that checks it.
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::uint64_t h = 0x243F6A8885A308D3ull ^ n;
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        seen |= w;
        h = MixWord(h, LowerAsciiWord(w));
    }
    if (i < n) {
        const std::uint64_t w = TailWord(p, n, i);
        seen |= w;
        h = MixWord(h, LowerAsciiWord(w));
    }
    if ((seen & kHighBits) == 0) {
        return Finish(h);
    }
    // Equal foldings give equal canonical streams, so equal hashes.
    std::string canonical;
    canonical.reserve(n + 8);
    FoldCursor cursor(utf8);
    while (!cursor.AtEnd()) {
        AppendCanonical(canonical, cursor.Next());
    }
    return HashBytes(reinterpret_cast<const unsigned char*>(canonical.data()), canonical.size());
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
