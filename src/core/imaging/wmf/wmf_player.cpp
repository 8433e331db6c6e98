#include "core/imaging/wmf/wmf_player.h"

namespace vorkel::imaging::wmf {

// The player comes next; until then no metafile loads.
std::optional<QSize> MeasureWmf(const std::uint8_t*, std::size_t) { return std::nullopt; }

std::optional<Bitmap32> RenderWmf(const std::uint8_t*, std::size_t) { return std::nullopt; }

}  // namespace vorkel::imaging::wmf
