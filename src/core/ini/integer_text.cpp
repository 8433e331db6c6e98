/*
 * Parses an optionally signed decimal or hexadecimal integer into an int, returning nothing for
 * malformed or out-of-range text.
 */
#include "core/ini/integer_text.h"

#include <cstdint>

namespace vorkel::ini {
namespace {

// Gives the value 0 to 15 of one hex digit in either case, or -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<int> ParseIntegerText(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // Hex may fill all 32 bits, while decimal allows one more on the negative side, so
    // "-2147483648" is accepted.
    const std::uint64_t limit =
        base == 16 ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        const int digit = base == 16 ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0) {
            return std::nullopt;
        }
        magnitude =
            magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Checking after every digit keeps the product below 0xFFFFFFFF * 16 + 15, far inside 64
        // bits.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    // Two's complement wrap-around: hexadecimal values fill all 32 bits.
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative) {
        // Unsigned negation wraps: "-2147483648" gives 0x80000000, which is INT_MIN, and "-$1"
        // gives -1.
        bits = 0u - bits;
    }
    return static_cast<int>(bits);
}

}  // namespace vorkel::ini
