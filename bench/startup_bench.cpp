// Start-up with a large catalogue: one Listed category of 1,000,000 picture records (about
// 130 MB of main.wpi). Each run starts the whole window in a fresh child process (offscreen
// platform, no tray) on a copy of that data folder and reports the time from the window's
// construction to the end of start-up with every pending event handled, and the peak resident
// memory of the process. Goal: at most 3 s and 1 GB.
//
//   bench_startup [--runs N] [--records N] [--keep FOLDER]
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/shell/main_window.h"

namespace {

std::string Stamp(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "12.12.2026 %02d:%02d:%02d", (n / 3600) % 24, (n / 60) % 60,
                  n % 60);
    return text;
}

bool WriteCatalogue(const QString& path, int records) {
    std::string out;
    out.reserve(static_cast<std::size_t>(records) * 140u + 256u);
    const long long kilobytes = static_cast<long long>(records) * 3000;
    out += "[category: Big]\r\ncategory description=n" + std::to_string(records) + 's' +
           std::to_string(kilobytes) + "m0#\r\n";
    for (int i = 0; i < records; ++i) {
        const std::string stamp = Stamp(i / 1000);
        const std::string id = stamp + ' ' + std::to_string(i % 1000 + 1);
        out += "file " + id + "=/home/user/Pictures/holiday " + std::to_string(i / 1000) + "/IMG_" +
               std::to_string(100000 + i) + ".jpg\r\n";
        out += "desc " + id + "=w6000h4000s3072000t" + stamp + "#\r\n";
    }
    out += "\r\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(out.data(), static_cast<qint64>(out.size())) ==
               static_cast<qint64>(out.size());
}

// The child: one start-up, printed as "<milliseconds> <peak KiB>".
int RunOnce(int argc, char** argv, const QString& dataFolder) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    vorkel::gui::MainWindowOptions options;
    options.dataFolderPath = dataFolder;
    options.useTray = false;
    options.quitOnClose = false;
    vorkel::gui::TForm_main window(options);
    const vorkel::IoResult started = window.StartUp();
    QCoreApplication::processEvents();
    const qint64 elapsed = timer.elapsed();
    if (!started) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(started.error));
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %ld\n", static_cast<long long>(elapsed), usage.ru_maxrss);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    int records = 1'000'000;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--child" && i + 1 < argc) {
            return RunOnce(argc, argv, QString::fromLocal8Bit(argv[i + 1]));
        }
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--records" && i + 1 < argc) {
            records = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--keep" && i + 1 < argc) {
            keep = QString::fromLocal8Bit(argv[++i]);
        }
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = (keep.isEmpty() ? temporary.path() : keep) + QStringLiteral("/data/");
    QDir().mkpath(folder);
    if (!WriteCatalogue(folder + QStringLiteral("main.wpi"), records)) {
        std::fprintf(stderr, "cannot write the catalogue\n");
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("config")));
    std::vector<long long> times;
    std::vector<long> peaks;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), folder});
        if (!child.waitForFinished(600'000) || child.exitCode() != 0) {
            std::fprintf(stderr, "run %d failed: %s\n", run,
                         child.readAllStandardError().constData());
            return 1;
        }
        long long ms = 0;
        long kib = 0;
        std::sscanf(child.readAllStandardOutput().constData(), "%lld %ld", &ms, &kib);
        times.push_back(ms);
        peaks.push_back(kib);
        std::printf("run %d: %lld ms, peak %.0f MB\n", run + 1, ms,
                    static_cast<double>(kib) / 1024.0);
    }
    std::sort(times.begin(), times.end());
    std::sort(peaks.begin(), peaks.end());
    const long long medianMs = times[times.size() / 2];
    const double medianMb = static_cast<double>(peaks[peaks.size() / 2]) / 1024.0;
    std::printf(
        "start-up with %d records in one category: median %lld ms (goal 3000), peak %.0f MB "
        "(goal 1024)\n",
        records, medianMs, medianMb);
    return 0;
}
