#pragma once

#include <optional>
#include <span>

#include "core/app/app_settings.h"

// The window's controls of the picture-option choices: object names, captions, menu items and
// their tags, and pictures of the image list ilIcons. The choices themselves and their stored
// codes are core's (core/app/app_settings.h).
namespace vorkel::gui {

struct ArrangementControl {
    app::Arrangement code;
    const char* button;         // objectName of the arrangement button (tag = code)
    const char* buttonCaption;  // its caption
    const char* item;           // objectName of the pmArrange item
    const char* itemCaption;    // its caption and hint
    int itemTag;                // 99 for "Auto", else the code
    int itemIndex;              // index in pmArrange (a separator sits at 4)
    int image;                  // picture of the image list ilIcons
};

struct TurnControl {
    app::TurnStep step;         // also the tag of the button and of the pmTurn item
    const char* button;         // objectName of the turn button
    const char* buttonCaption;  // its caption (trailing blanks as designed)
    const char* item;           // objectName of the pmTurn item
    const char* itemCaption;    // its caption and hint
    int itemIndex;              // index in pmTurn
    int image;                  // picture of the image list ilIcons
};

struct FilterControl {
    app::Filter filter;  // also the radio's id in rgInterpol
    const char* label;   // rgInterpol's item; the radio is "rgInterpol" + label
};

// "Auto" first, then the codes 1 to 6.
std::span<const ArrangementControl> ArrangementControls();
// In the order of pmTurn's items.
std::span<const TurnControl> TurnControls();
// In the order of rgInterpol's items.
std::span<const FilterControl> FilterControls();

const ArrangementControl& ControlOf(app::Arrangement code);
const TurnControl& ControlOf(app::TurnStep step);

// By pmArrange's tag (99 or 1..6); nothing for any other tag.
std::optional<app::Arrangement> ArrangementOfItemTag(int tag);
// By rgInterpol's radio id (0..4); nothing for any other id.
std::optional<app::Filter> FilterOfRadio(int id);

}  // namespace vorkel::gui
