#include "core/history/memory_file.h"

#include <QFile>
#include <QFileInfo>

#include "core/common/atomic_file.h"
#include "core/common/kept_copy.h"

namespace vorkel::history {
namespace {

// The text of the file, or why it could not be had.
QString ReadText(const QString& path, qint64 largest, QByteArray& text) {
    const QString tooLarge = QStringLiteral("it is larger than %1 MB").arg(largest / (1024 * 1024));
    if (QFileInfo(path).size() > largest) {
        return tooLarge;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return file.errorString();
    }
    // No more than the limit, whatever the size said: the file may have grown since.
    text = file.read(largest + 1);
    if (file.error() != QFileDevice::NoError) {
        return file.errorString();
    }
    return text.size() > largest ? tooLarge : QString();
}

}  // namespace

MemoryFileRead ReadMemoryFile(const QString& path, const QString& what, const QString& subject,
                              qint64 largest,
                              const std::function<QString(const QByteArray&)>& parse) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return {};
    }
    const auto cannotRead = [&](const QString& why) {
        return QStringLiteral("%1, %2, cannot be read (%3).").arg(what, path, why);
    };
    const QString leftAsItIs =
        QStringLiteral(" The %1 starts empty; the file is left as it is.").arg(subject);
    if (!info.isFile()) {
        return {cannotRead(info.isDir() ? QStringLiteral("it is a folder")
                                        : QStringLiteral("it is not a regular file")) +
                    leftAsItIs,
                true};
    }
    QByteArray text;
    QString why = ReadText(path, largest, text);
    if (why.isEmpty()) {
        why = parse(text);
        if (why.isEmpty()) {
            return {};
        }
    }
    QString copy;
    if (IoResult kept = KeepCopy(path, {}, &copy); !kept) {
        return {cannotRead(why) +
                    QStringLiteral(" No copy of it could be kept (%1). The %2 starts empty; the "
                                   "file is left as it is.")
                        .arg(kept.error, subject),
                true};
    }
    return {
        cannotRead(why) + QStringLiteral(" A copy of it was kept as %1, and the %2 starts empty.")
                              .arg(copy, subject),
        false};
}

IoResult WriteMemoryFile(const QString& path, bool leaveAlone, const QByteArray& text) {
    if (leaveAlone) {
        return IoResult::Failure(
            QStringLiteral(
                "%1 was not read and no copy of it could be kept, so it is left as it is")
                .arg(path));
    }
    return WriteFileAtomically(path, text);
}

}  // namespace vorkel::history
