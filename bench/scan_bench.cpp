// Folder scanning costs, per file, against `find` and `gm identify -ping` timed in the same run:
// CompareFolder on a folder of 10,000 files, ScanFolder of 2,000 JPEG files (links to the
// corpus photos), CollectCandidates over a catalogue of 100,000 records with 500 monitored folders.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "core/catalogue/candidates.h"
#include "core/catalogue/folder_scan.h"
#include "core/ini/ini_store.h"

namespace {

using namespace Qt::Literals::StringLiterals;
using vorkel::ini::IniStore;
namespace catalogue = vorkel::catalogue;

constexpr int kUnchangedFiles = 10'000;
constexpr int kScanFiles = 2'000;
constexpr int kPeerFiles = 200;
constexpr int kFolders = 500;
constexpr int kFilesPerFolder = 180;
constexpr int kListedCategories = 5;
constexpr int kListedPerCategory = 2'000;
constexpr int kMonitoringCategories = 45;

// Writes a fixture entry; a refused write means the fixture itself is wrong, so the run stops.
void Put(vorkel::ini::IniStore& store, const QString& section, const QString& key,
         const QString& value) {
    if (const vorkel::IoResult written = store.WriteString(section, key, value); !written) {
        std::fprintf(stderr, "fixture not written: %s\n", qPrintable(written.error));
        std::exit(1);
    }
}

QString Numbered(const QString& stem, int n, const QString& suffix) {
    return stem + QString::number(n).rightJustified(5, u'0') + suffix;
}

void Touch(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(2);
    }
}

// A folder of 10,000 pictures and its folder section, recorded as a showing leaves it.
void MakeUnchangedFolder(const QString& folder, IniStore& store) {
    QDir().mkpath(folder);
    qint64 kilobytes = 0;
    for (int i = 0; i < kUnchangedFiles; ++i) {
        const QString name = Numbered(u"p"_s, i, u".jpg"_s);
        const qint64 size = 1000 + i;
        Touch(folder + u'/' + name, size);
        const QString id = u"01.01.2024 10:00:00 "_s + QString::number(i + 1);
        Put(store, u"directory: 1"_s, u"file "_s + id, name);
        Put(store, u"directory: 1"_s, u"desc "_s + id,
            u"w1h1s"_s + QString::number(size) + u"t01.01.2024 10:00:00#"_s);
        kilobytes += (size + 512) / 1024;
    }
    Put(store, u"directory: 1"_s, u"category description"_s,
        u"n"_s + QString::number(kUnchangedFiles) + u's' + QString::number(kilobytes) + u"m0#"_s);
    Put(store, u"directory: 1"_s, u"directory name"_s, folder);
}

