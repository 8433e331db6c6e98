#pragma once

#include <QString>

#include <webp/decode.h>
#include <webp/demux.h>

#include "core/imaging/codec_library.h"

#define VORKEL_WEBP_FUNCTIONS(X)     \
    X(WebPGetFeaturesInternal)       \
    X(WebPInitDecoderConfigInternal) \
    X(WebPDecode)                    \
    X(WebPFreeDecBuffer)

#define VORKEL_WEBPDEMUX_FUNCTIONS(X)     \
    X(WebPAnimDecoderOptionsInitInternal) \
    X(WebPAnimDecoderNewInternal)         \
    X(WebPAnimDecoderGetInfo)             \
    X(WebPAnimDecoderGetNext)             \
    X(WebPAnimDecoderDelete)

namespace vorkel::imaging::webp {

struct WebpFunctions {
    VORKEL_WEBP_FUNCTIONS(VORKEL_CODEC_MEMBER)
    VORKEL_WEBPDEMUX_FUNCTIONS(VORKEL_CODEC_MEMBER)
};

// libwebp's and libwebpdemux's functions, loaded on first use; nullptr (and the reason in `whyNot`)
// when they cannot be.
const WebpFunctions* Webp(QString* whyNot = nullptr);

}  // namespace vorkel::imaging::webp
