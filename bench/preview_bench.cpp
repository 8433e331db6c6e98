// From a click on a picture to the small pane drawn, and to the full-screen preview shown (preview
// mode on), for one large JPEG, in the real window; against libvips's thumbnail of the same file
// to the same size, in the same process and the same run. Prints medians and the ratios.
// Usage: bench_preview PICTURE.jpg [RUNS]   (bench/preview.sh runs it on a 1920x1080 display)
#include <vips/vips.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "core/app/session.h"
#include "core/imaging/jpeg/jpeg_dc_decoder.h"
#include "core/imaging/picture.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/picture_lists.h"
#include "gui/catalogue/picture_pane.h"
#include "gui/shell/main_window.h"
#include "gui/wallpaper/preview_controller.h"
#include "gui/wallpaper/preview_window.h"

namespace {

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Medians of the wall-clock time and of the processor time of all the process's threads (the
// machine may be shared: the processor time is the steadier figure).
struct Timing {
    double wallMs;
    double cpuMs;
};

Timing Median(int runs, const std::function<void(int)>& once) {
    std::vector<double> wall;
    std::vector<double> cpu;
    once(0);  // warm-up
    for (int i = 1; i <= runs; ++i) {
        QElapsedTimer timer;
        const double cpuStart = ProcessCpuMs();
        timer.start();
        once(i);
        wall.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(ProcessCpuMs() - cpuStart);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

// The decode alone of the file (opened anew each time, as a click does) with `decoders`, at the
// smallest scale that covers `atLeast`. False when the decoders do not take the file (the DC-only
// decoder alone takes only full-resolution colour and grey); other failures end the benchmark.
bool DecodeOnly(const QByteArray& path, QSize atLeast,
                vorkel::imaging::jpeg::JpegDecoders decoders) {
    std::FILE* file = std::fopen(path.constData(), "rb");
    if (file == nullptr) {
        std::exit(1);
    }
    const auto picture = vorkel::imaging::jpeg::LoadJpegWith(
        vorkel::imaging::jpeg::JpegInput::FromFile(file), atLeast, decoders);
    std::fclose(file);
    if (!picture && decoders == vorkel::imaging::jpeg::JpegDecoders::DcOnlyAlone &&
        picture.error().kind == vorkel::imaging::PictureError::Kind::Unsupported) {
        return false;
    }
    if (!picture) {
        std::fprintf(stderr, "decode: %s\n", qPrintable(picture.error().text()));
        std::exit(1);
    }
    return true;
}

void Report(const char* what, Timing ours, const char* peer, Timing theirs) {
    std::printf(
        "%-38s wall %7.1f ms, cpu %7.1f ms | %-28s wall %7.1f ms, cpu %7.1f ms | ratio "
        "wall %.2f, cpu %.2f (goal <= 0.6)\n",
        what, ours.wallMs, ours.cpuMs, peer, theirs.wallMs, theirs.cpuMs,
        ours.wallMs / theirs.wallMs, ours.cpuMs / theirs.cpuMs);
}

// vips thumbnail of `path` into a box of `box`, computed into memory.
void VipsThumbnail(const QByteArray& path, QSize box) {
    VipsImage* out = nullptr;
    if (vips_thumbnail(path.constData(), &out, box.width(), "height", box.height(), nullptr) != 0) {
        std::fprintf(stderr, "vips: %s\n", vips_error_buffer());
        std::exit(1);
    }
    size_t size = 0;
    void* pixels = vips_image_write_to_memory(out, &size);
    g_free(pixels);
    g_object_unref(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_preview PICTURE.jpg [RUNS]\n");
        return 2;
    }
    QApplication app(argc, argv);
    if (VIPS_INIT(argv[0]) != 0) {
        return 1;
    }
    vips_cache_set_max(0);  // every thumbnail from the file, as every pane is
    const QString picture = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int runs = argc > 2 ? std::atoi(argv[2]) : 10;
    const auto size = vorkel::imaging::MeasurePicture(picture);
    if (!size) {
        std::fprintf(stderr, "bench_preview: %s does not load\n", argv[1]);
        return 1;
    }

    // Two rows naming the same file, so that every click selects a new row.
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/data/");
    QDir().mkpath(data);
    const QString second = home.path() + QStringLiteral("/second.jpg");
    QFile::link(picture, second);
    QFile catalogue(data + QStringLiteral("main.wpi"));
    if (!catalogue.open(QIODevice::WriteOnly)) {
        return 1;
    }
    QString text = QStringLiteral("[category: Bench]\r\ncategory description=n2s1m0#\r\n");
    int id = 0;
    for (const QString& path : {picture, second}) {
        ++id;
        text += QStringLiteral("file 01.01.2024 12:00:00 %1=%2\r\n").arg(id).arg(path);
        text += QStringLiteral("desc 01.01.2024 12:00:00 %1=w%2h%3s1t01.01.2024 12:00:00#\r\n")
                    .arg(id)
                    .arg(size->width())
                    .arg(size->height());
    }
    catalogue.write(text.toUtf8());
    catalogue.close();

    vorkel::gui::MainWindowOptions options;
    options.dataFolderPath = data;
    options.useTray = false;
    options.quitOnClose = false;
    vorkel::gui::TForm_main window(options);
    if (!window.StartUp().ok) {
        return 1;
    }
    window.OpenFromTray();
    QApplication::processEvents();
    vorkel::gui::CataloguePanel& panel = window.catalogue();
    auto* pane = window.findChild<QLabel*>(QStringLiteral("Image321"));
    // The pane is composed beside the window's thread: a click counts until it shows.
    auto click = [&](int i) {
        panel.pictures().SelectPictureRow(i % 2);
        while (panel.pane().PaneBusy()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        }
    };

    const Timing paneMs = Median(runs, [&](int i) {
        click(i);
        pane->repaint();
    });
    const QSize paneBox = pane->size();

    window.tbPreviewWall->click();
    vorkel::gui::Tform_preview* preview = window.preview().form_preview;
    const Timing previewMs = Median(runs, [&](int i) {
        click(i);
        pane->repaint();
        preview->repaint();
    });
    const QSize screen = window.session().ScreenSize();

    const QByteArray path = QFile::encodeName(picture);
    const Timing vipsPaneMs = Median(runs, [&](int) { VipsThumbnail(path, paneBox); });
    const Timing vipsScreenMs = Median(runs, [&](int) { VipsThumbnail(path, screen); });

    // The floor: the decodes alone, at the pane's scale (1/8) and at the preview's.
    using vorkel::imaging::jpeg::JpegDecoders;
    const QSize previewCopy = size->scaled(screen, Qt::KeepAspectRatio);
    const Timing libjpegPane =
        Median(runs, [&](int) { DecodeOnly(path, paneBox, JpegDecoders::LibjpegOnly); });
    bool dcOnlyTakes = true;
    const Timing dcOnlyPane = Median(
        runs, [&](int) { dcOnlyTakes = DecodeOnly(path, paneBox, JpegDecoders::DcOnlyAlone); });
    const Timing libjpegPreview =
        Median(runs, [&](int) { DecodeOnly(path, previewCopy, JpegDecoders::LibjpegOnly); });

    std::printf("picture %dx%d, pane %dx%d, screen %dx%d, median of %d\n", size->width(),
                size->height(), paneBox.width(), paneBox.height(), screen.width(), screen.height(),
                runs);
    Report("click -> pane drawn:", paneMs, "vips thumbnail to the pane:", vipsPaneMs);
    Report("click -> pane and full-screen preview:", previewMs,
           "vips thumbnail to the screen:", vipsScreenMs);
    std::printf("decode alone, pane scale: libjpeg wall %.1f ms, cpu %.1f ms; ", libjpegPane.wallMs,
                libjpegPane.cpuMs);
    if (dcOnlyTakes) {
        std::printf("DC-only wall %.1f ms, cpu %.1f ms\n", dcOnlyPane.wallMs, dcOnlyPane.cpuMs);
    } else {
        std::printf("DC-only does not take this file (reduced chroma): libjpeg decodes it\n");
    }
    std::printf("decode alone, preview scale (%dx%d at least): libjpeg wall %.1f ms, cpu %.1f ms\n",
                previewCopy.width(), previewCopy.height(), libjpegPreview.wallMs,
                libjpegPreview.cpuMs);
    vips_shutdown();
    return 0;
}
