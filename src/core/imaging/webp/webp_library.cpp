/*
 * Loads the libwebp and libwebpdemux functions into one table through LoadCodecOnce, opening each
 * library in turn and stopping at the first that fails.
 */
#include "core/imaging/webp/webp_library.h"

namespace vorkel::imaging::webp {

const WebpFunctions* Webp(QString* whyNot) {
    return LoadCodecOnce<WebpFunctions>(
        [](WebpFunctions& table, QString& error) {
            {
                CodecLibrary library(VORKEL_WEBP_SONAME);
                if (!(library.isOpen() VORKEL_WEBP_FUNCTIONS(VORKEL_CODEC_RESOLVE))) {
                    error = library.error();
                    return false;
                }
            }
            {
                // Reached only when every libwebp function resolved; a failure here reports the
                // demux library's error instead.
                CodecLibrary library(VORKEL_WEBPDEMUX_SONAME);
                if (!(library.isOpen() VORKEL_WEBPDEMUX_FUNCTIONS(VORKEL_CODEC_RESOLVE))) {
                    error = library.error();
                    return false;
                }
            }
            return true;
        },
        whyNot);
}

}  // namespace vorkel::imaging::webp
