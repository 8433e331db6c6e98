#include "core/settings/arrangement.h"

namespace vorkel::settings {

ArrangementState ResolveArrangement(int storedCode, bool autoArrange) {
    const bool codeHasButton = storedCode >= 1 && storedCode <= 6;
    ArrangementState state;
    state.autoDown = autoArrange || !codeHasButton;
    state.codeButton = state.autoDown ? 0 : storedCode;
    state.codeInForce = state.autoDown ? 0 : storedCode;
    return state;
}

}  // namespace vorkel::settings
