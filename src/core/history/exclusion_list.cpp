#include "core/history/exclusion_list.h"

#include <QDir>

#include <algorithm>

#include "core/history/history_text.h"
#include "core/history/memory_file.h"

namespace vorkel::history {
namespace {

constexpr char kHeader[] = "# vorkel excluded 1";

}  // namespace

ExclusionList::ExclusionList(const QString& dataFolder)
    : path_(QDir(dataFolder).filePath(QStringLiteral("excluded.tsv"))) {}

QString ExclusionList::Load() {
    pictures_.clear();
    QSet<QString> read;
    const MemoryFileRead outcome = ReadMemoryFile(
        path_, QStringLiteral("The list of pictures never to show"), QStringLiteral("list"),
        kLargestFile, [&read](const QByteArray& text) -> QString {
            const QList<QByteArray> lines = text.split('\n');
            if (lines.isEmpty() || lines.front() != kHeader) {
                return text.isEmpty() ? QString()
                                      : QStringLiteral("its first line is not \"%1\"")
                                            .arg(QLatin1String(kHeader));
            }
            for (qsizetype i = 1; i < lines.size(); ++i) {
                if (lines[i].isEmpty()) {
                    continue;
                }
                const QString line = QString::fromUtf8(lines[i]);
                const std::optional<QString> picture = UnescapeField(line);
                if (!picture || line.toUtf8() != lines[i]) {
                    return QStringLiteral("line %1 does not read").arg(i + 1);
                }
                read.insert(*picture);
            }
            return {};
        });
    keepFile_ = outcome.leaveAlone;
    if (outcome.sentence.isEmpty()) {
        pictures_ = std::move(read);
    }
    return outcome.sentence;
}

IoResult ExclusionList::Save() const {
    QStringList sorted(pictures_.begin(), pictures_.end());
    std::sort(sorted.begin(), sorted.end());
    QByteArray text(kHeader);
    text += '\n';
    for (const QString& picture : std::as_const(sorted)) {
        text += EscapeField(picture).toUtf8();
        text += '\n';
    }
    return WriteMemoryFile(path_, keepFile_, text);
}

bool ExclusionList::Add(const QString& picture) {
    if (picture.isEmpty() || pictures_.contains(picture)) {
        return false;
    }
    pictures_.insert(picture);
    return true;
}

bool ExclusionList::Remove(const QString& picture) {
    return pictures_.remove(picture);
}

}  // namespace vorkel::history
