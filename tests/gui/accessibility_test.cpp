// Screen readers, and tests that go through the accessibility bus, find every control of the window
// by a name.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QStringList>
#include <QTreeView>

#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

using AccessibilityTest = MainWindowTest;

// The name an assistive technology reads for the widget.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

bool IsControl(QWidget* widget) {
    return qobject_cast<QAbstractButton*>(widget) != nullptr ||
           qobject_cast<QAbstractItemView*>(widget) != nullptr ||
           qobject_cast<QComboBox*>(widget) != nullptr;
}

TEST_F(AccessibilityTest, EveryControlOfTheWindowHasItsObjectNameAndAnAccessibleName) {
    TForm_main& window = Start();
    window.OpenFromTray();
    QStringList unnamed;
    int controls = 0;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Qt's own parts of a control (header views, scroll-bar buttons, a combo box's pop-up
        // list) are named by Qt.
        if (!IsControl(widget) || widget->window() != &window ||
            widget->objectName().startsWith(QStringLiteral("qt_")) ||
            qobject_cast<QAbstractItemView*>(widget->parentWidget()) != nullptr) {
            continue;
        }
        ++controls;
        if (widget->objectName().isEmpty() || AccessibleName(widget).trimmed().isEmpty()) {
            unnamed << (widget->objectName().isEmpty()
                            ? QString::fromLatin1(widget->metaObject()->className())
                            : widget->objectName());
        }
    }
    EXPECT_GT(controls, 30);  // the toolbar, the lists, the options, the common options
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
}

TEST_F(AccessibilityTest, TheThreeListsAreNamedForWhatTheyHold) {
    TForm_main& window = Start();
    EXPECT_EQ(AccessibleName(window.catalogue().lvCategory), QStringLiteral("Categories"));
    EXPECT_EQ(AccessibleName(window.catalogue().lvList), QStringLiteral("Pictures"));
    EXPECT_EQ(AccessibleName(window.catalogue().lvSpy), QStringLiteral("Folders"));
}

}  // namespace
}  // namespace vorkel::gui::test
