#pragma once

#include <optional>

#include "core/compose/picture_options.h"

// The rules of the picture options the user chooses: what a button, a menu item or a turn step
// does to the options in force, and the range rule of the stored filter. The choices themselves
// are compose's types (core/compose/picture_options.h).
namespace vorkel::settings {

// A turn step of the buttons and of pmTurn; the value is the step's tag.
enum class TurnStep { kNone = 1, kLeft90 = 2, kRight90 = 3, k180 = 4 };

// An arrangement button (sb_posautoClick): its code is taken and "Auto" follows the button.
void ChooseArrangementButton(compose::PictureOptions& options, compose::Arrangement code);
// A pmArrange item (AutoClick): "Auto" keeps the code in memory; any other item takes its code.
void ChooseArrangementItem(compose::PictureOptions& options, compose::Arrangement code);
// A turn step: kNone turns back to no turn, the others add up (three "Left 90" are a quarter
// turn clockwise).
void ApplyTurnStep(compose::PictureOptions& options, TurnStep step);
// The step of a tag (1..4); nothing for any other tag.
std::optional<TurnStep> TurnStepOfTag(int tag);

// The range rule of a stored "interpolation": 0 to 4 are the filters, above 4 is Mitchell, below
// 0 is no filter chosen (the options then use Linear).
std::optional<compose::Filter> StoredFilter(int stored);

}  // namespace vorkel::settings
