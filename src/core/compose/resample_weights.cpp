#include "core/compose/resample_weights.h"

#include <algorithm>
#include <cmath>

namespace vorkel::compose {

AxisWeights ComputeAxisWeights(int sourceLength, int targetLength, const Kernel& kernel) {
    AxisWeights axis;
    axis.sourceLength = sourceLength;
    axis.targetLength = targetLength;
    const auto n = static_cast<std::size_t>(targetLength);
    axis.first.reserve(n);
    axis.count.reserve(n);
    axis.offset.reserve(n);

    const double step = static_cast<double>(sourceLength) / static_cast<double>(targetLength);
    const bool identity = sourceLength == targetLength;
    const double widen = (kernel.widensWhenShrinking && step > 1.0) ? step : 1.0;
    const double support = kernel.support * widen;
    std::vector<double> taps;
    for (int i = 0; i < targetLength; ++i) {
        if (identity) {
            axis.first.push_back(i);
            axis.count.push_back(1);
            axis.offset.push_back(static_cast<int>(axis.weights.size()));
            axis.weights.push_back(1.0f);
            continue;
        }
        // Pixel centres sit at half-integers: target centre i + 0.5 maps to source centre.
        const double centre = (i + 0.5) * step - 0.5;
        const int lo = static_cast<int>(std::floor(centre - support));
        const int hi = static_cast<int>(std::ceil(centre + support));
        const int clampedLo = std::clamp(lo, 0, sourceLength - 1);
        const int clampedHi = std::clamp(hi, 0, sourceLength - 1);
        taps.assign(static_cast<std::size_t>(clampedHi - clampedLo + 1), 0.0);
        double sum = 0.0;
        for (int j = lo; j <= hi; ++j) {
            const double w = kernel.weight((j - centre) / widen);
            if (w == 0.0) {
                continue;
            }
            taps[static_cast<std::size_t>(std::clamp(j, 0, sourceLength - 1) - clampedLo)] += w;
            sum += w;
        }
        int first = clampedLo;
        if (sum == 0.0) {
            // Cannot happen with the kernels above; fall back to the nearest pixel.
            first = std::clamp(static_cast<int>(std::floor(centre + 0.5)), 0, sourceLength - 1);
            taps.assign(1, 1.0);
            sum = 1.0;
        }
        std::size_t begin = 0;
        std::size_t end = taps.size();
        while (begin < end && taps[begin] == 0.0) {
            ++begin;
        }
        while (end > begin && taps[end - 1] == 0.0) {
            --end;
        }
        axis.first.push_back(first + static_cast<int>(begin));
        axis.count.push_back(static_cast<int>(end - begin));
        axis.offset.push_back(static_cast<int>(axis.weights.size()));
        for (std::size_t k = begin; k < end; ++k) {
            axis.weights.push_back(static_cast<float>(taps[k] / sum));
        }
    }
    axis.maxCount =
        axis.count.empty() ? 0 : *std::max_element(axis.count.begin(), axis.count.end());
    return axis;
}

}  // namespace vorkel::compose
