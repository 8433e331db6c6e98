/*
 * Loads libheif's function table once per process through LoadCodecOnce.
 */
#include "core/imaging/heif/heif_library.h"

namespace vorkel::imaging::heif {

const HeifFunctions* Heif(QString* whyNot) {
    return LoadCodecOnce<HeifFunctions>(
        [](HeifFunctions& table, QString& error) {
            CodecLibrary library(VORKEL_HEIF_SONAME);
            // The && chain stops at the first missing function, so error() names that one.
            const bool loaded = library.isOpen() VORKEL_HEIF_FUNCTIONS(VORKEL_CODEC_RESOLVE);
            error = library.error();
            return loaded;
        },
        whyNot);
}

}  // namespace vorkel::imaging::heif
