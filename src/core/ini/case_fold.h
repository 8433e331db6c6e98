#pragma once

#include <cstdint>
#include <string_view>

// Case-insensitive hashing and comparison of UTF-8 names, for every letter: each character is
// replaced by its simple case folding. The characters are read by DecodeStoredChar, as
// DecodeStoredText reads them (bytes outside valid UTF-8 included), so that a name shown from the
// file finds its entry again.
namespace vorkel::ini {

std::uint32_t FoldedHash(std::string_view utf8);
bool FoldedEqual(std::string_view a, std::string_view b);

}  // namespace vorkel::ini
