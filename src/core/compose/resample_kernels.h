#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/compose/resample_weights.h"

namespace vorkel::compose {

// The inner loops of the two resampling passes, shared by the whole-picture resampler and the
// streamed one, so that both give the same pixels.

// Four channels of one pixel as floats, in memory order (blue, green, red, alpha).
using Pixel4 = float __attribute__((vector_size(16)));

// The weights across, each spread over the four channels, so the inner loop only multiplies.
std::vector<Pixel4> SplatWeights(const AxisWeights& axis);

// Target columns first .. first + columns - 1 of one source row, resampled across into floats.
// `unpacked` holds at least a source row.
void ResampleRowAcross(const std::uint32_t* in, const AxisWeights& across,
                       const std::vector<Pixel4>& weights, int first, int columns,
                       std::vector<Pixel4>& unpacked, Pixel4* out);

// One target row: the weighted sum of `count` rows resampled across (`rows[k]` with weight
// `w[k]`), rounded and clamped to bytes.
void ResampleRowDown(const Pixel4* const* rows, const float* w, int count, std::size_t width,
                     std::uint32_t* out);

// Nearest neighbour across: out[x] = in[column[x]].
void PickRow(const std::uint32_t* in, const int* column, int width, std::uint32_t* out);

}  // namespace vorkel::compose
