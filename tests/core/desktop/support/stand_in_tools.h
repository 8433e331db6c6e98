#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include "scoped_env.h"

namespace vorkel::desktop::testing {

// A folder of stand-in command-line tools put first in PATH for one test. Each stand-in is a
// small sh script; `recordArguments()` gives a body that stores its arguments.
class StandInTools {
  public:
    StandInTools();

    // Adds an executable script `name` with `body` (sh).
    void add(const QString& name, const QByteArray& body);
    // A script body that writes its arguments, NUL-separated, to record(name), copies the file
    // named by the argument that starts with `fileArgPrefix` (when given) to recordedFile(name),
    // and exits with `exitCode` after writing `stderrText`.
    static QByteArray recordArguments(const QString& recordPath, const QString& copyPath = {},
                                      const QString& fileArgPrefix = {}, int exitCode = 0,
                                      const QByteArray& stderrText = {});

    QString record(const QString& name) const {
        return dir_.filePath(name + QStringLiteral(".args"));
    }
    QString recordedFile(const QString& name) const {
        return dir_.filePath(name + QStringLiteral(".file"));
    }
    // The arguments the stand-in `name` was run with; empty when it did not run.
    QList<QByteArray> arguments(const QString& name) const;

  private:
    QTemporaryDir dir_;
    ScopedEnv env_;
};

QByteArray ReadFileBytes(const QString& path);

}  // namespace vorkel::desktop::testing
