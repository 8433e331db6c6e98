#include "core/settings/picture_options.h"

#include <array>

namespace vorkel::settings {

namespace {

constexpr std::array<FilterRow, 5> kFilters{{
    {Filter::kNearest, "Nearest", "nearest"},
    {Filter::kLinear, "Linear", "linear"},
    {Filter::kSpline, "Spline", "spline"},
    {Filter::kLanczos, "Lanczos", "lanczos"},
    {Filter::kMitchell, "Mitchell", "mitchell"},
}};

constexpr int kAutoItemTag = 99;

constexpr std::array<ArrangementRow, 7> kArrangements{{
    {Arrangement::kAuto, "sb_posauto", "Auto", "Auto", "Auto", kAutoItemTag, 0, 25, "auto"},
    {Arrangement::kStretch, "sb_s", "Stretch", "Stretch", "Stretch", 1, 1, 16, "1"},
    {Arrangement::kStretchTileFromCenter, "sb_sc", "Stretch and Tile from center",
     "StretchandTilefromcenter", "Stretch and Tile from center", 2, 2, 18, "2"},
    {Arrangement::kStretchTileFromBorder, "sb_sb", "Stretch and Tile from border",
     "StretchandTilefromborder", "Stretch and Tile from border", 3, 3, 17, "3"},
    {Arrangement::kNoStretch, "sb_ns", "No stretch (original size)", "NoStretch", "No Stretch", 4,
     5, 15, "4"},
    {Arrangement::kTileFromCenter, "sb_tc", "Tile from center", "Tilefromcenter",
     "Tile from center", 5, 6, 20, "5"},
    {Arrangement::kTileFromBorder, "sb_tb", "Tile from border", "Tilefromborder",
     "Tile from border", 6, 7, 19, "6"},
}};

constexpr std::array<TurnRow, 4> kTurns{{
    {TurnStep::kNone, "sb_tNone", "None", "noturn", "no turn", 0, 21},
    {TurnStep::kLeft90, "sb_tleft", "Left 90  ", "turnleft90", "turn left 90", 1, 23},
    {TurnStep::kRight90, "sb_tright", "Right 90", "turnright90", "turn right 90", 2, 22},
    {TurnStep::k180, "sb_t180", "180   ", "turn180", "turn 180", 3, 24},
}};

// Quarter turns clockwise that each step adds.
int QuarterTurns(TurnStep step) {
    switch (step) {
        case TurnStep::kLeft90:
            return 3;
        case TurnStep::kRight90:
            return 1;
        case TurnStep::k180:
            return 2;
        case TurnStep::kNone:
            break;
    }
    return 0;
}

}  // namespace

void ChooseArrangementButton(PictureOptions& options, Arrangement code) {
    options.code = code;
    options.autoArrange = code == Arrangement::kAuto;
}

void ChooseArrangementItem(PictureOptions& options, Arrangement code) {
    if (code == Arrangement::kAuto) {
        options.autoArrange = true;
        return;
    }
    ChooseArrangementButton(options, code);
}

void ApplyTurnStep(PictureOptions& options, TurnStep step) {
    const int quarters =
        step == TurnStep::kNone ? 0 : static_cast<int>(options.turn) + QuarterTurns(step);
    options.turn = static_cast<Turn>(quarters % 4);
}

PictureOptions StartupPictureOptions(const StartupSettings& read) {
    PictureOptions options;
    options.autoArrange = read.arrangement.autoDown;
    options.code = static_cast<Arrangement>(read.arrangement.codeInForce);
    const int item = read.interpolationItem;
    options.filter = item >= 0 && item < static_cast<int>(kFilters.size())
                         ? static_cast<Filter>(item)
                         : Filter::kLinear;
    options.cameraOrientation = read.values.cameraOrientation != 0;
    return options;
}

std::span<const FilterRow> FilterTable() {
    return kFilters;
}

std::span<const ArrangementRow> ArrangementTable() {
    return kArrangements;
}

std::span<const TurnRow> TurnTable() {
    return kTurns;
}

const FilterRow& RowOf(Filter filter) {
    return kFilters[static_cast<std::size_t>(filter)];
}

const ArrangementRow& RowOf(Arrangement code) {
    return kArrangements[static_cast<std::size_t>(code)];
}

const TurnRow& RowOf(TurnStep step) {
    return kTurns[static_cast<std::size_t>(step) - 1];
}

std::optional<Filter> FilterNamed(const QString& name) {
    for (const FilterRow& row : kFilters) {
        if (name == QLatin1String(row.name)) {
            return row.filter;
        }
    }
    return std::nullopt;
}

std::optional<Arrangement> ArrangementNamed(const QString& name) {
    for (const ArrangementRow& row : kArrangements) {
        if (name == QLatin1String(row.name)) {
            return row.code;
        }
    }
    return std::nullopt;
}

std::optional<Arrangement> ArrangementOfItemTag(int tag) {
    for (const ArrangementRow& row : kArrangements) {
        if (tag == row.itemTag) {
            return row.code;
        }
    }
    return std::nullopt;
}

std::optional<TurnStep> TurnStepOfTag(int tag) {
    for (const TurnRow& row : kTurns) {
        if (tag == static_cast<int>(row.step)) {
            return row.step;
        }
    }
    return std::nullopt;
}

int TurnItemIndex(TurnStep step) {
    return RowOf(step).itemIndex;
}

}  // namespace vorkel::settings
