#pragma once

#include <vector>

#include "core/compose/filters.h"

namespace vorkel::compose {

// The weights that take one axis of `sourceLength` pixels to `targetLength` pixels: for each
// target pixel i, the source pixels first[i] .. first[i] + count[i] - 1 with the weights
// weights[offset[i]] ... . Edges are clamped (taps beyond an edge count for the edge pixel),
// zero weights at either end are left out and each target pixel's weights sum to one. An axis
// of equal lengths is the identity.
struct AxisWeights {
    int sourceLength = 0;
    int targetLength = 0;
    int maxCount = 0;
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> offset;
    std::vector<float> weights;

    bool isIdentity() const { return sourceLength == targetLength; }
};

// Both lengths must be above zero.
AxisWeights ComputeAxisWeights(int sourceLength, int targetLength, const Kernel& kernel);

}  // namespace vorkel::compose
