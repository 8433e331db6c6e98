/*
 * Declares the libheif functions the HEIF reader calls and the lazily loaded table that holds
 * them; one X-macro list drives both the table's members and their resolution by name.
 */
#pragma once

#include <QString>

#include <libheif/heif.h>

#include "core/imaging/codec_library.h"

// Adding a name here adds a typed member and its lookup; a name libheif lacks makes the whole
// table fail to load.
#define VORKEL_HEIF_FUNCTIONS(X)                 \
    X(heif_context_alloc)                        \
    X(heif_context_free)                         \
    X(heif_context_get_primary_image_handle)     \
    X(heif_context_read_from_reader)             \
    X(heif_context_set_maximum_image_size_limit) \
    X(heif_decode_image)                         \
    X(heif_decoding_options_alloc)               \
    X(heif_decoding_options_free)                \
    X(heif_image_get_bits_per_pixel_range)       \
    X(heif_image_get_height)                     \
    X(heif_image_get_plane_readonly)             \
    X(heif_image_get_width)                      \
    X(heif_image_handle_get_height)              \
    X(heif_image_handle_get_ispe_height)         \
    X(heif_image_handle_get_ispe_width)          \
    X(heif_image_handle_get_width)               \
    X(heif_image_handle_has_alpha_channel)       \
    X(heif_image_handle_release)                 \
    X(heif_image_release)

namespace vorkel::imaging::heif {

// Each member is a null-initialized pointer typed as the declaration in libheif/heif.h.
struct HeifFunctions {
    VORKEL_HEIF_FUNCTIONS(VORKEL_CODEC_MEMBER)
};

// libheif's functions, loaded on first use; nullptr (and the reason in `whyNot`) when they cannot
// be.
const HeifFunctions* Heif(QString* whyNot = nullptr);

}  // namespace vorkel::imaging::heif
