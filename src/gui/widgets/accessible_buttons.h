#pragma once

#include <QToolButton>
#include <functional>

class QAbstractButton;
class QObject;

namespace vorkel::gui {

// Runs `act` (with the button's check mark) once for each choice the user makes with `button`:
// a click (mouse, keyboard, click()) or a check mark set without one (an assistive technology's
// "Toggle", a screen reader's setChecked). A click on the checked button of an exclusive group
// acts again; the mark such a group takes from another button does not act. Nothing runs while
// the button's signals are blocked (a programmatic fill under QSignalBlocker), nor after
// `context` is gone.
void OnChosen(QAbstractButton* button, QObject* context, std::function<void(bool checked)> act);

// A tool button with its menu beside its face (MenuButtonPopup). Assistive technologies reach
// both of its commands: "Press" runs the button's own command (its default action) and
// "ShowMenu" opens the menu; a plain QToolButton of this kind offers only "ShowMenu".
class SplitToolButton : public QToolButton {
    Q_OBJECT

  public:
    explicit SplitToolButton(QWidget* parent = nullptr);
};

}  // namespace vorkel::gui
