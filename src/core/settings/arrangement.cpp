#include "core/settings/arrangement.h"

namespace vorkel::settings {

ArrangementState ResolveArrangement(int storedCode, bool autoArrange) {
    const bool codeHasButton = storedCode >= 1 && storedCode <= 6;
    ArrangementState state;
    state.autoDown = autoArrange || !codeHasButton;
    state.codeButton = state.autoDown ? 0 : storedCode;
    state.codeInForce = state.autoDown ? 0 : storedCode;
    state.arrangeMenuIndex = ArrangeMenuIndex(state.codeInForce);
    return state;
}

int ArrangeMenuIndex(int code) {
    return code >= 4 ? code + 1 : code;
}

}  // namespace vorkel::settings
