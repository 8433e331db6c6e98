/*
 * Declares the table of libtiff functions loaded at run time and the accessor that loads it. One
 * name list builds both the table's members and the loader's lookups, so the two stay in step.
 */
#pragma once

#include <QString>

#include <tiffio.h>

#include "core/imaging/codec_library.h"

// X-macro list of the libtiff calls the readers make: each name goes to X, which makes either a
// table member or a resolve step.
#define VORKEL_TIFF_FUNCTIONS(X)            \
    X(TIFFClientOpenExt)                    \
    X(TIFFClose)                            \
    X(TIFFGetField)                         \
    X(TIFFGetFieldDefaulted)                \
    X(TIFFGetStrileByteCountWithErr)        \
    X(TIFFGetStrileOffsetWithErr)           \
    X(TIFFIsCODECConfigured)                \
    X(TIFFIsTiled)                          \
    X(TIFFNumberOfStrips)                   \
    X(TIFFNumberOfTiles)                    \
    X(TIFFOpenOptionsAlloc)                 \
    X(TIFFOpenOptionsFree)                  \
    X(TIFFOpenOptionsSetErrorHandlerExtR)   \
    X(TIFFOpenOptionsSetMaxSingleMemAlloc)  \
    X(TIFFOpenOptionsSetWarningHandlerExtR) \
    X(TIFFRGBAImageBegin)                   \
    X(TIFFRGBAImageEnd)                     \
    X(TIFFRGBAImageGet)                     \
    X(TIFFRGBAImageOK)                      \
    X(TIFFStripSize64)                      \
    X(TIFFTileSize64)                       \
    X(TIFFVStripSize64)

namespace vorkel::imaging::tiff {

// One member per listed function, made by VORKEL_CODEC_MEMBER; a new libtiff call needs its name
// added to the list above.
struct TiffFunctions {
    VORKEL_TIFF_FUNCTIONS(VORKEL_CODEC_MEMBER)
};

// libtiff's functions, loaded on first use; nullptr (and the reason in `whyNot`) when they cannot
// be.
const TiffFunctions* Tiff(QString* whyNot = nullptr);

}  // namespace vorkel::imaging::tiff
