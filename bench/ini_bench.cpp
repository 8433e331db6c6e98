// Times the INI store against GLib's GKeyFile on the same generated catalogue (~25 MB: 100,000
// picture records in 500 folder sections and 50 categories): load, 10,000 lookups, save and the
// resident memory after loading, each run of each contender in a fresh child process, in one
// run of this program. Prints the medians and the ratios store / GKeyFile.
//
//   bench_ini [--runs N] [--keep FILE]
#include <glib.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/ini/ini_store.h"

namespace {

// The divisions below are exact: 500 folders over 25 monitoring categories gives 20 each, 80,000
// folder pictures over 500 folders gives 160 each, and 20,000 listed pictures over the other 25
// categories gives 800 each.
constexpr int kCategories = 50;
constexpr int kMonitoringCategories = 25;
constexpr int kFolders = 500;
constexpr int kPictures = 100'000;
constexpr int kListedPictures = 20'000;  // the rest are in the folder sections
constexpr int kLookups = 10'000;

struct Lookup {
    std::string section;
    std::string key;
};

// n is taken as seconds, wrapping every 3600. Folder ids 1..500 therefore get distinct stamps, and
// keys stay unique within each section, since a section uses one stamp.
std::string Stamp(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "12.12.2026 21:%02d:%02d", (n / 60) % 60, n % 60);
    return text;
}

// Both lines share the id "stamp number", so the file and desc keys of one picture pair up; lines
// end in CRLF like the catalogue format.
void AddRecord(std::string& out, const std::string& stamp, int number, const std::string& value,
               int size) {
    const std::string id = stamp + ' ' + std::to_string(number);
    out += "file " + id + '=' + value + "\r\n";
    out += "desc " + id + "=w6000h4000s" + std::to_string(size) + 't' + stamp + "#\r\n";
}

// The catalogue file and a sample of its keys for the lookups.
std::string MakeCatalogue(std::vector<Lookup>& lookups) {
    std::string out;
    // 27 MiB covers the ~25 MB text, so the appends never reallocate.
    out.reserve(27u << 20);
    std::vector<Lookup> all;
    all.reserve(kPictures);
    const int foldersPerCategory = kFolders / kMonitoringCategories;
    const int picturesPerFolder = (kPictures - kListedPictures) / kFolders;
    const int picturesPerListed = kListedPictures / (kCategories - kMonitoringCategories);
    int folderId = 1;
    int picture = 0;
    // Each monitoring category lists its 20 folder ids, then a description claiming 20 x 160 =
    // 3200 pictures.
    for (int c = 0; c < kMonitoringCategories; ++c) {
        const std::string section = "category: Monitoring category " + std::to_string(c);
        out += '[' + section + "]\r\n";
        for (int f = 0; f < foldersPerCategory; ++f) {
            const std::string id = std::to_string(folderId + f);
            out += "directory " + id + '=' + id + "\r\n";
        }
        out += "category description=n" + std::to_string(foldersPerCategory * picturesPerFolder) +
               "s123456m1#\r\n\r\n";
        // folderId advances only here, so this loop walks the same ids that the listing loop above
        // wrote.
        for (int f = 0; f < foldersPerCategory; ++f, ++folderId) {
            const std::string folderSection = "directory: " + std::to_string(folderId);
            out += '[' + folderSection + "]\r\n";
            const std::string stamp = Stamp(folderId);
            for (int p = 1; p <= picturesPerFolder; ++p, ++picture) {
                AddRecord(out, stamp, p,
                          "Holiday photograph number " + std::to_string(picture) +
                              " taken during the long summer journey along the northern sea coast "
                              "with the whole family in August "
                              "IMG_" +
                              std::to_string(100000 + picture) + ".jpg",
                          1'000'000 + picture);
                // Every picture key is remembered with the section that holds it; the lookups are
                // drawn from these.
                all.push_back({folderSection, "file " + stamp + ' ' + std::to_string(p)});
            }
            out +=
                "category description=n" + std::to_string(picturesPerFolder) +
                "s12345m0#\r\ndirectory name=/home/vorkel-user/Pictures/Family collection/Year " +
                std::to_string(folderId) + "\r\n\r\n";
        }
    }
    // Listed categories hold their 800 pictures directly in the category section, with no folder
    // sections.
    for (int c = kMonitoringCategories; c < kCategories; ++c) {
        const std::string section = "category: Listed category " + std::to_string(c);
        out += '[' + section + "]\r\ncategory description=n" + std::to_string(picturesPerListed) +
               "s654321m0#\r\n";
        const std::string stamp = Stamp(c);
        for (int p = 1; p <= picturesPerListed; ++p, ++picture) {
            AddRecord(out, stamp, p,
                      "/home/vorkel-user/Pictures/Selected pictures of the whole family from "
                      "2026/Album " +
                          std::to_string(p % 97) +
                          "/Holiday photograph of the long summer journey along the northern sea "
                          "coast IMG_" +
                          std::to_string(100000 + picture) + ".jpg",
                      2'000'000 + picture);
            all.push_back({section, "file " + stamp + ' ' + std::to_string(p)});
        }
        out += "\r\n";
    }
    // A fixed seed makes every call draw the same 10,000 keys. RunChild relies on this, since it
    // regenerates the catalogue only to get the lookups, and must match what the parent wrote.
    // Draws are with replacement, so duplicates are possible and each is counted.
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> pick(0, all.size() - 1);
    for (int i = 0; i < kLookups; ++i) {
        lookups.push_back(all[pick(random)]);
    }
    return out;
}

