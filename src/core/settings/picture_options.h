#pragma once

#include <optional>
#include <span>

#include <QString>

#include "core/settings/settings_table.h"

// The picture options as one typed value, and one table per choice from which the stored
// settings, the window's buttons and menus and vorkel-compose all read.
namespace vorkel::settings {

// The resampling filter; the value is the stored "interpolation" index and rgInterpol's item.
enum class Filter { kNearest = 0, kLinear = 1, kSpline = 2, kLanczos = 3, kMitchell = 4 };

// The arrangement; the value is the stored "arrangement" code and the arrangement button's tag.
// kAuto (0) is the code after "Auto" was chosen with its button.
enum class Arrangement {
    kAuto = 0,
    kStretch = 1,
    kStretchTileFromCenter = 2,
    kStretchTileFromBorder = 3,
    kNoStretch = 4,
    kTileFromCenter = 5,
    kTileFromBorder = 6,
};

// A clockwise turn in quarter turns; reduced where the user turns, so it is always 0..270.
enum class Turn { k0 = 0, k90 = 1, k180 = 2, k270 = 3 };

// A turn step of the buttons and of pmTurn; the value is the pmTurn item's tag.
enum class TurnStep { kNone = 1, kLeft90 = 2, kRight90 = 3, k180 = 4 };

struct PictureOptions {
    Filter filter = Filter::kLinear;
    // The "Auto" button is down: the composer chooses the mode and ignores `code`.
    bool autoArrange = true;
    // The code in memory: kept while "Auto" is chosen from the menu, kAuto after its button.
    Arrangement code = Arrangement::kAuto;
    Turn turn = Turn::k0;
    // "Turn by camera orientation": the picture is made upright as its camera stored it, before
    // the turn above.
    bool cameraOrientation = true;

    // The code the composer uses (1..6) while "Auto" is up; 0 otherwise.
    int ArrangementCode() const { return static_cast<int>(code); }
    int InterpolationIndex() const { return static_cast<int>(filter); }
    int TurnDegrees() const { return 90 * static_cast<int>(turn); }

    friend bool operator==(const PictureOptions&, const PictureOptions&) = default;
};

// An arrangement button (sb_posautoClick): its code is taken and "Auto" follows the button.
void ChooseArrangementButton(PictureOptions& options, Arrangement code);
// A pmArrange item (AutoClick): "Auto" keeps the code in memory; any other item takes its code.
void ChooseArrangementItem(PictureOptions& options, Arrangement code);
// A turn step: kNone turns back to 0, the others add up (three "Left 90" are a quarter turn
// clockwise).
void ApplyTurnStep(PictureOptions& options, TurnStep step);

// The picture options the start-up settings hold: the arrangement as the buttons resolved it,
// the filter of rgInterpol's item (no item: Linear, as the composer takes any other index), no
// turn, the stored "CameraOrientation".
PictureOptions StartupPictureOptions(const StartupSettings& read);

// --- the tables ------------------------------------------------------------------------------

struct FilterRow {
    Filter filter;
    const char* label;  // rgInterpol's item
    const char* name;   // vorkel-compose's --filter name
};

struct ArrangementRow {
    Arrangement code;
    const char* button;         // objectName of the arrangement button (tag = code)
    const char* buttonCaption;  // its caption
    const char* item;           // objectName of the pmArrange item
    const char* itemCaption;    // its caption and hint
    int itemTag;                // 99 for "Auto", else the code
    int itemIndex;              // index in pmArrange (a separator sits at 4)
    int image;                  // picture of the image list ilIcons
    const char* name;           // vorkel-compose's --arrangement value
};

struct TurnRow {
    TurnStep step;
    const char* button;         // objectName of the turn button
    const char* buttonCaption;  // its caption (trailing blanks as designed)
    const char* item;           // objectName of the pmTurn item
    const char* itemCaption;    // its caption and hint
    int itemIndex;              // index in pmTurn
    int image;                  // picture of the image list ilIcons
};

// In the order of rgInterpol's items.
std::span<const FilterRow> FilterTable();
// "Auto" first, then the codes 1 to 6.
std::span<const ArrangementRow> ArrangementTable();
// In the order of pmTurn's items.
std::span<const TurnRow> TurnTable();

const FilterRow& RowOf(Filter filter);
const ArrangementRow& RowOf(Arrangement code);
const TurnRow& RowOf(TurnStep step);

// By vorkel-compose's name ("lanczos", "auto", "4"); nothing for an unknown name.
std::optional<Filter> FilterNamed(const QString& name);
std::optional<Arrangement> ArrangementNamed(const QString& name);
// By pmArrange's tag (99 or 1..6) and pmTurn's tag (1..4); nothing for any other tag.
std::optional<Arrangement> ArrangementOfItemTag(int tag);
std::optional<TurnStep> TurnStepOfTag(int tag);
// The pmTurn item of a step (item index = tag - 1).
int TurnItemIndex(TurnStep step);

}  // namespace vorkel::settings
