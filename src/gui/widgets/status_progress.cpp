#include "gui/widgets/status_progress.h"

#include <QProgressBar>

#include "gui/widgets/status_panels.h"

namespace vorkel::gui {

StatusProgress::~StatusProgress() {
    qDeleteAll(bars_);
}

void StatusProgress::Begin(int maximum) {
    auto* bar = new QProgressBar(&statusBar_);
    bar->setGeometry(1, 1, statusBar_.panelWidth(0) - 4, statusBar_.height() - 2);
    bar->setTextVisible(false);
    bar->setMinimum(0);
    bar->setMaximum(maximum);
    bar->setValue(0);
    bar->show();
    bars_.push_back(bar);
}

void StatusProgress::Advance(int steps) {
    if (bars_.isEmpty()) {
        return;
    }
    QProgressBar* bar = bars_.last();
    const int before = bar->value();
    bar->setValue(qMin(bar->maximum(), before + steps));
    // Nothing else runs until the operation ends, so the bar is drawn here, about 50 times.
    const int step = qMax(1, bar->maximum() / 50);
    if (bar->value() / step != before / step) {
        bar->repaint();
    }
}

void StatusProgress::End() {
    if (!bars_.isEmpty()) {
        delete bars_.takeLast();
    }
}

}  // namespace vorkel::gui
