#pragma once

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

}  // namespace vorkel::ini
