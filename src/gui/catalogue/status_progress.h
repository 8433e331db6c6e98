#pragma once

#include <QVector>

#include "core/catalogue/progress.h"

class QProgressBar;

namespace vorkel::gui {

class TForm_main;

// Shows the progress of a catalogue operation as bars laid over the first status-bar panel; a bar
// begun inside another covers it until it ends.
class StatusProgress final : public catalogue::Progress {
  public:
    explicit StatusProgress(TForm_main& window) : window_(window) {}
    ~StatusProgress() override;

    void Begin(int maximum) override;
    void Advance(int steps) override;
    void End() override;

  private:
    TForm_main& window_;
    QVector<QProgressBar*> bars_;
};

}  // namespace vorkel::gui
