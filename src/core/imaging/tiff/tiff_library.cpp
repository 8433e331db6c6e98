/*
 * Loads libtiff's function table once through LoadCodecOnce, from the library named by
 * VORKEL_TIFF_SONAME.
 */
#include "core/imaging/tiff/tiff_library.h"

namespace vorkel::imaging::tiff {

const TiffFunctions* Tiff(QString* whyNot) {
    return LoadCodecOnce<TiffFunctions>(
        [](TiffFunctions& table, QString& error) {
            CodecLibrary library(VORKEL_TIFF_SONAME);
            // The resolve steps continue the expression after isOpen(); the library's error text
            // is passed back whether or not this succeeds.
            const bool loaded = library.isOpen() VORKEL_TIFF_FUNCTIONS(VORKEL_CODEC_RESOLVE);
            error = library.error();
            return loaded;
        },
        whyNot);
}

}  // namespace vorkel::imaging::tiff
