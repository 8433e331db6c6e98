#include "core/desktop/single_instance.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <future>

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

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// acquire() with a time bound, so that a copy blocked by what lies in the lock's place fails the
// test instead of hanging it; it is then released by opening `release` (a FIFO) here.
Status AcquireInTime(SingleInstance& instance, const QString& release) {
    auto status = std::async(std::launch::async, [&instance] { return instance.acquire(); });
    if (status.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "acquire() still blocks after 5 s";
        while (status.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            const int fd = ::open(Native(release).constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    return status.get();
}

TEST(SingleInstance, WhatIsNotARegularFileInTheLocksPlaceNeverBlocksNorPassesForACopy) {
    const struct {
        const char* what;
        std::function<void(const QString& lock, const QString& folder)> make;
        Status expected;
        const char* reason;  // part of errorString() when Failed
    } cases[] = {
        {"a FIFO",
         [](const QString& lock, const QString&) {
             ASSERT_EQ(::mkfifo(Native(lock).constData(), 0600), 0);
         },
         Status::Acquired, ""},
        {"an empty folder",
         [](const QString& lock, const QString&) { ASSERT_TRUE(QDir().mkdir(lock)); },
         Status::Acquired, ""},
        {"a folder with a file in it",
         [](const QString& lock, const QString&) {
             ASSERT_TRUE(QDir().mkdir(lock));
             QFile file(QDir(lock).filePath(QStringLiteral("kept")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         Status::Failed, "is a folder, not a lock file"},
        {"a symbolic link to nowhere",
         [](const QString& lock, const QString& folder) {
             ASSERT_TRUE(QFile::link(QDir(folder).filePath(QStringLiteral("nowhere")), lock));
         },
         Status::Acquired, ""},
        {"a symbolic link to a file",
         [](const QString& lock, const QString& folder) {
             QFile target(QDir(folder).filePath(QStringLiteral("target")));
             ASSERT_TRUE(target.open(QIODevice::WriteOnly));
             target.write("the user's file");
             target.close();
             ASSERT_TRUE(QFile::link(target.fileName(), lock));
         },
         Status::Acquired, ""},
    };
    testing::ScopedEnv env;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool runtime : {true, false}) {
            SCOPED_TRACE(runtime ? "in the runtime folder" : "in another private folder");
            QTemporaryDir tmp;
            const QString folder = tmp.filePath(QStringLiteral("lock"));
            ASSERT_EQ(::mkdir(Native(folder).constData(), 0700), 0);
            if (runtime) {
                env.set("XDG_RUNTIME_DIR", folder);
            } else {
                env.unset("XDG_RUNTIME_DIR");
            }
            SingleInstance instance(folder);
            c.make(instance.lockFilePath(), tmp.path());
            EXPECT_EQ(AcquireInTime(instance, instance.lockFilePath()), c.expected)
                << instance.errorString().toStdString();
            if (c.expected == Status::Failed) {
                EXPECT_TRUE(instance.errorString().contains(QString::fromUtf8(c.reason)))
                    << instance.errorString().toStdString();
                EXPECT_TRUE(QFile::exists(QDir(instance.lockFilePath()).filePath("kept")));
            } else {
                EXPECT_TRUE(QFileInfo(instance.lockFilePath()).isFile());
                EXPECT_FALSE(QFileInfo(instance.lockFilePath()).isSymLink());
            }
            // What a link pointed to is never written.
            QFile target(tmp.filePath(QStringLiteral("target")));
            if (target.open(QIODevice::ReadOnly)) {
                EXPECT_EQ(target.readAll(), QByteArray("the user's file"));
            }
            EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("nowhere"))));
        }
    }
}

// The folder DefaultLockFolder() gives with XDG_RUNTIME_DIR unset, TMPDIR and XDG_CACHE_HOME in
// `tmp`, after `prepare` made what lies in the temporary folder's place.
struct Fallback {
    QString temp;   // <TMPDIR>/vorkel-<uid>
    QString cache;  // <XDG_CACHE_HOME>/vorkel
};

Fallback FallbackIn(const QTemporaryDir& tmp, testing::ScopedEnv& env) {
    env.unset("XDG_RUNTIME_DIR");
    env.set("TMPDIR", tmp.filePath(QStringLiteral("tmp")));
    env.set("XDG_CACHE_HOME", tmp.filePath(QStringLiteral("cache")));
    QDir().mkdir(tmp.filePath(QStringLiteral("tmp")));
    return {tmp.filePath(QStringLiteral("tmp/vorkel-") + QString::number(::getuid())),
            tmp.filePath(QStringLiteral("cache/vorkel"))};
}

// The folder is a folder of this user, mode 0700, and the lock is taken in it.
void ExpectPrivateAndUsable(const QString& folder) {
    struct stat info {};
    ASSERT_EQ(::lstat(Native(folder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    SingleInstance instance(folder);
    EXPECT_EQ(instance.acquire(), Status::Acquired) << instance.errorString().toStdString();
}

TEST(SingleInstance, FallbackFolderIsOneOnlyThisUserOwns) {
    const struct {
        const char* what;
        std::function<void(const QString& temp, const QString& elsewhere)> make;
        bool temp;  // the temporary folder's one is used; else the cache folder's
    } cases[] = {
        {"nothing", [](const QString&, const QString&) {}, true},
        {"this user's folder open to others",
         [](const QString& temp, const QString&) {
             ASSERT_EQ(::mkdir(Native(temp).constData(), 0777), 0);
             ASSERT_EQ(::chmod(Native(temp).constData(), 0777), 0);
         },
         true},
        {"a file",
         [](const QString& temp, const QString&) {
             QFile file(temp);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         false},
        {"a symbolic link to this user's folder",
         [](const QString& temp, const QString& elsewhere) {
             ASSERT_EQ(::mkdir(Native(elsewhere).constData(), 0700), 0);
             ASSERT_TRUE(QFile::link(elsewhere, temp));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        testing::ScopedEnv env;
        const Fallback fallback = FallbackIn(tmp, env);
        c.make(fallback.temp, tmp.filePath(QStringLiteral("elsewhere")));
        const QString folder = DefaultLockFolder();
        EXPECT_EQ(folder, c.temp ? fallback.temp : fallback.cache);
        ExpectPrivateAndUsable(folder);
    }
}

TEST(SingleInstance, FallbackFolderMadeFirstByAnotherUserIsPassedOver) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make a folder that belongs to another user";
    }
    QTemporaryDir tmp;
    testing::ScopedEnv env;
    const Fallback fallback = FallbackIn(tmp, env);
    ASSERT_EQ(::mkdir(Native(fallback.temp).constData(), 0700), 0);
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(Native(fallback.temp).constData(), kNobody, kNobody), 0);
    env.unset("XDG_CACHE_HOME");
    env.set("HOME", tmp.filePath(QStringLiteral("home")));

    const QString folder = DefaultLockFolder();
    EXPECT_EQ(folder, tmp.filePath(QStringLiteral("home/.cache/vorkel")));
    ExpectPrivateAndUsable(folder);
    struct stat info {};
    ASSERT_EQ(::lstat(Native(fallback.temp).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);  // left as it is
}

}  // namespace
}  // namespace vorkel::desktop
