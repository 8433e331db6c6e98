#include "gui/wallpaper/choice_controls.h"

#include <array>

namespace vorkel::gui {

namespace {

using app::Arrangement;
using app::Filter;
using app::TurnStep;

constexpr int kAutoItemTag = 99;

constexpr std::array<ArrangementControl, 7> kArrangements{{
    {Arrangement::Auto, "sb_posauto", "Auto", "Auto", "Auto", kAutoItemTag, 0, 25},
    {Arrangement::Stretch, "sb_s", "Stretch", "Stretch", "Stretch", 1, 1, 16},
    {Arrangement::StretchTileFromCenter, "sb_sc", "Stretch and Tile from center",
     "StretchandTilefromcenter", "Stretch and Tile from center", 2, 2, 18},
    {Arrangement::StretchTileFromBorder, "sb_sb", "Stretch and Tile from border",
     "StretchandTilefromborder", "Stretch and Tile from border", 3, 3, 17},
    {Arrangement::NoStretch, "sb_ns", "No stretch (original size)", "NoStretch", "No Stretch", 4, 5,
     15},
    {Arrangement::TileFromCenter, "sb_tc", "Tile from center", "Tilefromcenter", "Tile from center",
     5, 6, 20},
    {Arrangement::TileFromBorder, "sb_tb", "Tile from border", "Tilefromborder", "Tile from border",
     6, 7, 19},
}};

constexpr std::array<TurnControl, 4> kTurns{{
    {TurnStep::kNone, "sb_tNone", "None", "noturn", "no turn", 0, 21},
    {TurnStep::kLeft90, "sb_tleft", "Left 90  ", "turnleft90", "turn left 90", 1, 23},
    {TurnStep::kRight90, "sb_tright", "Right 90", "turnright90", "turn right 90", 2, 22},
    {TurnStep::k180, "sb_t180", "180   ", "turn180", "turn 180", 3, 24},
}};

constexpr std::array<FilterControl, 5> kFilters{{
    {Filter::Nearest, "Nearest"},
    {Filter::Linear, "Linear"},
    {Filter::Spline, "Spline"},
    {Filter::Lanczos, "Lanczos"},
    {Filter::Mitchell, "Mitchell"},
}};

}  // namespace

std::span<const ArrangementControl> ArrangementControls() {
    return kArrangements;
}

std::span<const TurnControl> TurnControls() {
    return kTurns;
}

std::span<const FilterControl> FilterControls() {
    return kFilters;
}

const ArrangementControl& ControlOf(app::Arrangement code) {
    return kArrangements[static_cast<std::size_t>(code)];
}

const TurnControl& ControlOf(app::TurnStep step) {
    return kTurns[static_cast<std::size_t>(step) - 1];
}

std::optional<app::Arrangement> ArrangementOfItemTag(int tag) {
    for (const ArrangementControl& row : kArrangements) {
        if (tag == row.itemTag) {
            return row.code;
        }
    }
    return std::nullopt;
}

std::optional<app::Filter> FilterOfRadio(int id) {
    for (const FilterControl& row : kFilters) {
        if (id == static_cast<int>(row.filter)) {
            return row.filter;
        }
    }
    return std::nullopt;
}

}  // namespace vorkel::gui
