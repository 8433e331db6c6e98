// The category list's "Type" cell under the pointer, a left press on it, and the focus flag that
// colours the selected row's Type cell.
#include <QFrame>
#include <QHeaderView>
#include <QTreeView>

#include "gui/catalogue/catalogue_panel.h"

namespace vorkel::gui {
namespace {

void SetStripColour(QFrame* strip, QPalette::ColorRole role) {
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Active, role));
    strip->setPalette(palette);
    strip->setAutoFillBackground(true);
}

}  // namespace

void CataloguePanel::lvCategoryMouseMove(const QPoint& at) {
    typeCellCategory_.clear();
    const QModelIndex index = lvCategory->indexAt(at);
    if (!index.isValid()) {
        return;
    }
    // The Type cell runs from the name column's right edge to that edge plus its own width.
    const QHeaderView* header = lvCategory->header();
    const int nameRight = header->sectionViewportPosition(0) + header->sectionSize(0);
    if (at.x() >= nameRight && at.x() <= nameRight + header->sectionSize(1)) {
        typeCellCategory_ = index.siblingAtColumn(0).data(Qt::UserRole).toString();
    }
}

void CataloguePanel::lvCategoryMouseDown(Qt::MouseButton button, const QPoint& at) {
    // Tracked at the press as well, so a press without a move before it (a touch) counts too.
    lvCategoryMouseMove(at);
    if (button == Qt::LeftButton && !typeCellCategory_.isEmpty()) {
        const QString category = typeCellCategory_;
        // After the list has handled the press (and its selection), as a command of its own.
        QMetaObject::invokeMethod(
            this, [this, category] { Q_EMIT typeSwitchWanted(category); }, Qt::QueuedConnection);
    }
}

void CataloguePanel::lvCategoryContextMenu(bool byKeyboard, const QPoint& at) {
    const QModelIndex index = byKeyboard ? lvCategory->currentIndex() : lvCategory->indexAt(at);
    if (!index.isValid()) {
        return;  // empty space shows no menu
    }
    const QPoint point =
        byKeyboard ? lvCategory->visualRect(index.siblingAtColumn(1)).center() : at;
    Q_EMIT typeMenuWanted(index.siblingAtColumn(0).data(Qt::UserRole).toString(),
                          lvCategory->viewport()->mapToGlobal(point));
}

void CataloguePanel::lvCategoryEnter() {
    SetStripColour(p_catactive, QPalette::Highlight);
    SetStripColour(p_listactive, QPalette::Button);
    SetFocusFlag(false);
}

void CataloguePanel::lvListEnter() {
    SetStripColour(p_listactive, QPalette::Highlight);
    SetStripColour(p_catactive, QPalette::Button);
    SetFocusFlag(true);
}

void CataloguePanel::SetFocusFlag(bool listHasFocus) {
    if (listHasFocus_ != listHasFocus) {
        listHasFocus_ = listHasFocus;
        lvCategory->viewport()->update();  // the selected row's Type cell changes colour
    }
}

}  // namespace vorkel::gui
