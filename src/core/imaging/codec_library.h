#pragma once

#include <memory>

#include <QString>

#include "core/imaging/picture_result.h"

namespace vorkel::imaging {

// A codec's shared library, opened when a picture first needs it instead of when Vorkel starts:
// libheif with its HEVC and AV1 decoders, libtiff and libwebp with theirs cost every process
// milliseconds of dynamic linking, though few pictures need them. The library stays loaded for
// the life of the process (its functions may be in use on any thread).
class CodecLibrary {
  public:
    explicit CodecLibrary(const char* soname);

    bool isOpen() const { return handle_ != nullptr; }
    // Sets `function` to the library's function `name`; false (and the reason in error()) when
    // the library is not open or lacks it.
    template <class F>
    bool resolve(F*& function, const char* name) {
        function = reinterpret_cast<F*>(symbol(name));
        return function != nullptr;
    }
    // The loader's reason for the last failure, with the library's name.
    const QString& error() const { return error_; }

  private:
    void* symbol(const char* name);

    QString soname_;
    void* handle_ = nullptr;
    QString error_;
};

// A table of a codec's functions, filled once on first use (thread-safe); `fill(table, error)`
// opens the libraries and resolves every function, or says why it could not.
template <class Table, class Fill>
const Table* LoadCodecOnce(Fill fill, QString* whyNot) {
    struct Loaded {
        std::unique_ptr<Table> table = std::make_unique<Table>();
        QString error;
    };
    static const Loaded loaded = [&fill] {
        Loaded result;
        if (!fill(*result.table, result.error)) {
            result.table.reset();
        }
        return result;
    }();
    if (!loaded.table && whyNot != nullptr) {
        *whyNot = loaded.error;
    }
    return loaded.table.get();
}

// Why a picture cannot be read when its codec's library cannot be loaded (Vorkel is installed
// without it): a kind of picture this installation does not read.
inline PictureError CodecUnavailable(const QString& whyNot) {
    return PictureError::Of(PictureError::Kind::Unsupported, whyNot);
}

}  // namespace vorkel::imaging

// A member of a codec's table for each function of an X-macro list, typed by the codec's header.
#define VORKEL_CODEC_MEMBER(name) decltype(&::name) name = nullptr;
// Resolves each function of an X-macro list from the CodecLibrary `library` into `table`.
#define VORKEL_CODEC_RESOLVE(name) &&library.resolve(table.name, #name)
