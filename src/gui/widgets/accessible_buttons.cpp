/*
 * Gives SplitToolButton an accessible interface and wires chosen-button handlers. The first
 * SplitToolButton built installs a factory, once per process, that gives each SplitToolButton a
 * ButtonMenu interface: its state is read from the button on every query, its menu is its only
 * child at index 0, and it offers a press and a show-menu action. OnChosen attaches one callback
 * to a button so that it runs once per choice, whether the change shows up as toggled, as clicked,
 * or as both.
 */
#include "gui/widgets/accessible_buttons.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QMenu>
#include <memory>
#include <utility>

namespace vorkel::gui {
namespace {

// The accessible side of a SplitToolButton: a button with a menu, its two commands as actions
// and its menu as its one child.
class SplitButtonAccessible : public QAccessibleWidget {
  public:
    explicit SplitButtonAccessible(QToolButton* button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            // Without an accessible name, the button's text is used with every '&' removed, so
            // "&Arrange" is read as "Arrange".
            return name.isEmpty() ? Button()->text().remove(QLatin1Char('&')) : name;
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = Button()->menu() != nullptr;
        state.pressed = Button()->isDown();
        state.checkable = Button()->isCheckable();
        state.checked = Button()->isChecked();
        state.hotTracked = Button()->autoRaise();
        return state;
    }

    int childCount() const override { return Button()->menu() != nullptr ? 1 : 0; }

    QAccessibleInterface* child(int index) const override {
        return index == 0 && Button()->menu() != nullptr
                   ? QAccessible::queryAccessibleInterface(Button()->menu())
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && Button()->menu() != nullptr &&
                       child->object() == Button()->menu()
                   ? 0
                   : -1;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            // The press and show-menu actions are offered only while the widget is enabled, ahead
            // of the base class's own actions.
            names << pressAction() << showMenuAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        // A disabled button ignores every action, the base class's included.
        if (!widget()->isEnabled()) {
            return;
        }
        if (action == pressAction()) {
            Button()->click();  // the default action, as a click on the face
        } else if (action == showMenuAction()) {
            Button()->showMenu();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

  private:
    QToolButton* Button() const { return static_cast<QToolButton*>(widget()); }
};

QAccessibleInterface* SplitButtonFactory(const QString& className, QObject* object) {
    // Any other class gets null, so other factories or Qt's defaults serve it.
    if (className == QLatin1String(SplitToolButton::staticMetaObject.className())) {
        if (auto* button = qobject_cast<SplitToolButton*>(object)) {
            return new SplitButtonAccessible(button);
        }
    }
    return nullptr;
}

}  // namespace

void OnChosen(QAbstractButton* button, QObject* context, std::function<void(bool checked)> act) {
    // A click changes the mark before it is reported: the toggle acts and the click that ends
    // the same press does not. Every click (mouse, key, click()) starts with `pressed`.
    auto toggledInPress = std::make_shared<bool>(false);
    QObject::connect(button, &QAbstractButton::pressed, context,
                     [toggledInPress] { *toggledInPress = false; });
    QObject::connect(
        button, &QAbstractButton::toggled, context, [button, act, toggledInPress](bool checked) {
            const bool exclusive =
                button->group() != nullptr ? button->group()->exclusive() : button->autoExclusive();
            // In an exclusive group, the button losing its mark does not act; only the newly
            // checked one does.
            if (exclusive && !checked) {
                return;
            }
            *toggledInPress = true;
            act(checked);
        });
    QObject::connect(button, &QAbstractButton::clicked, context,
                     [act, toggledInPress](bool checked) {
                         if (!std::exchange(*toggledInPress, false)) {
                             act(checked);
                         }
                     });
}

SplitToolButton::SplitToolButton(QWidget* parent) : QToolButton(parent) {
    // The static local runs its initialiser once, on the first construction.
    static const bool installed = [] {
        QAccessible::installFactory(SplitButtonFactory);
        return true;
    }();
    (void)installed;
    // The face and the arrow act separately: the face clicks and the arrow opens the menu.
    setPopupMode(QToolButton::MenuButtonPopup);
}

}  // namespace vorkel::gui
