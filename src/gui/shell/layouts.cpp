// The three forms of the main window: which toolbar controls and bars each shows, and where the
// window goes.
#include "gui/shell/main_window.h"

namespace vorkel::gui {

void TForm_main::ShowLayout(WindowLayout layout) {
    if (layout == WindowLayout::Preview) {
        move(fullLeft, fullTop);
    } else if (layout == WindowLayout::Compact) {
        fullLeft = x();
        fullTop = y();
    }
    for (const QString& name : LayoutControlNames()) {
        const std::optional<bool> visible = LayoutVisibility(layout, name);
        if (!visible) {
            continue;
        }
        if (auto* control = findChild<QWidget*>(name)) {
            control->setVisible(*visible);
        }
    }
    if (layout == WindowLayout::Compact) {
        move(leftMini, topMini);
    }
}

void TForm_main::SetAlphaBlend(bool on) {
    setWindowOpacity(on ? 150.0 / 255.0 : 1.0);
}

}  // namespace vorkel::gui
