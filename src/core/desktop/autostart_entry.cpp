#include "core/desktop/autostart_entry.h"

#include <QFile>
#include <QStandardPaths>

#include "core/common/atomic_file.h"
#include "core/desktop/desktop_entry_exec.h"

namespace vorkel::desktop {

namespace {

struct EntryKeys {
    QString exec;
    bool hidden = false;
};

// Reads the keys of the [Desktop Entry] group that decide whether the entry runs us.
EntryKeys ReadEntryKeys(const QByteArray& content) {
    EntryKeys keys;
    bool inMainGroup = false;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || eq < 0) {
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QStringLiteral("Exec")) {
            keys.exec = value;
        } else if (key == QStringLiteral("Hidden")) {
            keys.hidden = value == QStringLiteral("true");
        }
    }
    return keys;
}

}  // namespace

QString AutoRunEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/vorkel-autorun.desktop");
}

QByteArray AutoRunEntryContent(const QString& programPath) {
    const QString text =
        QStringLiteral("[Desktop Entry]\nType=Application\nName=Vorkel AutoRun\n") +
        QStringLiteral("Exec=") + ExecValueForProgram(programPath) +
        QStringLiteral("\nTerminal=false\n");
    return text.toUtf8();
}

bool CheckAutoRun(const QString& programPath, const QString& entryPath) {
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const EntryKeys keys = ReadEntryKeys(file.readAll());
    return !keys.hidden && ExecArguments(keys.exec) == QStringList{programPath};
}

IoResult WriteAutoRun(const QString& programPath, const QString& entryPath) {
    if (CheckAutoRun(programPath, entryPath)) {
        return IoResult::Success();
    }
    return WriteFileAtomically(entryPath, AutoRunEntryContent(programPath));
}

IoResult DeleteAutoRun(const QString& entryPath) {
    QFile file(entryPath);
    if (!file.exists() || file.remove()) {
        return IoResult::Success();
    }
    return IoResult::Failure(
        QStringLiteral("Cannot delete %1: %2").arg(entryPath, file.errorString()));
}

}  // namespace vorkel::desktop
