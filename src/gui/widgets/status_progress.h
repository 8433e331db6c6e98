#pragma once

#include <QVector>

#include "core/common/progress.h"

class QProgressBar;

namespace vorkel::gui {

class StatusPanels;

// Shows the progress of a catalogue operation as bars laid over the first status-bar panel; a bar
// begun inside another covers it until it ends.
class StatusProgress final : public Progress {
  public:
    explicit StatusProgress(StatusPanels& statusBar) : statusBar_(statusBar) {}
    ~StatusProgress() override;
    StatusProgress(const StatusProgress&) = delete;
    StatusProgress& operator=(const StatusProgress&) = delete;

    void Begin(int maximum) override;
    void Advance(int steps) override;
    void End() override;

  private:
    StatusPanels& statusBar_;
    QVector<QProgressBar*> bars_;
};

}  // namespace vorkel::gui
