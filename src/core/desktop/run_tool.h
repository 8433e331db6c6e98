#pragma once

#include <QString>
#include <QStringList>

namespace vorkel::desktop {

// How long a desktop's command-line tool may run.
constexpr int kToolTimeoutMs = 10000;

// Runs `program` (looked up in PATH) with `arguments`, never through a shell, and waits at most
// `timeoutMs`; a tool that overruns is killed. Returns empty when it ended with exit code 0,
// otherwise the reason: what the tool wrote (stderr, else stdout), or why it did not run.
QString RunToolError(const QString& program, const QStringList& arguments,
                     int timeoutMs = kToolTimeoutMs);

}  // namespace vorkel::desktop
