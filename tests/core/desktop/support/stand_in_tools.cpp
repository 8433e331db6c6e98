#include "stand_in_tools.h"

#include <QFile>

#include "core/common/atomic_file.h"

namespace vorkel::desktop::testing {

namespace {

// A single-quoted sh word.
QByteArray ShQuote(const QString& text) {
    QByteArray out = text.toUtf8();
    out.replace('\'', "'\\''");
    return '\'' + out + '\'';
}

}  // namespace

StandInTools::StandInTools() {
    env_.set("PATH", dir_.path() + QStringLiteral(":/usr/bin:/bin"));
}

void StandInTools::add(const QString& name, const QByteArray& body) {
    const QString path = dir_.filePath(name);
    if (IoResult written = WriteFileAtomically(path, "#!/bin/sh\n" + body); !written) {
        qFatal("%s", qPrintable(written.error));
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray StandInTools::recordArguments(const QString& recordPath, const QString& copyPath,
                                         const QString& fileArgPrefix, int exitCode,
                                         const QByteArray& stderrText) {
    QByteArray body =
        "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > " + ShQuote(recordPath) + "\n";
    if (!copyPath.isEmpty()) {
        body += "for a in \"$@\"; do case \"$a\" in " + ShQuote(fileArgPrefix) + "*) cp -- \"${a#" +
                ShQuote(fileArgPrefix) + "}\" " + ShQuote(copyPath) + ";; esac; done\n";
    }
    if (!stderrText.isEmpty()) {
        body += "printf '%s\\n' " + ShQuote(QString::fromUtf8(stderrText)) + " >&2\n";
    }
    body += "exit " + QByteArray::number(exitCode) + "\n";
    return body;
}

QList<QByteArray> StandInTools::arguments(const QString& name) const {
    QByteArray all = ReadFileBytes(record(name));
    if (all.isEmpty()) {
        return {};
    }
    all.chop(1);  // the last NUL
    return all.split('\0');
}

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace vorkel::desktop::testing
