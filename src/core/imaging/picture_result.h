#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include <QString>

namespace vorkel::imaging {

// Why a picture file did not load. Readers fill in what they know; `text()` is what the user
// reads (status bar, vorkel-compose's error output, the log) after the path.
struct PictureError {
    enum class Kind {
        Absent,       // no file at the path, or an empty path
        NotAFile,     // a folder, a pipe, a device...: only regular files are read
        Unreadable,   // the file system refused the read; `detail` is the system's reason
        Unsupported,  // a kind of picture Vorkel does not read (by extension, or a variant of a
                      // format it reads: a 12-bit JPEG, a BMP compression, ...)
        Damaged,      // the content breaks its format; `offset` says where when it is known
        TooLarge,     // beyond the pixel or memory limits of limits.h (or memory ran out)
        TooComplex,   // asks for more work than the limits allow (JPEG scans, metafile records)
    };

    Kind kind = Kind::Damaged;
    QString detail;            // the reader's own words, English, may be empty
    std::int64_t offset = -1;  // byte of the file where the damage was found; -1: not known

    static PictureError Of(Kind kind, QString detail = {}, std::int64_t offset = -1) {
        return {kind, std::move(detail), offset};
    }
    // The error with `delta` added to a known offset (for a part read from inside a file).
    PictureError shifted(std::int64_t delta) const {
        PictureError moved = *this;
        if (moved.offset >= 0) {
            moved.offset += delta;
        }
        return moved;
    }

    // One line, lower case first: "damaged at byte 4113: Corrupt JPEG data: premature end of
    // data segment", "too large: 40000 x 30000 pixels", "unsupported kind of picture: .png".
    QString text() const;
};

// A value or the reason there is none. Reads like std::optional (`if (result)`, `*result`,
// `result->`) so callers that only ask "did it load" stay short; `error()` holds the reason and
// may only be asked when there is no value.
template <typename T>
class [[nodiscard]] PictureResult {
  public:
    PictureResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    PictureResult(PictureError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }
    const PictureError& error() const { return std::get<1>(state_); }
    // The value, the reason dropped.
    std::optional<T> asOptional() const& {
        return has_value() ? std::optional<T>(**this) : std::nullopt;
    }

    // The same error for a result of another type (to pass a reader's failure on).
    template <typename U>
    PictureResult<U> failure() const {
        return error();
    }

    friend bool operator==(const PictureResult& result, const T& value) {
        return result.has_value() && *result == value;
    }

  private:
    std::variant<T, PictureError> state_;
};

}  // namespace vorkel::imaging
