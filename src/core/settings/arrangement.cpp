#include "core/settings/arrangement.h"

#include "core/settings/picture_options.h"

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
    const bool inTable = code >= 0 && code <= static_cast<int>(Arrangement::kTileFromBorder);
    return inTable ? RowOf(static_cast<Arrangement>(code)).itemIndex : code;
}

}  // namespace vorkel::settings
