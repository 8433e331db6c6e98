/*
 * Reverses PNG row filters in place: the filter type picks None, Sub, Up, Average or Paeth, and
 * each byte is rebuilt from the byte one pixel to its left (`Channels` bytes back) and the same
 * byte in `above`, the row before, already unfiltered. Unfilter turns the channel count into a
 * template argument so that distance is a constant. With SSE2, Average and Paeth for 3 and 4 bytes
 * a pixel run a pixel at a time in 16-bit lanes; otherwise byte loops do. Rows must be done top to
 * bottom, since each needs the one before rebuilt.
 */
#include "core/imaging/png/png_unfilter.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorkel::imaging::png {
namespace {

// Picks the neighbour closest to a + b - c, ties going to a, then b. With a = 10, b = 20, c = 15:
// p = 15, pa = 5, pb = 5, pc = 0, so c is chosen.
std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) {
        return static_cast<std::uint8_t>(a);
    }
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

template <int Channels>
void UnfilterSub(std::uint8_t* row, std::size_t bytes) {
    // The first pixel's bytes have no left neighbour (zero), so they stay; with 3 channels byte 3
    // adds byte 0, and so on.
    for (std::size_t i = Channels; i < bytes; ++i) {
        row[i] = static_cast<std::uint8_t>(row[i] + row[i - Channels]);
    }
}

void UnfilterUp(std::uint8_t* row, const std::uint8_t* above, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
        row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
    }
}

template <int Channels>
void UnfilterAverage(std::uint8_t* row, const std::uint8_t* above, std::size_t bytes) {
    // For the first pixel the left neighbour is zero, leaving half of the byte above.
    for (std::size_t i = 0; i < Channels && i < bytes; ++i) {
        row[i] = static_cast<std::uint8_t>(row[i] + (above[i] >> 1));
    }
    for (std::size_t i = Channels; i < bytes; ++i) {
        // The sum is taken in int before halving, so 200 + 100 gives 150 with no 8-bit wrap; only
        // the final add wraps modulo 256.
        row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - Channels] + above[i]) >> 1));
    }
}

template <int Channels>
void UnfilterPaeth(std::uint8_t* row, const std::uint8_t* above, std::size_t bytes) {
    for (std::size_t i = 0; i < Channels && i < bytes; ++i) {
        row[i] = static_cast<std::uint8_t>(row[i] + above[i]);  // Paeth(0, b, 0) is b
    }
    for (std::size_t i = Channels; i < bytes; ++i) {
        // Left, above and upper-left, the last being zero-free only from the second pixel on.
        row[i] = static_cast<std::uint8_t>(row[i] +
                                           Paeth(row[i - Channels], above[i], above[i - Channels]));
    }
}

#if defined(__SSE2__)

// Average and Paeth for 3 and 4 bytes a pixel, a pixel at a time in 16-bit lanes: the same
// results as the byte loops above, several times as fast (these two filters chain each pixel
// to the one before, which the byte loops pay for byte by byte).

// A pixel's bytes to 16-bit lanes and back, in registers (three bytes copied through memory
// would make each load wait for the narrower stores before it).
template <int Channels>
__m128i LoadPixel(const std::uint8_t* p) {
    // Only the pixel's own bytes are read (three for RGB, its fourth lane zero), then widened to
    // 16-bit lanes.
    std::uint32_t v = 0;
    if constexpr (Channels == 4) {
        std::memcpy(&v, p, 4);
    } else {
        v = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
    }
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), _mm_setzero_si128());
}

template <int Channels>
void StorePixel(std::uint8_t* p, __m128i lanes) {
    // Lanes are masked to 0–255 before this, so the saturating pack only narrows.
    const auto v = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
    if constexpr (Channels == 4) {
        std::memcpy(p, &v, 4);
    } else {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v >> 16);
    }
}

// max(x, -x); the differences here stay within ±510, well inside 16 bits.
__m128i Abs16(__m128i x) {
    return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x));
}

