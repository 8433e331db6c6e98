#include "gui/widgets/status_panels.h"

#include <QPainter>

namespace vorkel::gui {

namespace {
constexpr int kBarHeight = 19;
constexpr int kPanelGap = 2;
}  // namespace

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatusPanels::setPanelWidths(const QVector<int>& widths) {
    widths_ = widths;
    update();
}

void StatusPanels::setPanelWidth(int index, int width) {
    if (index >= 0 && index < widths_.size()) {
        widths_[index] = width;
        update();
    }
}

int StatusPanels::panelLeft(int index) const {
    int left = 0;
    for (int i = 0; i < index && i < widths_.size(); ++i) {
        left += widths_[i] + kPanelGap;
    }
    return left;
}

void StatusPanels::fitHeight(int height) {
    setFixedHeight(qMax(kBarHeight, height));
}

void StatusPanels::setPanelText(int index, const QString& text) {
    if (index < 0) {
        return;
    }
    if (texts_.size() <= index) {
        texts_.resize(index + 1);
    }
    texts_[index] = text;
    setToolTip(text);
    update();
}

QSize StatusPanels::sizeHint() const {
    return {100, height()};
}

void StatusPanels::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    for (int i = 0; i + 1 < widths_.size(); ++i) {
        const QRect r(panelLeft(i), 0, widths_[i], height());
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    painter.setPen(pal.color(QPalette::WindowText));
    for (int i = 0; i < texts_.size() && i < widths_.size(); ++i) {
        if (texts_[i].isEmpty()) {
            continue;
        }
        const QRect r = QRect(panelLeft(i), 0, widths_[i], height()).adjusted(3, 1, -3, -1);
        painter.drawText(r, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(texts_[i], Qt::ElideMiddle, r.width()));
    }
}

}  // namespace vorkel::gui