// 2,000 JPEG files: hard links to the corpus photos (copies when links are refused).
bool MakeJpegFolder(const QString& folder) {
    const QDir photos(QStringLiteral(VORKEL_TESTDATA_DIR "/jpeg/photos"));
    const QStringList sources = photos.entryList({u"*.jpg"_s}, QDir::Files, QDir::Name);
    if (sources.isEmpty()) {
        return false;
    }
    QDir().mkpath(folder);
    for (int i = 0; i < kScanFiles; ++i) {
        const QString source = photos.filePath(sources[i % sources.size()]);
        const QString target = folder + u'/' + Numbered(u"photo"_s, i, u".jpg"_s);
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) !=
                0 &&
            !QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// 500 monitored folders of 180 files in 45 Monitoring categories, and 5 Listed categories of
// 2,000 records: 100,000 picture records.
void MakeCatalogue(const QString& root, IniStore& store) {
    int folderId = 0;
    for (int c = 0; c < kMonitoringCategories; ++c) {
        const QString category = u"category: Monitored "_s + QString::number(c);
        for (int f = c; f < kFolders; f += kMonitoringCategories) {
            const QString id = QString::number(++folderId);
            const QString folder = root + u"/folder"_s + id;
            QDir().mkpath(folder);
            Put(store, category, u"directory "_s + id, id);
            const QString section = u"directory: "_s + id;
            for (int i = 0; i < kFilesPerFolder; ++i) {
                const QString name = Numbered(u"img"_s, i, u".jpg"_s);
                Touch(folder + u'/' + name, 0);
                const QString key = u"01.01.2024 10:00:00 "_s + QString::number(i + 1);
                Put(store, section, u"file "_s + key, name);
                Put(store, section, u"desc "_s + key, u"w1h1s0t01.01.2024 10:00:00#"_s);
            }
            Put(store, section, u"category description"_s, u"n180s0m0#"_s);
            Put(store, section, u"directory name"_s, folder);
        }
        Put(store, category, u"category description"_s, u"n0s0m1#"_s);
    }
    for (int c = 0; c < kListedCategories; ++c) {
        const QString category = u"category: Listed "_s + QString::number(c);
        Put(store, category, u"category description"_s, u"n0s0m0#"_s);
        for (int i = 0; i < kListedPerCategory; ++i) {
            const QString key = u"01.01.2024 10:00:00 "_s + QString::number(i + 1);
            Put(store, category, u"file "_s + key, Numbered(u"/home/u/Pictures/l"_s, i, u".jpg"_s));
            Put(store, category, u"desc "_s + key, u"w1h1s0t01.01.2024 10:00:00#"_s);
        }
    }
}

// Median wall time of a command, in seconds, over `runs` runs.
double TimeCommand(const QString& program, const QStringList& arguments, int runs) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        const auto start = std::chrono::steady_clock::now();
        process.start(program, arguments);
        if (!process.waitForFinished(600'000) || process.exitCode() != 0) {
            return -1;
        }
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Keeps every run's mean real time per iteration, by name.
class Recorder final : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations > 0) {
                seconds[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

void PerFile(benchmark::State& state, double files) {
    state.counters["per_file"] = benchmark::Counter(
        files, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PrintRatio(const char* what, double ours, int files, const char* peer, double theirs) {
    if (theirs <= 0) {
        std::printf("%-34s %8.2f us/file   (%s unavailable)\n", what, ours * 1e6 / files, peer);
        return;
    }
    std::printf("%-34s %8.2f us/file   %-22s %8.2f us/file   ratio %.3f\n", what,
                ours * 1e6 / files, peer, theirs * 1e6 / files, ours / theirs);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        return 2;
    }
    std::printf("Preparing the folders in %s ...\n", qPrintable(dir.path()));
    const QString unchanged = dir.filePath(u"unchanged"_s);
    const QString jpegs = dir.filePath(u"jpegs"_s);
    const QString monitored = dir.filePath(u"monitored"_s);
    IniStore unchangedStore;
    MakeUnchangedFolder(unchanged, unchangedStore);
    const bool haveJpegs = MakeJpegFolder(jpegs);
    IniStore catalogueStore;
    MakeCatalogue(monitored, catalogueStore);

    benchmark::RegisterBenchmark("CompareFolder/10000", [&](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(
                catalogue::CompareFolder(unchangedStore, u"directory: 1"_s, unchanged));
        }
        PerFile(state, kUnchangedFiles);
    })->Unit(benchmark::kMillisecond);
    if (haveJpegs) {
        benchmark::RegisterBenchmark("ScanFolder/2000", [&](benchmark::State& state) {
            int recorded = 0;
            for (auto _ : state) {
                IniStore store;
                recorded = catalogue::ScanFolder(store, u"directory: 1"_s, jpegs, 0, {}).nextIndex;
            }
            if (recorded != kScanFiles) {
                state.SkipWithError("not every photo measured");
            }
            PerFile(state, kScanFiles);
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("CollectCandidates/100000", [&](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(catalogue::CollectCandidates(catalogueStore));
        }
        PerFile(state, kFolders * kFilesPerFolder + kListedCategories * kListedPerCategory);
    })->Unit(benchmark::kMillisecond);

    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    // Peers, in the same run, with a warm cache: find lists and stats; gm measures.
    const QStringList findUnchanged = {unchanged,  u"-maxdepth"_s, u"1"_s,
                                       u"-type"_s, u"f"_s,         u"-iname"_s,
                                       u"*.jpg"_s, u"-printf"_s,   u"%f %s\\n"_s};
    const QStringList findMonitored = {monitored,  u"-mindepth"_s, u"2"_s,    u"-maxdepth"_s,
                                       u"2"_s,     u"-type"_s,     u"f"_s,    u"-iname"_s,
                                       u"*.jpg"_s, u"-printf"_s,   u"%p\\n"_s};
    std::printf("\nPer file, against peers timed in this run (ratio = ours / peer):\n");
    const auto ran = [&recorder](const char* name) { return recorder.seconds.count(name) > 0; };
    if (ran("CompareFolder/10000")) {
        PrintRatio("CompareFolder (10,000 files)", recorder.seconds["CompareFolder/10000"],
                   kUnchangedFiles, "find -printf", TimeCommand(u"find"_s, findUnchanged, 5));
    }
    if (ran("ScanFolder/2000")) {
        // The peers measure the first 200 files (they are slow); their time is scaled to 2,000.
        QStringList gmArguments = {u"identify"_s, u"-ping"_s};
        QStringList vipsArguments;
        for (const QString& name :
             QDir(jpegs).entryList(QDir::Files, QDir::Name).mid(0, kPeerFiles)) {
            gmArguments.append(jpegs + u'/' + name);
            vipsArguments.append(jpegs + u'/' + name);
        }
        constexpr double kScale = double(kScanFiles) / kPeerFiles;
        const double ours = recorder.seconds["ScanFolder/2000"];
        PrintRatio("ScanFolder (2,000 JPEG files)", ours, kScanFiles, "gm identify -ping",
                   kScale * TimeCommand(u"gm"_s, gmArguments, 3));
        PrintRatio("ScanFolder (2,000 JPEG files)", ours, kScanFiles, "vipsheader",
                   kScale * TimeCommand(u"vipsheader"_s, vipsArguments, 3));
    } else if (!haveJpegs) {
        std::printf("ScanFolder: no corpus photos under %s; not measured\n", VORKEL_TESTDATA_DIR);
    }
    if (ran("CollectCandidates/100000")) {
        PrintRatio("CollectCandidates (100,000 records)",
                   recorder.seconds["CollectCandidates/100000"],
                   kFolders * kFilesPerFolder + kListedCategories * kListedPerCategory,
                   "find (folders only)", TimeCommand(u"find"_s, findMonitored, 5));
    }
    return 0;
}
