#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <string>
#include <string_view>

namespace vorkel::ini {

// UTF-8 of a name or value, kept on the stack when short so that a lookup allocates nothing.
// A lone surrogate becomes U+FFFD.
class Utf8Text {
  public:
    explicit Utf8Text(QStringView text);
    std::string_view view() const { return {data_, size_}; }

  private:
    std::array<char, 256> local_;
    std::string heap_;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
};

// The character that a byte outside valid UTF-8 stands for: text from the old ANSI files is
// read as Windows-1252 (bytes that code page leaves undefined stand for themselves).
char32_t CodePointOfStrayByte(unsigned char byte);

// One character of stored text and the number of bytes it takes.
struct StoredChar {
    char32_t code = 0;
    std::size_t length = 1;
};

// The one reading of stored bytes: the character at s[i] (i < s.size()). A strict UTF-8 sequence
// (shortest form, no surrogate, at most U+10FFFF, complete) is one character; any other byte is
// one character by itself, read by CodePointOfStrayByte. (Returned by value, so that a caller's
// position stays in a register.)
StoredChar DecodeStoredChar(std::string_view s, std::size_t i);

// Stored bytes as text, read character by character by DecodeStoredChar.
QString DecodeStoredText(std::string_view bytes);

}  // namespace vorkel::ini
