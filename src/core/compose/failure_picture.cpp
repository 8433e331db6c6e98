/*
 * Fills the target with opaque white and then, only when a QGuiApplication exists, paints
 * kFailureText on the QImage that wrapAsImage returns; nothing is copied back, so the text reaches
 * the target only through that image.
 */
#include "core/compose/failure_picture.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace vorkel::compose {

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr int kDotsPerMeterAt96Dpi = 3780;
constexpr int kFontPoints = 14;

}  // namespace

void DrawFailurePicture(imaging::Bitmap32& target) {
    // The fill comes before the checks, so even without a QGuiApplication the target ends plain
    // white.
    target.fill(kOpaqueWhite);
    if (target.isEmpty() ||
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    QImage canvas = target.wrapAsImage();
    // Points become pixels at the screen resolution the text was designed for, not the display's.
    canvas.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
    // 3780 dots per metre is about 96 dpi (96 / 0.0254 ≈ 3779.5), so 14 points come to about 18.7
    // pixels.
    canvas.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(kFontPoints);
    font.setStyleStrategy(QFont::PreferAntialias);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(canvas.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     kFailureText);
}

}  // namespace vorkel::compose