// CPU time of this thread: the machine is shared, so wall time would count other programs.
struct Clock {
    using time_point = double;
    // Milliseconds of processor time used by the calling thread.
    static double now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }
};

double MsSince(double start) {
    return Clock::now() - start;
}

// The second field of statm is the resident page count, turned into bytes at 4096 per page; an
// unreadable file yields 0.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// Times are in ms; resident is in bytes.
struct Timings {
    double load = 0;
    double lookups = 0;
    double save = 0;
    double resident = 0;  // growth of the resident set by the load
};

// The keys are converted to QString before the clock starts, so the lookup time leaves the
// conversion out.
Timings TimeStore(const char* path, const char* out, const std::vector<Lookup>& lookups) {
    std::vector<std::pair<QString, QString>> keys;
    for (const Lookup& l : lookups) {
        keys.emplace_back(QString::fromStdString(l.section), QString::fromStdString(l.key));
    }
    Timings t;
    const long before = ResidentBytes();
    double start = Clock::now();
    vorkel::ini::IniStore store;
    if (const vorkel::IoResult loaded = store.LoadFile(QString::fromLocal8Bit(path)); !loaded) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.error));
        std::exit(1);
    }
    t.load = MsSince(start);
    // Only the growth during the load is counted, so the lookups vector and the converted keys are
    // outside it.
    t.resident = static_cast<double>(ResidentBytes() - before);
    start = Clock::now();
    std::size_t found = 0;
    for (const auto& [section, key] : keys) {
        // Every sampled key has a non-empty value, so found must equal the number of lookups,
        // duplicates included.
        found += store.ReadString(section, key).isEmpty() ? 0 : 1;
    }
    t.lookups = MsSince(start);
    // Saving to another path leaves the generated input untouched for the next child.
    store.SetFileName(QString::fromLocal8Bit(out));
    start = Clock::now();
    const bool saved = store.UpdateFile().ok;
    t.save = MsSince(start);
    if (found != lookups.size() || !saved) {
        std::fprintf(stderr, "store: %zu of %zu found, saved %d\n", found, lookups.size(), saved);
        std::exit(1);
    }
    return t;
}

// Mirrors TimeStore step for step, so both contenders are timed over the same phases.
Timings TimeGKeyFile(const char* path, const char* out, const std::vector<Lookup>& lookups) {
    Timings t;
    const long before = ResidentBytes();
    double start = Clock::now();
    GKeyFile* file = g_key_file_new();
    GError* error = nullptr;
    if (!g_key_file_load_from_file(file, path, G_KEY_FILE_KEEP_COMMENTS, &error)) {
        std::fprintf(stderr, "GKeyFile: %s\n", error->message);
        std::exit(1);
    }
    t.load = MsSince(start);
    t.resident = static_cast<double>(ResidentBytes() - before);
    start = Clock::now();
    std::size_t found = 0;
    for (const Lookup& l : lookups) {
        // Each value is a fresh allocation that must be freed; that cost is part of the lookup
        // time.
        gchar* value = g_key_file_get_value(file, l.section.c_str(), l.key.c_str(), nullptr);
        found += value != nullptr ? 1 : 0;
        g_free(value);
    }
    t.lookups = MsSince(start);
    start = Clock::now();
    const bool saved = g_key_file_save_to_file(file, out, nullptr);
    t.save = MsSince(start);
    // Freed before the check, so the free is not timed.
    g_key_file_free(file);
    if (found != lookups.size() || !saved) {
        std::fprintf(stderr, "GKeyFile: %zu of %zu found, saved %d\n", found, lookups.size(),
                     saved);
        std::exit(1);
    }
    return t;
}

