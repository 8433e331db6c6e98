#pragma once

#include <functional>
#include <optional>

#include <QObject>

#include "core/app/catalogue_edit.h"

class QWidget;

namespace vorkel::app {
class Session;
}

namespace vorkel::gui {

class RefreshGate;
class StatusPanels;

// The one path of every catalogue edit, whether it came from a button, a menu, a key or a drop:
// the core operation runs with the status bar's progress while the window keeps painting (user
// input to the window waits; the tray menu stays usable), then the catalogue is saved, the folder
// counter stored when ids were taken, and a failure told. One edit runs at a time.
class EditRunner : public QObject {
    Q_OBJECT

  public:
    EditRunner(app::Session& session, RefreshGate& gate, StatusPanels* statusBar, QWidget* window);

    // Runs `edit` through the session, which saves; nothing (and nothing runs) while another
    // edit is running.
    std::optional<app::EditResult> Run(const app::CatalogueEdit& edit);

    bool Busy() const { return busy_; }
    // The time, locale and measuring of the records an edit writes (tests fix the time); the
    // progress and the stop request are the runner's own.
    app::ScanContext baseContext;
    // Asks a running edit to stop after the record it is writing; `then` runs once it has ended
    // and saved. Without a running edit `then` runs at once.
    void StopThen(std::function<void()> then);

  Q_SIGNALS:
    // The edit finished and the catalogue was saved.
    void edited(const vorkel::app::EditResult& result);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Names what the edit left out (files that do not load, names the catalogue cannot hold,
    // dropped items the rules pass over), each with the reason.
    void ShowLeftOut(const QStringList& leftOut);

    app::Session& session_;
    RefreshGate& gate_;
    StatusPanels* statusBar_;
    QWidget* window_;
    bool busy_ = false;
    bool stopRequested_ = false;
    std::function<void()> afterStop_;
};

}  // namespace vorkel::gui
