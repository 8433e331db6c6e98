#include "core/compose/resample_kernels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorkel::compose {

namespace {

#if defined(__SSE2__)

Pixel4 Unpack(std::uint32_t p) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(p));
    const __m128i words = _mm_unpacklo_epi8(bytes, zero);
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero));
}

// Rounded half up and clamped to 0..255, as the portable version below.
std::uint32_t Pack(Pixel4 v) {
    const __m128 clamped =
        _mm_min_ps(_mm_max_ps(v + _mm_set1_ps(0.5f), _mm_setzero_ps()), _mm_set1_ps(255.0f));
    const __m128i ints = _mm_cvttps_epi32(clamped);
    const __m128i words = _mm_packs_epi32(ints, ints);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

#else

Pixel4 Unpack(std::uint32_t p) {
    return Pixel4{static_cast<float>(p & 0xFFu), static_cast<float>((p >> 8) & 0xFFu),
                  static_cast<float>((p >> 16) & 0xFFu), static_cast<float>(p >> 24)};
}

std::uint32_t ToByte(float v) {
    return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

std::uint32_t Pack(Pixel4 v) {
    return ToByte(v[0]) | (ToByte(v[1]) << 8) | (ToByte(v[2]) << 16) | (ToByte(v[3]) << 24);
}

#endif

Pixel4 Splat(float w) {
    return Pixel4{w, w, w, w};
}

}  // namespace

std::vector<Pixel4> SplatWeights(const AxisWeights& axis) {
    std::vector<Pixel4> splat;
    splat.reserve(axis.weights.size());
    for (float w : axis.weights) {
        splat.push_back(Splat(w));
    }
    return splat;
}

// Four partial sums keep the additions from waiting on each other.
void ResampleRowAcross(const std::uint32_t* in, const AxisWeights& across,
                       const std::vector<Pixel4>& weights, int first, int columns,
                       std::vector<Pixel4>& unpacked, Pixel4* out) {
    if (across.isIdentity()) {
        for (int x = 0; x < columns; ++x) {
            out[x] = Unpack(in[first + x]);
        }
        return;
    }
    const auto firstIndex = static_cast<std::size_t>(first);
    const auto lastIndex = static_cast<std::size_t>(first + columns - 1);
    const int sourceEnd = across.first[lastIndex] + across.count[lastIndex];
    for (int x = across.first[firstIndex]; x < sourceEnd; ++x) {
        unpacked[static_cast<std::size_t>(x)] = Unpack(in[x]);
    }
    for (int x = 0; x < columns; ++x) {
        const auto i = static_cast<std::size_t>(first + x);
        const Pixel4* taps = unpacked.data() + across.first[i];
        const Pixel4* w = weights.data() + across.offset[i];
        const int count = across.count[i];
        Pixel4 s0 = taps[0] * w[0];
        Pixel4 s1 = {};
        Pixel4 s2 = {};
        Pixel4 s3 = {};
        int k = 1;
        for (; k + 3 < count; k += 4) {
            s0 += taps[k] * w[k];
            s1 += taps[k + 1] * w[k + 1];
            s2 += taps[k + 2] * w[k + 2];
            s3 += taps[k + 3] * w[k + 3];
        }
        for (; k < count; ++k) {
            s1 += taps[k] * w[k];
        }
        out[x] = (s0 + s1) + (s2 + s3);
    }
}

// Four pixels side by side, so that their sums proceed independently.
void ResampleRowDown(const Pixel4* const* rows, const float* w, int count, std::size_t width,
                     std::uint32_t* out) {
    std::size_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const Pixel4 w0 = Splat(w[0]);
        Pixel4 a0 = rows[0][x] * w0;
        Pixel4 a1 = rows[0][x + 1] * w0;
        Pixel4 a2 = rows[0][x + 2] * w0;
        Pixel4 a3 = rows[0][x + 3] * w0;
        for (int k = 1; k < count; ++k) {
            const Pixel4* r = rows[k] + x;
            const Pixel4 wk = Splat(w[k]);
            a0 += r[0] * wk;
            a1 += r[1] * wk;
            a2 += r[2] * wk;
            a3 += r[3] * wk;
        }
        out[x] = Pack(a0);
        out[x + 1] = Pack(a1);
        out[x + 2] = Pack(a2);
        out[x + 3] = Pack(a3);
    }
    for (; x < width; ++x) {
        Pixel4 sum = rows[0][x] * Splat(w[0]);
        for (int k = 1; k < count; ++k) {
            sum += rows[k][x] * Splat(w[k]);
        }
        out[x] = Pack(sum);
    }
}

void PickRow(const std::uint32_t* in, const int* column, int width, std::uint32_t* out) {
    for (int x = 0; x < width; ++x) {
        out[x] = in[column[x]];
    }
}

}  // namespace vorkel::compose
