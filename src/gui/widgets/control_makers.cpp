#include "gui/widgets/control_makers.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>

#include "gui/widgets/accessible_buttons.h"
#include "gui/widgets/icons.h"

namespace vorkel::gui {
namespace {
constexpr int kButtonWidth = 39;
constexpr int kButtonHeight = 38;
constexpr int kDropDownWidth = 52;
constexpr int kSeparatorWidth = 8;
}  // namespace

ToolRow::ToolRow(QWidget* bar) : bar_(bar), row_(new QHBoxLayout(bar)) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
}

QToolButton* ToolRow::Button(const char* name, const QString& hint, int image, QMenu* menu) {
    // A button with a menu keeps its own command within reach of assistive technologies.
    auto* button = menu != nullptr ? new SplitToolButton(bar_) : new QToolButton(bar_);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setText(hint);
    button->setAccessibleName(hint);
    button->setIcon(ListIcon("ilIcons", image));
    button->setIconSize({32, 32});
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (menu != nullptr) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setFixedSize(kDropDownWidth, kButtonHeight);
    } else {
        button->setFixedSize(kButtonWidth, kButtonHeight);
    }
    row_->addWidget(button);
    return button;
}

QFrame* ToolRow::Separator(const char* name) {
    auto* separator = new QFrame(bar_);
    separator->setObjectName(QLatin1String(name));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedSize(kSeparatorWidth, kButtonHeight);
    row_->addWidget(separator);
    return separator;
}

void ToolRow::Add(QWidget* widget) {
    row_->addWidget(widget);
}

void ToolRow::End() {
    row_->addStretch(1);
}

QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, int image, int tag) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(caption);
    if (image >= 0) {
        action->setIcon(ListIcon("ilIcons", image));
    }
    action->setData(tag);
    return action;
}

QAction* MenuSeparator(QMenu* menu, const char* name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(QLatin1String(name));
    return action;
}

QTreeView* ReportView(QWidget* parent, const char* name, const QString& accessibleName,
                      QAbstractItemModel* model, const QList<int>& widths) {
    auto* view = new QTreeView(parent);
    view->setObjectName(QLatin1String(name));
    view->setAccessibleName(accessibleName);
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setStretchLastSection(false);
    view->header()->setMinimumSectionSize(0);
    view->header()->setSectionsClickable(true);
    for (int i = 0; i < widths.size(); ++i) {
        view->header()->resizeSection(i, widths[i]);
    }
    return view;
}

}  // namespace vorkel::gui
