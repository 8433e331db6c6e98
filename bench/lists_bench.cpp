// The window's lists at scale, against the core in the same run: a Listed category of 100,000
// pictures selected (category selected -> list filled and painted) and sorted by Size, set against
// the core's own ShowCategory for the same category; the memory the picture list holds per row
// beyond the catalogue; the frame times while paging through the list.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>

#include "core/app/session.h"
#include "core/catalogue/category_view.h"
#include "core/ini/ini_store.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_list.h"
#include "gui/catalogue/picture_list_model.h"
#include "gui/shell/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPictures = 100'000;
constexpr int kRuns = 5;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

template <typename F>
double MedianMs(F&& f) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        f();
        times.push_back(Ms(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Bytes handed out by malloc, also those in blocks of their own (large arrays are mapped apart
// from the heap and uordblks alone leaves them out).
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// main.wpi with "Big" (Listed, kPictures pictures with descriptions) and "Small" (one picture).
void WriteCatalogue(const QString& dataFolder) {
    vorkel::ini::IniStore store;
    store.SetFileName(dataFolder + QStringLiteral("main.wpi"));
    const QString big = QStringLiteral("category: Big");
    (void)store.WriteString(big, QStringLiteral("category description"), QStringLiteral("n0s0m0#"));
    for (int i = 0; i < kPictures; ++i) {
        const QString id = QStringLiteral("01.05.2024 10:00:00 ") + QString::number(i + 1);
        (void)store.WriteString(big, QStringLiteral("file ") + id,
                                QStringLiteral("/home/user/Pictures/Holidays 2024/IMG_%1.jpg")
                                    .arg(i, 6, 10, QLatin1Char('0')));
        (void)store.WriteString(big, QStringLiteral("desc ") + id,
                                QStringLiteral("w%1h%2s%3t01.05.2024 10:00:00#")
                                    .arg(4000 + i % 97)
                                    .arg(3000 + i % 89)
                                    .arg(2'000'000 + (i * 7919) % 5'000'000));
    }
    const QString small = QStringLiteral("category: Small");
    (void)store.WriteString(small, QStringLiteral("category description"),
                            QStringLiteral("n1s1m0#"));
    (void)store.WriteString(small, QStringLiteral("file 01.05.2024 10:00:00 1"),
                            QStringLiteral("/pics/a.jpg"));
    (void)store.WriteString(small, QStringLiteral("desc 01.05.2024 10:00:00 1"),
                            QStringLiteral("w1h1s1000t01.05.2024 10:00:00#"));
    if (!store.UpdateFile()) {
        std::fprintf(stderr, "cannot write the catalogue\n");
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    const QString dataFolder = home.path() + QStringLiteral("/data/");
    QDir().mkpath(dataFolder);
    WriteCatalogue(dataFolder);

    vorkel::gui::MainWindowOptions options;
    options.dataFolderPath = dataFolder;
    options.useTray = false;
    options.quitOnClose = false;
    vorkel::gui::TForm_main window(options);
    if (!window.StartUp()) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    window.OpenFromTray();
    QApplication::processEvents();
    vorkel::gui::CataloguePanel& panel = window.catalogue();
    auto* lvList = window.findChild<QTreeView*>(QStringLiteral("lvList"));
    // The core on its own copy of the catalogue, as the window's start left it on disk.
    vorkel::ini::IniStore store(dataFolder + QStringLiteral("main.wpi"));

    // The core alone: ShowCategory for the same category (the summary is up to date by now).
    const double core = MedianMs([&] {
        const vorkel::catalogue::CategoryView view =
            vorkel::catalogue::ShowCategory(store, QStringLiteral("Big"), {});
        if (view.rows.size() != kPictures) {
            std::fprintf(stderr, "unexpected rows\n");
            std::exit(1);
        }
    });

    // The core in its fastest form: the same showing into a sink that keeps nothing.
    struct NoSink : vorkel::catalogue::PictureSink {
        void Reserve(std::size_t) override {}
        void Add(const vorkel::catalogue::ShownPicture&) override {}
    } nothing;
    const double coreBare = MedianMs([&] {
        const vorkel::catalogue::CategoryView view =
            vorkel::catalogue::ShowCategory(store, QStringLiteral("Big"), {}, nothing);
        if (view.shownCount != kPictures) {
            std::fprintf(stderr, "unexpected count\n");
            std::exit(1);
        }
    });

    // The window: the category selected (coming from another one), filled and painted.
    std::vector<double> shownRuns;
    for (int i = 0; i < kRuns; ++i) {
        panel.categories().SelectCategory(QStringLiteral("Small"));
        QApplication::processEvents();
        const auto start = Clock::now();
        panel.categories().SelectCategory(QStringLiteral("Big"));
        lvList->viewport()->repaint();
        shownRuns.push_back(Ms(Clock::now() - start));
    }
    std::sort(shownRuns.begin(), shownRuns.end());
    const double shown = shownRuns[shownRuns.size() / 2];

    // Sorted by Size (the header handler and the repaint).
    panel.categories().SelectCategory(QStringLiteral("Big"));
    const double sorted = MedianMs([&] {
        Q_EMIT lvList->header()->sectionClicked(vorkel::gui::PictureListModel::kSize);
        lvList->viewport()->repaint();
    });

    // Memory the list holds per row beyond the catalogue: a model filled from one showing.
    std::size_t perRow = 0;
    {
        const std::size_t before = HeapInUse();
        vorkel::gui::PictureListModel model;
        vorkel::gui::PictureTable table;
        (void)vorkel::catalogue::ShowCategory(store, QStringLiteral("Big"), {}, table);
        model.SetRows(std::move(table));
        const std::size_t after = HeapInUse();
        perRow = (after - before) / kPictures;
    }

    // Frame times while paging through the whole list.
    std::vector<double> frames;
    QScrollBar* bar = lvList->verticalScrollBar();
    bar->setValue(0);
    while (bar->value() < bar->maximum()) {
        const auto start = Clock::now();
        bar->setValue(bar->value() + bar->pageStep());
        lvList->viewport()->repaint();
        frames.push_back(Ms(Clock::now() - start));
    }
    std::sort(frames.begin(), frames.end());
    const double worst = frames.empty() ? 0 : frames.back();
    const double p99 = frames.empty() ? 0 : frames[frames.size() * 99 / 100];

    // The window's share: what showing costs beyond the core's own ShowCategory.
    const double share = shown - core;
    std::printf("Listed category of %d pictures (median of %d runs, one process)\n", kPictures,
                kRuns);
    std::printf("  core ShowCategory                       %8.1f ms\n", core);
    std::printf("  core ShowCategory into a bare sink      %8.1f ms (window's share %.2fx of it)\n",
                coreBare, (shown - coreBare) / coreBare);
    std::printf(
        "  window: selected -> filled and painted  %8.1f ms (window's share %.1f ms = "
        "%.2fx core; goal <= 1x)\n",
        shown, share, share / core);
    std::printf("  window: sorted by Size and painted      %8.1f ms (%.2fx core; goal <= 1x)\n",
                sorted, sorted / core);
    std::printf(
        "  picture list memory per row             %8zu bytes beyond the catalogue "
        "(goal <= 300)\n",
        perRow);
    std::printf(
        "  paging: %zu frames, worst %.2f ms, 99th percentile %.2f ms (goal: none over "
        "16 ms)\n",
        frames.size(), worst, p99);
    return 0;
}
