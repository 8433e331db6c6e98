#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>

#include "core/catalogue/scan_context.h"
#include "core/common/progress.h"

namespace vorkel::catalogue::fixtures {

// A real JPEG of `size` pixels (one flat colour), padded with zero bytes up to `bytes` when that
// is larger than the encoded picture.
void WriteJpeg(const QString& path, QSize size, qint64 bytes = 0);
// A real 24-bit bottom-up BMP of `size` pixels (black): 54 header bytes plus the padded rows.
void WriteBmp(const QString& path, QSize size);
void WriteFile(const QString& path, const QByteArray& content);

// Stand-in for measuring: a file whose text is "WxH" (zero bytes may follow) measures as that
// size; any other file, or one that does not exist, does not load.
imaging::PictureResult<QSize> MeasureFromText(const QString& path);

// A context with a fixed time, a fixed German locale (day.month.year, 24-hour time) and
// measuring from text.
ScanContext TextContext(const QDateTime& now, Progress* progress = nullptr);

// Records Begin/Advance/End as text ("B5", "A1", "E"), advances summed per bar.
class RecordingProgress final : public Progress {
  public:
    void Begin(int maximum) override;
    void Advance(int steps) override;
    void End() override;
    // One entry per finished bar: "maximum/advanced", innermost bars first.
    std::vector<std::string> bars;
    int depth() const { return static_cast<int>(open_.size()); }

  private:
    std::vector<std::pair<int, int>> open_;
};

// main.wpi after the worked example: the folder `sea` monitored by the category Sea, holding
// a.jpg (1600 x 1200, 1,200,000 bytes) and b.bmp (1024 x 768) recorded at 29.02.2004 16:09:31,
// and `x` (640 x 480, 80,000 bytes) listed in the category Family at 16:12:05.
QString WorkedExampleCatalogue(const QString& sea, const QString& x);

}  // namespace vorkel::catalogue::fixtures
