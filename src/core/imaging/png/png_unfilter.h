#pragma once

#include <cstddef>
#include <cstdint>

namespace vorkel::imaging::png {

// One row's bytes unfiltered in place: `row` (the filter byte left out) and the row above it
// (unfiltered; zeros for the first row), `bytes` long, `channels` bytes a pixel (1 to 4, 8 bits
// a sample). False for an unknown filter.
bool Unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t bytes,
              int channels);

}  // namespace vorkel::imaging::png
