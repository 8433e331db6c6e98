#include "core/compose/resample.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/compose/resample_weights.h"

namespace vorkel::compose {

namespace {

using imaging::Bitmap32;

// Four channels of one pixel as floats, in memory order (blue, green, red, alpha).
using Pixel4 = float __attribute__((vector_size(16)));

#if defined(__SSE2__)

Pixel4 Unpack(std::uint32_t p) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(p));
    const __m128i words = _mm_unpacklo_epi8(bytes, zero);
    return Pixel4(_mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero)));
}

// Rounded half up and clamped to 0..255, as the portable version below.
std::uint32_t Pack(Pixel4 v) {
    const __m128 clamped = _mm_min_ps(_mm_max_ps(__m128(v) + _mm_set1_ps(0.5f), _mm_setzero_ps()),
                                      _mm_set1_ps(255.0f));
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

// Runs work(begin, end) over [0, rows) in `threads` contiguous parts.
template <typename Work>
void ForRowRanges(int rows, int threads, const Work& work) {
    const int parts = std::clamp(threads, 1, std::max(1, rows / 16));
    if (parts == 1) {
        work(0, rows);
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(parts - 1));
    for (int p = 1; p < parts; ++p) {
        pool.emplace_back(work, rows * p / parts, rows * (p + 1) / parts);
    }
    work(0, rows / parts);
    for (std::thread& t : pool) {
        t.join();
    }
}

int ThreadCount(int requested) {
    if (requested > 0) {
        return requested;
    }
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// Nearest neighbour: one source pixel per target pixel, rows that repeat are copied.
void ResampleNearest(const Bitmap32& source, Bitmap32& target, int threads) {
    const Kernel& kernel = KernelOf(Filter::Nearest);
    const AxisWeights across = ComputeAxisWeights(source.width(), target.width(), kernel);
    const AxisWeights down = ComputeAxisWeights(source.height(), target.height(), kernel);
    const auto rowBytes = static_cast<std::size_t>(target.width()) * sizeof(std::uint32_t);
    ForRowRanges(target.height(), threads, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const int sourceY = down.first[static_cast<std::size_t>(y)];
            std::uint32_t* out = target.row(y);
            if (y > begin && sourceY == down.first[static_cast<std::size_t>(y - 1)]) {
                std::memcpy(out, target.row(y - 1), rowBytes);
                continue;
            }
            const std::uint32_t* in = source.row(sourceY);
            for (int x = 0; x < target.width(); ++x) {
                out[x] = in[across.first[static_cast<std::size_t>(x)]];
            }
        }
    });
}

// One source row resampled across into floats.
void ResampleRowAcross(const std::uint32_t* in, int sourceWidth, const AxisWeights& across,
                       std::vector<Pixel4>& unpacked, Pixel4* out) {
    for (int x = 0; x < sourceWidth; ++x) {
        unpacked[static_cast<std::size_t>(x)] = Unpack(in[x]);
    }
    if (across.isIdentity()) {
        std::copy(unpacked.begin(), unpacked.end(), out);
        return;
    }
    const float* weights = across.weights.data();
    for (int x = 0; x < across.targetLength; ++x) {
        const auto i = static_cast<std::size_t>(x);
        const Pixel4* taps = unpacked.data() + across.first[i];
        const float* w = weights + across.offset[i];
        Pixel4 sum = taps[0] * w[0];
        for (int k = 1; k < across.count[i]; ++k) {
            sum += taps[k] * w[k];
        }
        out[x] = sum;
    }
}

// The separable filter for the target rows [begin, end): source rows are resampled across once
// each into a ring of float rows, and each target pixel is the weighted sum down its ring rows.
void ResampleRows(const Bitmap32& source, Bitmap32& target, const AxisWeights& across,
                  const AxisWeights& down, int begin, int end) {
    const auto width = static_cast<std::size_t>(target.width());
    const auto ringSize = static_cast<std::size_t>(down.maxCount);
    std::vector<Pixel4> ring(ringSize * width);
    std::vector<int> ringRow(ringSize, -1);
    std::vector<Pixel4> unpacked(static_cast<std::size_t>(source.width()));
    std::vector<const Pixel4*> rows(ringSize);
    for (int y = begin; y < end; ++y) {
        const auto i = static_cast<std::size_t>(y);
        const int first = down.first[i];
        const int count = down.count[i];
        const float* w = down.weights.data() + down.offset[i];
        for (int k = 0; k < count; ++k) {
            const int row = first + k;
            const auto slot = static_cast<std::size_t>(row) % ringSize;
            Pixel4* rowData = ring.data() + slot * width;
            if (ringRow[slot] != row) {
                ResampleRowAcross(source.row(row), source.width(), across, unpacked, rowData);
                ringRow[slot] = row;
            }
            rows[static_cast<std::size_t>(k)] = rowData;
        }
        std::uint32_t* out = target.row(y);
        for (std::size_t x = 0; x < width; ++x) {
            Pixel4 sum = rows[0][x] * w[0];
            for (int k = 1; k < count; ++k) {
                sum += rows[static_cast<std::size_t>(k)][x] * w[k];
            }
            out[x] = Pack(sum);
        }
    }
}

}  // namespace

Bitmap32 Resample(const Bitmap32& source, QSize size, Filter filter, int threads) {
    if (source.isEmpty() || size.isEmpty()) {
        return {};
    }
    if (size == QSize(source.width(), source.height())) {
        return source;
    }
    Bitmap32 target(size.width(), size.height());
    const int threadCount = ThreadCount(threads);
    if (filter == Filter::Nearest) {
        ResampleNearest(source, target, threadCount);
        return target;
    }
    const Kernel& kernel = KernelOf(filter);
    const AxisWeights across = ComputeAxisWeights(source.width(), size.width(), kernel);
    const AxisWeights down = ComputeAxisWeights(source.height(), size.height(), kernel);
    ForRowRanges(size.height(), threadCount, [&](int begin, int end) {
        ResampleRows(source, target, across, down, begin, end);
    });
    return target;
}

}  // namespace vorkel::compose
