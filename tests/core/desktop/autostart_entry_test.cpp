#include "core/desktop/autostart_entry.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/common/atomic_file.h"
#include "support/scoped_env.h"

namespace vorkel::desktop {
namespace {

const QString kProgram = QStringLiteral("/opt/Vorkel apps/vorkel");

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ino_t Inode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class AutoRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        env_.set("XDG_CONFIG_HOME", config_.path());
        entry_ = AutoRunEntryPath();
    }
    QString autostartFile(const char* name) const {
        return config_.filePath(QStringLiteral("autostart/") + QString::fromUtf8(name));
    }

    QTemporaryDir config_;
    testing::ScopedEnv env_;
    QString entry_;
};

TEST_F(AutoRunTest, EntryLivesInTheUsersAutostartFolder) {
    EXPECT_EQ(entry_, autostartFile("vorkel-autorun.desktop"));
}

TEST_F(AutoRunTest, WrittenEntryNamesTheProgramAndCountsAsPresent) {
    EXPECT_FALSE(CheckAutoRun(kProgram));
    ASSERT_TRUE(WriteAutoRun(kProgram));
    EXPECT_EQ(ReadAll(entry_), QByteArray("[Desktop Entry]\nType=Application\nName=Vorkel AutoRun\n"
                                          "Exec=\"/opt/Vorkel apps/vorkel\"\nTerminal=false\n"));
    EXPECT_TRUE(CheckAutoRun(kProgram));
}

TEST_F(AutoRunTest, AnEntryThatIsAlreadyRightIsNotRewritten) {
    ASSERT_TRUE(WriteAutoRun(kProgram));
    const ino_t before = Inode(entry_);
    ASSERT_TRUE(WriteAutoRun(kProgram));
    EXPECT_EQ(Inode(entry_), before);  // an atomic rewrite would give a new inode
}

struct PresenceCase {
    const char* name;
    const char* content;
    bool present;
};

class AutoRunPresenceTest : public AutoRunTest,
                            public ::testing::WithParamInterface<PresenceCase> {};

TEST_P(AutoRunPresenceTest, IsDecidedByExecAndHidden) {
    ASSERT_TRUE(WriteFileAtomically(entry_, QByteArray(GetParam().content)));
    EXPECT_EQ(CheckAutoRun(kProgram), GetParam().present);
    if (!GetParam().present) {
        ASSERT_TRUE(WriteAutoRun(kProgram));
        EXPECT_TRUE(CheckAutoRun(kProgram));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoRunPresenceTest,
    ::testing::Values(
        PresenceCase{"Quoted", "[Desktop Entry]\nExec=\"/opt/Vorkel apps/vorkel\"\n", true},
        PresenceCase{"SpacesAroundEquals", "[Desktop Entry]\nExec = \"/opt/Vorkel apps/vorkel\"\n",
                     true},
        PresenceCase{"HiddenFalse",
                     "[Desktop Entry]\nHidden=false\nExec=\"/opt/Vorkel apps/vorkel\"\n", true},
        PresenceCase{"OtherCase", "[Desktop Entry]\nExec=\"/opt/vorkel apps/vorkel\"\n", false},
        PresenceCase{"OtherCopy", "[Desktop Entry]\nExec=/usr/bin/vorkel\n", false},
        PresenceCase{"WithArgument", "[Desktop Entry]\nExec=\"/opt/Vorkel apps/vorkel\" -x\n",
                     false},
        PresenceCase{"Hidden", "[Desktop Entry]\nExec=\"/opt/Vorkel apps/vorkel\"\nHidden=true\n",
                     false},
        PresenceCase{
            "ExecInOtherGroup",
            "[Desktop Entry]\nName=x\n[Desktop Action a]\nExec=\"/opt/Vorkel apps/vorkel\"\n",
            false},
        PresenceCase{"Garbage", "\x01\x02 not an entry", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AutoRunTest, DeleteRemovesOnlyTheEntry) {
    const QString other = autostartFile("other.desktop");
    const QByteArray otherContent("[Desktop Entry]\nExec=/opt/Vorkel apps/vorkel\n");
    ASSERT_TRUE(WriteFileAtomically(other, otherContent));
    ASSERT_TRUE(WriteAutoRun(kProgram));

    ASSERT_TRUE(DeleteAutoRun());
    EXPECT_FALSE(QFile::exists(entry_));
    EXPECT_FALSE(CheckAutoRun(kProgram));
    EXPECT_TRUE(DeleteAutoRun());  // nothing left to delete is no error
    EXPECT_EQ(ReadAll(other), otherContent);
    EXPECT_EQ(QDir(config_.filePath(QStringLiteral("autostart"))).entryList(QDir::Files),
              QStringList{QStringLiteral("other.desktop")});
}

TEST_F(AutoRunTest, WriteFailureIsReported) {
    ASSERT_TRUE(QDir().mkpath(entry_));  // a folder where the file should be
    const IoResult result = WriteAutoRun(kProgram);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.isEmpty());
}

}  // namespace
}  // namespace vorkel::desktop
