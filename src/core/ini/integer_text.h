#pragma once

#include <optional>
#include <string_view>

namespace vorkel::ini {

// Reads an integer as the store's integer reader does: an optional "+" or "-", then decimal
// digits, or "0x", "0X" or "$" and up to 32 bits of hexadecimal digits (taken as a signed 32-bit
// value, so "$FFFFFFFF" is -1). Anything else, an empty text or a decimal value outside the int
// range gives nothing.
std::optional<int> ParseIntegerText(std::string_view text);

}  // namespace vorkel::ini
