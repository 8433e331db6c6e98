#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vorkel::desktop::testing {

// A program a test starts and stops itself: ended by its own PID (SIGTERM, then SIGKILL) when
// the object goes.
class HelperProcess {
  public:
    HelperProcess() = default;
    ~HelperProcess() { stop(); }
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // Starts `program`; false (with errorString()) when it cannot be started.
    bool start(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    // Waits until the program has written a whole line to stdout; returns it without the line
    // break, or empty when it ends or is silent for `timeoutMs`.
    QString readLine(int timeoutMs = 10000);
    void stop();

    qint64 pid() const { return process_.processId(); }
    QString errorString() const { return process_.errorString(); }
    QProcess& process() { return process_; }

  private:
    QProcess process_;
};

// The full path of `program` in PATH, or empty.
QString FindTool(const QString& program);

}  // namespace vorkel::desktop::testing
