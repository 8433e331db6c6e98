#pragma once

#include <QFontMetrics>
#include <QString>

namespace vorkel::gui {

// A folder path shortened to fit `width` pixels: the root and the last component stay, and the
// leading folder names are replaced, one at a time, by "..." until the text fits; the root goes
// only when nothing else is left to cut. The result may still be wider than `width`.
QString ShortenPath(const QString& path, const QFontMetrics& metrics, int width);

}  // namespace vorkel::gui
