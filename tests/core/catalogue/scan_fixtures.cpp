/*
 * Test helpers that write real picture files, fake measuring from "WxH" text, build a fixed-time
 * German-locale scan context and record progress-bar calls. RecordingProgress keeps a stack of
 * open bars, so nested Begin/End pairs close innermost first. WorkedExampleCatalogue returns the
 * exact catalogue text the worked example must produce.
 */
#include "scan_fixtures.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

namespace vorkel::catalogue::fixtures {

// Fails the calling test if the file cannot be opened or not every byte is written; being void, it
// simply returns after the failed assertion.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

void WriteJpeg(const QString& path, QSize size, qint64 bytes) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    ASSERT_TRUE(image.save(path, "JPG", 50)) << path.toStdString();
    QFile file(path);
    // Only grows the file: a requested size below the encoded size leaves it as encoded, and the
    // default of 0 never pads.
    if (bytes > file.size()) {
        ASSERT_TRUE(file.resize(bytes));
    }
}

void WriteBmp(const QString& path, QSize size) {
    // Each row of three-byte pixels is padded to a multiple of four. For example, 1024 pixels give
    // 3072 bytes, so 768 rows plus the 54-byte header total 2,359,350, the size the worked example
    // checks.
    const qint64 rowBytes = (static_cast<qint64>(size.width()) * 3 + 3) / 4 * 4;
    const qint64 total = 54 + rowBytes * size.height();
    // The fields follow the BMP file header and its 40-byte info header, stored little-endian. The
    // total size goes at 2, the pixel offset at 10, width and height at 18 and 22, one plane and
    // 24 bits per pixel at 26 and 28, and the pixel data size at 34.
    QByteArray header(54, '\0');
    auto put32 = [&header](int offset, quint32 value) {
        qToLittleEndian(value, header.data() + offset);
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, static_cast<quint32>(total));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<quint32>(size.width()));
    put32(22, static_cast<quint32>(size.height()));
    qToLittleEndian<quint16>(1, header.data() + 26);
    qToLittleEndian<quint16>(24, header.data() + 28);
    put32(34, static_cast<quint32>(rowBytes * size.height()));
    WriteFile(path, header);
    QFile file(path);
    // Only the header is written, and resizing to the full length supplies the pixel bytes.
    ASSERT_TRUE(file.resize(total));
}

imaging::PictureResult<QSize> MeasureFromText(const QString& path) {
    using imaging::PictureError;
    QFile file(path);
    // A file that cannot be opened, including a missing one, is Unreadable.
    if (!file.open(QIODevice::ReadOnly)) {
        return PictureError::Of(PictureError::Kind::Unreadable, file.errorString());
    }
    // At most 32 bytes are read and cut at the first zero byte. So "640x480" followed by padding
    // measures as 640 x 480, while "640x480x1" has three parts and is Damaged.
    QByteArray text = file.read(32);
    text.truncate(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'));
    const QList<QByteArray> parts = text.trimmed().split('x');
    bool okWidth = false;
    bool okHeight = false;
    const PictureError notText =
        PictureError::Of(PictureError::Kind::Damaged, QStringLiteral("not \"WxH\" text"));
    if (parts.size() != 2) {
        return notText;
    }
    const int width = parts[0].toInt(&okWidth);
    const int height = parts[1].toInt(&okHeight);
    if (!okWidth || !okHeight) {
        return notText;
    }
    return QSize(width, height);
}

ScanContext TextContext(const QDateTime& now, Progress* progress) {
    ScanContext context;
    // The time is captured by value, so every call returns the same moment.
    context.now = [now] { return now; };
    context.locale = QLocale(QLocale::German, QLocale::Germany);
    context.measure = MeasureFromText;
    context.progress = progress;
    return context;
}

// Each open bar is a pair of its maximum and the steps advanced so far.
void RecordingProgress::Begin(int maximum) {
    open_.emplace_back(maximum, 0);
}

void RecordingProgress::Advance(int steps) {
    ASSERT_FALSE(open_.empty()) << "advance without a bar";
    open_.back().second += steps;
}

// Closing a bar records it as "maximum/advanced" and pops it. After Begin(5), Advance(1),
// Advance(2) and End() the entry is "5/3", and inner bars are recorded before the bars around
// them.
void RecordingProgress::End() {
    ASSERT_FALSE(open_.empty()) << "end without a bar";
    bars.push_back(std::to_string(open_.back().first) + "/" + std::to_string(open_.back().second));
    open_.pop_back();
}

// Lines end in CRLF with an empty line after each section, and the two paths are inserted
// verbatim.
QString WorkedExampleCatalogue(const QString& sea, const QString& x) {
    using namespace Qt::Literals::StringLiterals;
    return u"[category: Sea]\r\n"
           u"directory 1=1\r\n"
           u"category description=n2s3476m1#\r\n"
           u"\r\n"
           u"[directory: 1]\r\n"
           u"file 29.02.2004 16:09:31 1=a.jpg\r\n"
           u"desc 29.02.2004 16:09:31 1=w1600h1200s1200000t29.02.2004 16:09:31#\r\n"
           u"file 29.02.2004 16:09:31 2=b.bmp\r\n"
           u"desc 29.02.2004 16:09:31 2=w1024h768s2359350t29.02.2004 16:09:31#\r\n"
           u"category description=n2s3476m0#\r\n"
           u"directory name="_s +
           sea +
           u"\r\n"
           u"\r\n"
           u"[category: Family]\r\n"
           u"category description=n1s78m0#\r\n"
           u"file 29.02.2004 16:12:05 1="_s +
           x +
           u"\r\n"
           u"desc 29.02.2004 16:12:05 1=w640h480s80000t29.02.2004 16:12:05#\r\n"
           u"\r\n"_s;
}

}  // namespace vorkel::catalogue::fixtures
