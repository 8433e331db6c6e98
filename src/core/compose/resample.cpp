#include "core/compose/resample.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "core/compose/resample_kernels.h"
#include "core/compose/resample_weights.h"

namespace vorkel::compose {

namespace {

using imaging::Bitmap32;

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
            PickRow(in, across.first.data() + target.window.x(), target.width(), out);
        }
    });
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
        ResampleRowDown(rows.data(), w, count, width, target.row(y));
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
