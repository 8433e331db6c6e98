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

// Decodes one strict UTF-8 sequence at s[i] into cp; returns its length, 0 when invalid.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp);

// The character that a byte outside valid UTF-8 stands for: text from the old ANSI files is
// read as Windows-1252 (bytes that code page leaves undefined stand for themselves).
char32_t CodePointOfStrayByte(unsigned char byte);

// Stored bytes as text: UTF-8, with stray bytes read by CodePointOfStrayByte.
QString DecodeStoredText(std::string_view bytes);

}  // namespace vorkel::ini
