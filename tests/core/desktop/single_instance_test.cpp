#include "core/desktop/single_instance.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace vorkel::desktop {
namespace {

using Status = SingleInstance::Status;

TEST(SingleInstance, SecondCopyLearnsThatTheFirstRuns) {
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_EQ(first.acquire(), Status::Acquired);
    EXPECT_EQ(first.lockFilePath(), runtime.filePath(QStringLiteral("Vorkel Main Task.lock")));
    EXPECT_TRUE(QFile::exists(first.lockFilePath()));

    SingleInstance second(runtime.path());
    EXPECT_EQ(second.acquire(), Status::AnotherCopyRuns);
    EXPECT_FALSE(second.tryAcquire());
}

TEST(SingleInstance, LockIsFreeAgainWhenTheFirstCopyEnds) {
    QTemporaryDir runtime;
    {
        SingleInstance first(runtime.path());
        ASSERT_TRUE(first.tryAcquire());
    }
    SingleInstance second(runtime.path());
    EXPECT_TRUE(second.tryAcquire());
}

TEST(SingleInstance, LockOfACrashedCopyIsTakenOver) {
    QTemporaryDir runtime;
    const QString folder = runtime.path();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance crashed(folder);
        // Ends without any clean-up, as a crash would.
        ::_exit(crashed.tryAcquire() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child could not take the lock";
    ASSERT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("Vorkel Main Task.lock"))));

    SingleInstance next(folder);
    EXPECT_EQ(next.acquire(), Status::Acquired);
}

void WriteLock(const QString& folder, const QByteArray& content) {
    QFile file(QDir(folder).filePath(QStringLiteral("Vorkel Main Task.lock")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

TEST(SingleInstance, LockWithoutALiveVorkelHolderIsStaleWhateverItHolds) {
    // A live process that is not Vorkel, under an id a lock might name after a reboot.
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    QThread::msleep(100);  // let it become "sleep"
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"empty", {}},
        {"garbled", QByteArray("\x01\x02garbage\nno pid here\n")},
        {"a live process of another program",
         QByteArray::number(other) + "\nsleep\n" + host + "\n"},
        {"a dead process", QByteArray("2147483000\nvorkel\n") + host + "\n"},
    };
    for (const auto& c : cases) {
        QTemporaryDir runtime;
        WriteLock(runtime.path(), c.content);
        SingleInstance next(runtime.path());
        EXPECT_EQ(next.acquire(), Status::Acquired)
            << c.what << ": " << next.errorString().toStdString();
    }
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
}

TEST(SingleInstance, LiveHolderKeepsItsLockEvenWhenItsFileIsGarbled) {
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_EQ(first.acquire(), Status::Acquired);
    WriteLock(runtime.path(), QByteArray("garbled"));
    SingleInstance second(runtime.path());
    EXPECT_EQ(second.acquire(), Status::AnotherCopyRuns);
}

TEST(SingleInstance, DefaultFolderIsTheRuntimeFolderOrAPrivateFallback) {
    testing::ScopedEnv env;
    env.set("XDG_RUNTIME_DIR", QStringLiteral("/run/user/4242"));
    EXPECT_EQ(DefaultLockFolder(), QStringLiteral("/run/user/4242"));

    QTemporaryDir tmp;
    env.unset("XDG_RUNTIME_DIR");
    env.set("TMPDIR", tmp.path());
    const QString fallback = tmp.filePath(QStringLiteral("vorkel-") + QString::number(::getuid()));
    EXPECT_EQ(DefaultLockFolder(), fallback);

    SingleInstance instance;
    ASSERT_EQ(instance.acquire(), Status::Acquired) << instance.errorString().toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(fallback).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(SingleInstance, FolderOthersCanWriteToIsRefused) {
    QTemporaryDir tmp;
    const QString shared = tmp.filePath(QStringLiteral("shared"));
    ASSERT_EQ(::mkdir(QFile::encodeName(shared).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    testing::ScopedEnv env;
    env.unset("XDG_RUNTIME_DIR");

    SingleInstance instance(shared);
    EXPECT_EQ(instance.acquire(), Status::Failed);
    EXPECT_TRUE(instance.errorString().contains(QStringLiteral("not private")))
        << instance.errorString().toStdString();
    EXPECT_FALSE(QFile::exists(instance.lockFilePath()));
}

}  // namespace
}  // namespace vorkel::desktop
