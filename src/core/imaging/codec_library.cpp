/*
 * Opens a codec's shared library with dlopen and looks up its functions with dlsym, keeping in
 * error_ the loader's reason for the latest failure, prefixed with the library's name.
 */
#include "core/imaging/codec_library.h"

#include <dlfcn.h>

namespace vorkel::imaging {

namespace {

QString LoaderError() {
    const char* text = dlerror();
    return text != nullptr ? QString::fromLocal8Bit(text) : QStringLiteral("unknown reason");
}

}  // namespace

CodecLibrary::CodecLibrary(const char* soname)
    : soname_(QString::fromLatin1(soname)), handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) {
        error_ = QStringLiteral("%1 could not be loaded: %2").arg(soname_, LoaderError());
    }
}

void* CodecLibrary::symbol(const char* name) {
    if (handle_ == nullptr) {
        return nullptr;
    }
    // Clears any earlier loader message, so the text LoaderError reads belongs to this lookup.
    dlerror();
    void* found = dlsym(handle_, name);
    if (found == nullptr) {
        error_ = QStringLiteral("%1 lacks %2: %3")
                     .arg(soname_, QString::fromLatin1(name), LoaderError());
    }
    return found;
}

}  // namespace vorkel::imaging
