#include "window_paint_gaps.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/picture_list_model.h"
#include "gui/catalogue/picture_lists.h"
#include "gui/editing/catalogue_actions.h"
#include "gui/shell/main_window.h"
#include "gui/widgets/status_panels.h"

namespace vorkel::bench {
namespace {

using namespace Qt::Literals::StringLiterals;

// Paint events delivered to any widget of one window, by the time they arrive.
class PaintStamps final : public QObject {
  public:
    PaintStamps(const QWidget& window, const QElapsedTimer& clock)
        : window_(window), clock_(clock) {}
    std::vector<qint64> stamps;  // nanoseconds

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window_) {
            stamps.push_back(clock_.nsecsElapsed());
        }
        return false;
    }

  private:
    const QWidget& window_;
    const QElapsedTimer& clock_;
};

// The gaps between consecutive moments from 0 to `end`, in milliseconds; moments less than
// `mergeNs` after the previous one belong to it (one paint pass paints several widgets).
std::vector<double> Gaps(const std::vector<qint64>& moments, qint64 end, qint64 mergeNs) {
    std::vector<double> gaps;
    qint64 last = 0;
    for (const qint64 moment : moments) {
        if (moment - last >= mergeNs) {
            gaps.push_back(static_cast<double>(moment - last) / 1e6);
            last = moment;
        }
    }
    gaps.push_back(static_cast<double>(end - last) / 1e6);
    return gaps;
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[at];
}

struct WindowRun {
    double seconds = 0;
    std::vector<double> paintGaps;
    std::vector<double> tickGaps;
    int shown = 0;
};

WindowRun RunThroughWindow(const QString& folder) {
    WindowRun run;
    QTemporaryDir home;
    const QString data = home.filePath(u"data/"_s);
    QDir().mkpath(data);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u"config"_s)));
    gui::MainWindowOptions options;
    options.dataFolderPath = data;
    options.useTray = false;
    options.quitOnClose = false;
    gui::TForm_main window(options);
    if (!window.StartUp()) {
        return run;
    }
    window.OpenFromTray();
    QElapsedTimer wait;
    wait.start();
    while ((window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) &&
           wait.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QCoreApplication::processEvents();
    window.editing().chooseFolder = [&folder](const QString&, const QString&) { return folder; };

    QElapsedTimer clock;
    PaintStamps paints(window, clock);
    std::vector<qint64> ticks;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ticks.push_back(clock.nsecsElapsed());
        window.sbMain->update();
    });
    qApp->installEventFilter(&paints);
    clock.start();
    ticker.start();
    window.editing().AddFolderasnewCategory->trigger();
    // The command has ended; what it left to paint is painted.
    QCoreApplication::processEvents();
    const qint64 end = clock.nsecsElapsed();
    ticker.stop();
    qApp->removeEventFilter(&paints);
    run.seconds = static_cast<double>(end) / 1e9;
    run.paintGaps = Gaps(paints.stamps, end, 1'000'000);
    run.tickGaps = Gaps(ticks, end, 0);
    run.shown = window.catalogue().pictures().PictureCount();
    return run;
}

}  // namespace

int ReportWindowPaintGaps(int argc, char** argv, const QString& folder, int files, int runs) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::vector<double> seconds;
    std::vector<double> paintGaps;
    std::vector<double> tickGaps;
    for (int i = 0; i < runs; ++i) {
        const WindowRun run = RunThroughWindow(folder);
        if (run.shown != files) {
            std::printf("through the window: %d of %d pictures listed\n", run.shown, files);
        }
        std::printf(
            "  window run %d: %.3f s, longest paint gap %.1f ms, longest tick gap %.1f ms\n", i + 1,
            run.seconds, *std::max_element(run.paintGaps.begin(), run.paintGaps.end()),
            *std::max_element(run.tickGaps.begin(), run.tickGaps.end()));
        seconds.push_back(run.seconds);
        paintGaps.insert(paintGaps.end(), run.paintGaps.begin(), run.paintGaps.end());
        tickGaps.insert(tickGaps.end(), run.tickGaps.begin(), run.tickGaps.end());
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("Add folder as category through the window (%s, %d JPEGs)  %8.3f s median\n",
                qPrintable(QGuiApplication::platformName()), files, seconds[seconds.size() / 2]);
    std::printf(
        "  paints: %zu gaps, longest %.1f ms, 99th percentile %.1f ms (goal: none over 100 ms)\n",
        paintGaps.size(), Percentile(paintGaps, 1.0), Percentile(paintGaps, 0.99));
    std::printf("  10 ms timer: %zu gaps, longest %.1f ms, 99th percentile %.1f ms\n",
                tickGaps.size(), Percentile(tickGaps, 1.0), Percentile(tickGaps, 0.99));
    return 0;
}

}  // namespace vorkel::bench