// Child mode: one run of one contender in a fresh process, so that neither inherits the
// other's heap. Prints load, lookups and save in ms and the resident growth in bytes.
int RunChild(const char* which, const char* path, const char* out) {
    std::vector<Lookup> lookups;
    MakeCatalogue(lookups);
    const Timings t = std::strcmp(which, "store") == 0 ? TimeStore(path, out, lookups)
                                                       : TimeGKeyFile(path, out, lookups);
    std::printf("%f %f %f %f\n", t.load, t.lookups, t.save, t.resident);
    return 0;
}

// The child's single output line is collapsed by simplified() so that splitting on spaces gives
// exactly four numbers; anything else, or a non-zero exit, ends the benchmark.
Timings Child(const QString& self, const char* which, const QString& path, const QString& out) {
    QProcess child;
    child.start(self, {QStringLiteral("--child"), QString::fromLatin1(which), path, out});
    child.waitForFinished(-1);
    const QList<QByteArray> parts = child.readAllStandardOutput().simplified().split(' ');
    if (child.exitCode() != 0 || parts.size() != 4) {
        std::fprintf(stderr, "%s run failed\n", which);
        std::exit(1);
    }
    return {parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble()};
}

}  // namespace

int main(int argc, char** argv) {
    // Child mode is checked before QCoreApplication is created, so a child never builds one.
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
        return RunChild(argv[2], argv[3], argv[4]);
    }
    QCoreApplication app(argc, argv);
    int runs = 5;
    QString keep;
    // Arguments are read as flag and value pairs; an unknown flag is skipped with its value, and a
    // trailing flag without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0) {
            runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--keep") == 0) {
            keep = QString::fromLocal8Bit(argv[i + 1]);
        }
    }

    QTemporaryDir dir;
    // With --keep the catalogue is written to that path and left behind; otherwise it sits in the
    // temporary folder, which is removed at exit.
    const QString path = keep.isEmpty() ? dir.filePath(QStringLiteral("main.wpi")) : keep;
    {
        std::vector<Lookup> lookups;
        const std::string text = MakeCatalogue(lookups);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) !=
                static_cast<qint64>(text.size())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    // The size on disk is the denominator for the resident-per-file ratio.
    const double fileBytes = static_cast<double>(QFile(path).size());
    const QString self = QCoreApplication::applicationFilePath();
    const QString storeOut = dir.filePath(QStringLiteral("store-out.wpi"));
    const QString glibOut = dir.filePath(QStringLiteral("gkeyfile-out.wpi"));

    std::vector<Timings> store;
    std::vector<Timings> glib;
    // Runs alternate between contenders so that drift on a shared machine falls on both alike.
    for (int run = 0; run < runs; ++run) {
        store.push_back(Child(self, "store", path, storeOut));
        glib.push_back(Child(self, "gkeyfile", path, glibOut));
    }
    auto median = [](const std::vector<Timings>& all, double Timings::*field) {
        std::vector<double> v;
        for (const Timings& t : all) {
            v.push_back(t.*field);
        }
        std::sort(v.begin(), v.end());
        // The element at size/2, which for an even count is the upper of the two middle values;
        // with 5 runs it is the third smallest.
        return v[v.size() / 2];
    };

    const double mb = 1024.0 * 1024.0;
    std::printf(
        "main.wpi: %.1f MB, %d picture records, %d folder sections, %d categories\n"
        "median thread CPU time of %d runs, each contender in a fresh process\n\n",
        fileBytes / mb, kPictures, kFolders, kCategories, runs);
    std::printf("%-22s %12s %12s %8s %s\n", "", "IniStore", "GKeyFile", "ratio", "goal");
    auto row = [&](const char* what, double Timings::*field, const char* goal) {
        const double a = median(store, field);
        const double b = median(glib, field);
        // A ratio below 1 means the store was faster; the goal column holds the targets for the
        // load and save ratios.
        std::printf("%-22s %10.2fms %10.2fms %8.3f %s\n", what, a, b, a / b, goal);
    };
    row("load", &Timings::load, "<= 0.2");
    row("10,000 lookups", &Timings::lookups, "");
    row("save", &Timings::save, "<= 0.3");
    const double rs = median(store, &Timings::resident);
    const double rg = median(glib, &Timings::resident);
    std::printf("%-22s %10.1fMB %10.1fMB %8.3f\n", "resident after load", rs / mb, rg / mb,
                rs / rg);
    // Resident growth divided by the file size, for example 50 MB over a 25 MB file prints 2.00x.
    std::printf("%-22s %11.2fx %11.2fx %8s %s\n", "resident / file size", rs / fileBytes,
                rg / fileBytes, "", "store <= 3");
    return 0;
}
