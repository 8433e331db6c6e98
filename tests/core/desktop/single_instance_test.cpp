#include "core/desktop/single_instance.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
