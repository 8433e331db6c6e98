#include "gui/widgets/path_shortening.h"

#include <QStringList>

namespace vorkel::gui {

QString ShortenPath(const QString& path, const QFontMetrics& metrics, int width) {
    auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
    if (fits(path)) {
        return path;
    }
    const QString root = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    QStringList parts = path.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() <= 1) {
        return path;
    }
    const QString ellipsis = QStringLiteral("...");
    const QString last = parts.takeLast();
    while (!parts.isEmpty()) {
        parts.removeFirst();
        QStringList shown{ellipsis};
        shown << parts << last;
        const QString candidate = root + shown.join(QLatin1Char('/'));
        if (fits(candidate)) {
            return candidate;
        }
    }
    const QString withoutRoot = ellipsis + QLatin1Char('/') + last;
    return fits(withoutRoot) ? withoutRoot : last;
}

}  // namespace vorkel::gui