template <int Channels>
void UnfilterAveragePixels(std::uint8_t* row, const std::uint8_t* above, std::size_t bytes) {
    // `a` carries the previous rebuilt pixel, zero for the first; the mask keeps each lane modulo
    // 256 after the add.
    const __m128i low = _mm_set1_epi16(0xFF);
    __m128i a = _mm_setzero_si128();
    for (std::size_t i = 0; i < bytes; i += Channels) {
        const __m128i b = LoadPixel<Channels>(above + i);
        const __m128i x = LoadPixel<Channels>(row + i);
        a = _mm_and_si128(_mm_add_epi16(x, _mm_srli_epi16(_mm_add_epi16(a, b), 1)), low);
        StorePixel<Channels>(row + i, a);
    }
}

template <int Channels>
void UnfilterPaethPixels(std::uint8_t* row, const std::uint8_t* above, std::size_t bytes) {
    const __m128i low = _mm_set1_epi16(0xFF);
    // Left and upper-left both start at zero for the first pixel.
    __m128i a = _mm_setzero_si128();
    __m128i c = _mm_setzero_si128();
    for (std::size_t i = 0; i < bytes; i += Channels) {
        const __m128i b = LoadPixel<Channels>(above + i);
        const __m128i x = LoadPixel<Channels>(row + i);
        // p = a + b - c: |p - a| = |b - c|, |p - b| = |a - c|, |p - c| = |(b - c) + (a - c)|.
        const __m128i bc = _mm_sub_epi16(b, c);
        const __m128i ac = _mm_sub_epi16(a, c);
        const __m128i pa = Abs16(bc);
        const __m128i pb = Abs16(ac);
        const __m128i pc = Abs16(_mm_add_epi16(bc, ac));
        const __m128i least = _mm_min_epi16(pa, _mm_min_epi16(pb, pc));
        // The masks keep Paeth's tie order: a wherever pa is least, b where pb is least and a was
        // not taken, c otherwise.
        const __m128i takeA = _mm_cmpeq_epi16(pa, least);
        const __m128i takeB = _mm_andnot_si128(takeA, _mm_cmpeq_epi16(pb, least));
        const __m128i takeC = _mm_andnot_si128(_mm_or_si128(takeA, takeB), _mm_set1_epi16(-1));
        const __m128i predictor =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(takeA, a), _mm_and_si128(takeB, b)),
                         _mm_and_si128(takeC, c));
        a = _mm_and_si128(_mm_add_epi16(x, predictor), low);
        // This pixel's above is the next pixel's upper-left.
        c = b;
        StorePixel<Channels>(row + i, a);
    }
}

constexpr bool kPixelLanes = true;

#else

constexpr bool kPixelLanes = false;

// Not called without SSE2 (kPixelLanes is false).
template <int Channels>
void UnfilterAveragePixels(std::uint8_t*, const std::uint8_t*, std::size_t) {}
template <int Channels>
void UnfilterPaethPixels(std::uint8_t*, const std::uint8_t*, std::size_t) {}

#endif

// Filter types 0–4; any other type returns false and leaves the row untouched.
template <int Channels>
bool UnfilterAs(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above,
                std::size_t bytes) {
    switch (filter) {
        case 0:
            return true;
        case 1:
            UnfilterSub<Channels>(row, bytes);
            return true;
        case 2:
            UnfilterUp(row, above, bytes);
            return true;
        case 3:
            // One and two bytes a pixel use the byte loops even with SSE2.
            if constexpr (kPixelLanes && Channels >= 3) {
                UnfilterAveragePixels<Channels>(row, above, bytes);
            } else {
                UnfilterAverage<Channels>(row, above, bytes);
            }
            return true;
        case 4:
            if constexpr (kPixelLanes && Channels >= 3) {
                UnfilterPaethPixels<Channels>(row, above, bytes);
            } else {
                UnfilterPaeth<Channels>(row, above, bytes);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace

// Channel counts other than 1, 2 and 3 are treated as 4.
bool Unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t bytes,
              int channels) {
    switch (channels) {
        case 1:
            return UnfilterAs<1>(filter, row, above, bytes);
        case 2:
            return UnfilterAs<2>(filter, row, above, bytes);
        case 3:
            return UnfilterAs<3>(filter, row, above, bytes);
        default:
            return UnfilterAs<4>(filter, row, above, bytes);
    }
}

}  // namespace vorkel::imaging::png
