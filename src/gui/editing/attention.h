#pragma once

#include <QString>

class QWidget;

namespace vorkel::gui {

// The question before a destructive or type-changing command: caption "Attention", the buttons
// Yes and No, no icon. True only for Yes.
bool AskAttention(QWidget* parent, const QString& text);

}  // namespace vorkel::gui
