/*
 * Turns the command to run after a change into a program and its arguments, then runs it as a
 * child process and reports how it ended through signals. ChangeCommandWords splits the line with
 * SplitShellWords and expands the field codes of each word through Expanded. Run starts a QProcess
 * with a single-shot timer owned by that process. It sends the three ways a run can end (failure
 * to start, exit, time-out) through one finish lambda, which lowers running_ and emits either
 * succeeded or failed, once per run.
 */
#include "core/desktop/change_command.h"

#include <QProcess>
#include <QTimer>

#include "core/common/shell_words.h"

namespace vorkel::desktop {
namespace {

// How much of the command's error output is kept for the reason.
constexpr qint64 kErrorTail = 4096;

// Expands field codes inside one word that has already been split, so an inserted file name with
// spaces or quotes stays in that word. A '%' as the last character is copied as it stands.
// Example: "%f.%x" with picture "/a b.png" gives "/a b.png.%x". For %f, ++i skips the code letter.
// For %x, the default case copies the '%' and continues, so 'x' is then read as a plain character.
QString Expanded(const QString& word, const ChangedWallpaper& changed) {
    QString out;
    out.reserve(word.size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] != u'%' || i + 1 >= word.size()) {
            out += word[i];
            continue;
        }
        switch (word[i + 1].unicode()) {
            case u'f':
                out += changed.picture;
                break;
            case u'w':
                out += changed.wallpaperFile;
                break;
            case u'm':
                out += changed.monitor;
                break;
            case u'%':
                out += u'%';
                break;
            default:
                out += word[i];
                continue;  // not a field code: the '%' stays and the next character is read
        }
        ++i;
    }
    return out;
}

// The last non-empty line of what the command wrote to its error output.
QString LastLine(const QByteArray& output) {
    // Empty parts are dropped, so a trailing newline does not make the last line empty; trimming
    // removes a '\r' or surrounding spaces. No error output gives an empty string.
    const QStringList lines = QString::fromLocal8Bit(output).split(u'\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.constLast().trimmed();
}

}  // namespace

std::optional<QStringList> ChangeCommandWords(const QString& command,
                                              const ChangedWallpaper& changed, QString* why) {
    // Expansion runs only after splitting, so a substituted value can never add words; a failed
    // split is returned as nothing, with `why` passed through.
    std::optional<QStringList> words = SplitShellWords(command, why);
    if (words) {
        for (QString& word : *words) {
            word = Expanded(word, changed);
        }
    }
    return words;
}

ChangeCommand::ChangeCommand(QObject* parent, int timeoutMs)
    : QObject(parent), timeoutMs_(timeoutMs) {}

void ChangeCommand::Run(const QString& command, const ChangedWallpaper& changed) {
    QString why;
    const std::optional<QStringList> words = ChangeCommandWords(command, changed, &why);
    if (!words) {
        Q_EMIT failed(QStringLiteral("the command after a change cannot be read: ") + why);
        return;
    }
    // A blank command splits into no words: nothing is started and neither signal is emitted.
    if (words->isEmpty()) {
        return;
    }
    // The process belongs to this object and the timer to the process, so deleteLater on the
    // process also removes its timer; `done` is shared by every lambda of this run.
    auto* process = new QProcess(this);
    auto* timer = new QTimer(process);
    auto done = std::make_shared<bool>(false);
    const QString program = words->constFirst();
    // Each run ends exactly once, whichever of its signals comes first.
    const auto finish = [this, process, done](const QString& reason, const QStringList& ran) {
        // After a time-out kill, Qt still delivers finished for the process; this flag turns that
        // later signal into a no-op, so running_ drops once per run.
        if (*done) {
            return;
        }
        *done = true;
        --running_;
        process->deleteLater();
        if (reason.isEmpty()) {
            Q_EMIT succeeded(ran);
        } else {
            Q_EMIT failed(reason);
        }
    };
    process->setProgram(program);
    process->setArguments(words->mid(1));
    // Input is empty and normal output is discarded; only the error output stays piped, so its
    // last line can go into the reason.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    connect(process, &QProcess::errorOccurred, this,
            [process, program, finish](QProcess::ProcessError error) {
                // Only a failure to start is handled here, since such a process emits no finished;
                // other errors are reported by finished or by the timer.
                if (error == QProcess::FailedToStart) {
                    finish(QStringLiteral("%1 could not be started: %2")
                               .arg(program, process->errorString()),
                           {});
                }
            });
    connect(process, &QProcess::finished, this,
            [process, program, finish, words = *words](int code, QProcess::ExitStatus status) {
                // Only the last kErrorTail (4096) bytes are read.
                const QString said = LastLine(process->readAllStandardError().right(kErrorTail));
                if (status == QProcess::CrashExit) {
                    finish(QStringLiteral("%1 ended abnormally").arg(program), {});
                } else if (code != 0) {
                    finish(QStringLiteral("%1 ended with exit code %2%3")
                               .arg(program)
                               .arg(code)
                               .arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said),
                           {});
                } else {
                    finish({}, words);
                }
            });
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, process, program, finish] {
        process->kill();
        // With the default 10000 ms, the reason reads "<program> was ended after 10 s".
        finish(QStringLiteral("%1 was ended after %2 s").arg(program).arg(timeoutMs_ / 1000.0), {});
    });
    // Raised before start(), so the count is already up whenever a finishing signal lowers it.
    ++running_;
    process->start();
    timer->start(timeoutMs_);
}

}  // namespace vorkel::desktop
