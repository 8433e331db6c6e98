// Adding a folder of 10,000 JPEG files as a new category, as the window's command does it in
// core (AddFolderAsCategory, the first showing, the save), against `gm identify -ping` over the
// same files in one process, in the same run, warm cache. Prints the median of each and the
// ratio. Then the same command through the window ("Add Folder as new Category" with the chooser
// answering the folder; offscreen unless QT_QPA_PLATFORM says otherwise) with a 10 ms timer
// asking the status bar to paint: the wall time from the command to the last pending event
// handled, the gaps between the window's paints (paint events less than 1 ms apart count as one)
// and between the timer's ticks, longest and 99th percentile. Goal: no paint gap over 100 ms.
// Usage: bench_add_folder [files, default 10000]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/catalogue/category_view.h"
#include "core/editing/adding.h"
#ifdef VORKEL_BENCH_WINDOW
#include "window_paint_gaps.h"
#endif

namespace {

using namespace Qt::Literals::StringLiterals;

// Hard links to the corpus photos (copies when links are refused), named photo00000.jpg ...
bool MakeJpegFolder(const QString& folder, int files) {
    const QDir photos(QStringLiteral(VORKEL_TESTDATA_DIR "/jpeg/photos"));
    const QStringList sources = photos.entryList({u"*.jpg"_s}, QDir::Files, QDir::Name);
    if (sources.isEmpty() || !QDir().mkpath(folder)) {
        return false;
    }
    for (int i = 0; i < files; ++i) {
        const QString source = photos.filePath(sources[i % sources.size()]);
        const QString target = folder + u"/photo"_s + u"%1.jpg"_s.arg(i, 5, 10, QChar(u'0'));
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) !=
                0 &&
            !QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

template <typename F>
double Seconds(F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10'000;
    constexpr int kRuns = 3;
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Photos"_s);
    if (!dir.isValid() || !MakeJpegFolder(folder, files)) {
        std::printf("add folder: no corpus photos under %s; not measured\n", VORKEL_TESTDATA_DIR);
        return 0;
    }
    QStringList gmArguments = {u"identify"_s, u"-ping"_s};
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        gmArguments.append(folder + u'/' + name);
    }
    std::vector<double> ours;
    std::vector<double> theirs;
    qint64 shown = 0;
    // Warm the cache once for both, then alternate the runs.
    {
        QProcess warm;
        warm.setStandardOutputFile(QProcess::nullDevice());
        warm.start(u"gm"_s, gmArguments);
        warm.waitForFinished(-1);
    }
    for (int run = 0; run < kRuns; ++run) {
        ours.push_back(Seconds([&] {
            vorkel::ini::IniStore store;
            store.SetFileName(dir.filePath(u"main.wpi"_s));
            int nextFolderId = 1;
            const vorkel::catalogue::ScanContext context;
            const auto added =
                vorkel::editing::AddFolderAsCategory(store, folder, nextFolderId, context);
            shown = vorkel::catalogue::ShowCategory(store, added.category, context).shownCount;
        }));
        QProcess gm;
        gm.setStandardOutputFile(QProcess::nullDevice());
        theirs.push_back(Seconds([&] {
            gm.start(u"gm"_s, gmArguments);
            gm.waitForFinished(-1);
        }));
        if (gm.exitStatus() != QProcess::NormalExit || gm.exitCode() != 0) {
            std::printf("add folder: gm identify -ping failed; no ratio\n");
            theirs.back() = -1;
        }
    }
    if (shown != files) {
        std::printf("add folder: %lld of %d pictures recorded\n", shown, files);
    }
    const double a = Median(ours);
    const double b = Median(theirs);
    std::printf(
        "Add folder as category (%d JPEGs: scan, first showing, save)  %8.3f s  %7.2f us/file\n",
        files, a, a * 1e6 / files);
    std::printf(
        "gm identify -ping over the same files (one process)          %8.3f s  %7.2f us/file\n", b,
        b * 1e6 / files);
    if (b > 0) {
        std::printf("ratio ours / gm: %.3f\n", a / b);
    }
#ifdef VORKEL_BENCH_WINDOW
    return vorkel::bench::ReportWindowPaintGaps(argc, argv, folder, files, kRuns);
#else
    std::printf("through the window: not built (no GUI); not measured\n");
    return 0;
#endif
}
