#pragma once

#include <optional>

#include <QStringList>

namespace vorkel::gui {

// The three forms of the main window: outside preview mode, the full-size window in preview mode
// and the compact window (the two toolbars alone).
enum class WindowLayout { Normal, Preview, Compact };

// Whether the layout shows (true) or hides (false) the named control, or leaves it as it is
// (nothing). Controls not in the table are always left as they are.
std::optional<bool> LayoutVisibility(WindowLayout layout, const QString& controlName);

// Every control name the table governs, in toolbar order.
const QStringList& LayoutControlNames();

}  // namespace vorkel::gui
