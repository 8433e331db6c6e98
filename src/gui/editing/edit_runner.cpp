#include "gui/editing/edit_runner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <utility>

#include "core/app/session.h"
#include "gui/widgets/failure_box.h"
#include "gui/widgets/refresh_gate.h"
#include "gui/widgets/status_progress.h"
#include "gui/widgets/wait_cursor.h"

namespace vorkel::gui {
namespace {

// Events for the window that wait while an edit runs: they would start other commands on a
// catalogue half way through a change.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

// The status bar's bars, with the event loop given a turn every few milliseconds so that the
// window paints and the tray answers during a long scan.
class PumpingProgress final : public Progress {
  public:
    explicit PumpingProgress(StatusPanels& statusBar) : bars_(statusBar) { clock_.start(); }
    void Begin(int maximum) override {
        bars_.Begin(maximum);
        Pump();
    }
    void Advance(int steps) override {
        bars_.Advance(steps);
        if (clock_.elapsed() >= kPumpMs) {
            Pump();
        }
    }
    void End() override { bars_.End(); }

  private:
    static constexpr qint64 kPumpMs = 15;
    void Pump() {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        clock_.restart();
    }
    StatusProgress bars_;
    QElapsedTimer clock_;
};

}  // namespace

EditRunner::EditRunner(app::Session& session, RefreshGate& gate, StatusPanels* statusBar,
                       QWidget* window)
    : QObject(window), session_(session), gate_(gate), statusBar_(statusBar), window_(window) {}

std::optional<app::EditResult> EditRunner::Run(const app::CatalogueEdit& edit) {
    if (busy_) {
        return std::nullopt;
    }
    busy_ = true;
    stopRequested_ = false;
    qApp->installEventFilter(this);
    app::AppliedEdit applied;
    {
        const WaitCursor wait;
        const GateClosed closed(gate_);
        PumpingProgress progress(*statusBar_);
        app::ScanContext context = baseContext;
        context.progress = &progress;
        context.stopRequested = [this] { return stopRequested_; };
        applied = session_.Apply(edit, context);
    }
    qApp->removeEventFilter(this);
    busy_ = false;
    ShowFailure(window_, applied.saved);
    const app::EditResult& result = applied.edit;
    if (std::function<void()> then = std::exchange(afterStop_, nullptr)) {
        // The program is closing: what was recorded is saved; nothing more is asked.
        QTimer::singleShot(0, this, std::move(then));
    } else {
        ShowFailure(window_, result.result);
        ShowLeftOut(result.skippedNames);
    }
    Q_EMIT edited(result);
    return result;
}

void EditRunner::ShowLeftOut(const QStringList& leftOut) {
    if (leftOut.isEmpty()) {
        return;
    }
    // One box for the whole edit, the list a click away; it does not block, so a long list of a
    // large folder never stands between the user and the window.
    auto* box =
        new QMessageBox(QMessageBox::Information, QStringLiteral("Vorkel"),
                        tr("%n item(s) were left out.", nullptr, static_cast<int>(leftOut.size())),
                        QMessageBox::Ok, window_);
    box->setObjectName(QStringLiteral("leftOutBox"));
    box->setInformativeText(tr("\"Show Details...\" lists each with the reason."));
    box->setDetailedText(leftOut.join(u'\n'));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void EditRunner::StopThen(std::function<void()> then) {
    if (!busy_) {
        then();
        return;
    }
    stopRequested_ = true;
    afterStop_ = std::move(then);
}

bool EditRunner::eventFilter(QObject* watched, QEvent* event) {
    if (busy_ && IsUserInput(event->type()) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vorkel::gui
