#include "core/settings/picture_options.h"

namespace vorkel::settings {

namespace {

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

void ChooseArrangementButton(compose::PictureOptions& options, compose::Arrangement code) {
    options.arrangement = code;
    options.autoArrangement = code == compose::Arrangement::Auto;
}

void ChooseArrangementItem(compose::PictureOptions& options, compose::Arrangement code) {
    if (code == compose::Arrangement::Auto) {
        options.autoArrangement = true;
        return;
    }
    ChooseArrangementButton(options, code);
}

void ApplyTurnStep(compose::PictureOptions& options, TurnStep step) {
    const int quarters =
        step == TurnStep::kNone ? 0 : static_cast<int>(options.turn) + QuarterTurns(step);
    options.turn = static_cast<compose::Turn>(quarters % 4);
}

std::optional<TurnStep> TurnStepOfTag(int tag) {
    const bool known =
        tag >= static_cast<int>(TurnStep::kNone) && tag <= static_cast<int>(TurnStep::k180);
    return known ? std::optional(static_cast<TurnStep>(tag)) : std::nullopt;
}

std::optional<compose::Filter> StoredFilter(int stored) {
    constexpr int kLast = static_cast<int>(compose::Filter::Mitchell);
    if (stored < 0) {
        return std::nullopt;
    }
    return static_cast<compose::Filter>(stored > kLast ? kLast : stored);
}

}  // namespace vorkel::settings
