#include "core/compose/resample.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>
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
        try {
            pool.emplace_back(work, rows * p / parts, rows * (p + 1) / parts);
        } catch (const std::system_error&) {
            work(rows * p / parts, rows * (p + 1) / parts);  // no thread to be had: do it here
        }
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

// Where the result goes: `area` of `bitmap`, wholly inside it, receives the part of the resampled
// picture whose top-left pixel is `window`.
struct Destination {
    Bitmap32& bitmap;
    QRect area;
    QPoint window;

    std::uint32_t* row(int y) const { return bitmap.row(area.top() + y) + area.left(); }
    int width() const { return area.width(); }
    int height() const { return area.height(); }
};

Pixel4 Splat(float w) {
    return Pixel4{w, w, w, w};
}

// Nearest neighbour: one source pixel per target pixel, rows that repeat are copied.
void ResampleNearest(const Bitmap32& source, QSize size, const Destination& target, int threads) {
    const Kernel& kernel = KernelOf(Filter::Nearest);
    const AxisWeights across = ComputeAxisWeights(source.width(), size.width(), kernel);
    const AxisWeights down = ComputeAxisWeights(source.height(), size.height(), kernel);
    const auto rowBytes = static_cast<std::size_t>(target.width()) * sizeof(std::uint32_t);
    ForRowRanges(target.height(), threads, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const auto i = static_cast<std::size_t>(target.window.y() + y);
            const int sourceY = down.first[i];
            std::uint32_t* out = target.row(y);
            if (y > begin && sourceY == down.first[i - 1]) {
                std::memcpy(out, target.row(y - 1), rowBytes);
                continue;
            }
            const std::uint32_t* in = source.row(sourceY);
            const int* column = across.first.data() + target.window.x();
            for (int x = 0; x < target.width(); ++x) {
                out[x] = in[column[x]];
            }
        }
    });
}

// The weights across, each spread over the four channels, so the inner loop only multiplies.
std::vector<Pixel4> SplatWeights(const AxisWeights& axis) {
    std::vector<Pixel4> splat;
    splat.reserve(axis.weights.size());
    for (float w : axis.weights) {
        splat.push_back(Splat(w));
    }
    return splat;
}

// Target columns first .. first + columns - 1 of one source row, resampled across into floats.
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

// The separable filter for the target rows [begin, end): source rows are resampled across once
// each into a ring of float rows, and each target pixel is the weighted sum down its ring rows,
// four pixels side by side so that their sums proceed independently.
void ResampleRows(const Bitmap32& source, const Destination& target, const AxisWeights& across,
                  const std::vector<Pixel4>& acrossWeights, const AxisWeights& down, int begin,
                  int end) {
    const auto width = static_cast<std::size_t>(target.width());
    const auto ringSize = static_cast<std::size_t>(down.maxCount);
    std::vector<Pixel4> ring(ringSize * width);
    std::vector<int> ringRow(ringSize, -1);
    std::vector<Pixel4> unpacked(static_cast<std::size_t>(source.width()));
    std::vector<const Pixel4*> rows(ringSize);
    for (int y = begin; y < end; ++y) {
        const auto i = static_cast<std::size_t>(target.window.y() + y);
        const int first = down.first[i];
        const int count = down.count[i];
        const float* w = down.weights.data() + down.offset[i];
        for (int k = 0; k < count; ++k) {
            const int row = first + k;
            const auto slot = static_cast<std::size_t>(row) % ringSize;
            Pixel4* rowData = ring.data() + slot * width;
            if (ringRow[slot] != row) {
                ResampleRowAcross(source.row(row), across, acrossWeights, target.window.x(),
                                  target.width(), unpacked, rowData);
                ringRow[slot] = row;
            }
            rows[static_cast<std::size_t>(k)] = rowData;
        }
        std::uint32_t* out = target.row(y);
        std::size_t x = 0;
        for (; x + 4 <= width; x += 4) {
            const Pixel4 w0 = Splat(w[0]);
            Pixel4 a0 = rows[0][x] * w0;
            Pixel4 a1 = rows[0][x + 1] * w0;
            Pixel4 a2 = rows[0][x + 2] * w0;
            Pixel4 a3 = rows[0][x + 3] * w0;
            for (int k = 1; k < count; ++k) {
                const Pixel4* r = rows[static_cast<std::size_t>(k)] + x;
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
                sum += rows[static_cast<std::size_t>(k)][x] * Splat(w[k]);
            }
            out[x] = Pack(sum);
        }
    }
}

// The part `window` of `source` resampled to `size`, written with its top-left at `at`. The
// window lies inside the size and its place inside the target.
void ResampleWindowInto(const Bitmap32& source, QSize size, QRect window, Bitmap32& target,
                        QPoint at, Filter filter, int threads) {
    if (size == QSize(source.width(), source.height())) {
        target.copyFrom(source, window, at);
        return;
    }
    const Destination destination{target, QRect(at, window.size()), window.topLeft()};
    const int threadCount = ThreadCount(threads);
    if (filter == Filter::Nearest) {
        ResampleNearest(source, size, destination, threadCount);
        return;
    }
    const Kernel& kernel = KernelOf(filter);
    const AxisWeights across = ComputeAxisWeights(source.width(), size.width(), kernel);
    const std::vector<Pixel4> acrossWeights = SplatWeights(across);
    const AxisWeights down = ComputeAxisWeights(source.height(), size.height(), kernel);
    ForRowRanges(window.height(), threadCount, [&](int begin, int end) {
        ResampleRows(source, destination, across, acrossWeights, down, begin, end);
    });
}

}  // namespace

Bitmap32 Resample(const Bitmap32& source, QSize size, Filter filter, int threads) {
    return ResampleWindow(source, size, QRect(QPoint(0, 0), size), filter, threads);
}

Bitmap32 ResampleWindow(const Bitmap32& source, QSize size, QRect window, Filter filter,
                        int threads) {
    window &= QRect(QPoint(0, 0), size);
    if (source.isEmpty() || window.isEmpty()) {
        return {};
    }
    if (size == QSize(source.width(), source.height()) && window.size() == size) {
        return source;
    }
    Bitmap32 result(window.width(), window.height());
    ResampleWindowInto(source, size, window, result, QPoint(0, 0), filter, threads);
    return result;
}

void ResampleInto(const Bitmap32& source, QSize size, Bitmap32& target, QPoint at, Filter filter,
                  int threads) {
    const QRect visible = QRect(at, size) & QRect(0, 0, target.width(), target.height());
    if (source.isEmpty() || visible.isEmpty()) {
        return;
    }
    ResampleWindowInto(source, size, visible.translated(-at), target, visible.topLeft(), filter,
                       threads);
}

}  // namespace vorkel::compose
