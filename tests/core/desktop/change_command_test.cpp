#include "core/desktop/change_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/qt_application.h"

namespace vorkel::desktop {
namespace {

const auto* const gApp = ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

struct FieldCase {
    const char* command;
    std::vector<const char*> words;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << '[' << c.command << ']';
}

class ChangeCommandFields : public ::testing::TestWithParam<FieldCase> {};

// The fields are put in after the split: a file name stays one word whatever it holds.
TEST_P(ChangeCommandFields, ArePutIntoTheWords) {
    const ChangedWallpaper changed{QStringLiteral("/pics/my beach;$(rm -rf x).jpg"),
                                   QStringLiteral("/data/Vorkel.bmp"), QStringLiteral("HDMI-1")};
    const std::optional<QStringList> words =
        ChangeCommandWords(QString::fromUtf8(GetParam().command), changed);
    ASSERT_TRUE(words.has_value());
    QStringList expected;
    for (const char* word : GetParam().words) {
        expected << QString::fromUtf8(word);
    }
    EXPECT_EQ(*words, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeCommandFields,
    ::testing::Values(FieldCase{"wal -i %f", {"wal", "-i", "/pics/my beach;$(rm -rf x).jpg"}},
                      FieldCase{"tool --out=%w@%m", {"tool", "--out=/data/Vorkel.bmp@HDMI-1"}},
                      FieldCase{"'%f' \"%m\"", {"/pics/my beach;$(rm -rf x).jpg", "HDMI-1"}},
                      // "%%" is a percent sign; another '%' stays as it is, also at the end.
                      FieldCase{"echo 100%% %x %%f %", {"echo", "100%", "%x", "%f", "%"}},
                      FieldCase{"   ", {}}));

class ChangeCommandRun : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Runs `command` and waits for its report; the reason of a failure, empty for a success.
    QString RunAndWait(ChangeCommand& runner, const QString& command,
                       const ChangedWallpaper& changed) {
        QString reason;
        bool reported = false;
        const auto ok = QObject::connect(&runner, &ChangeCommand::succeeded,
                                         [&](const QStringList&) { reported = true; });
        const auto bad = QObject::connect(&runner, &ChangeCommand::failed, [&](const QString& r) {
            reason = r;
            reported = true;
        });
        runner.Run(command, changed);
        QElapsedTimer clock;
        clock.start();
        while (!reported && clock.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        QObject::disconnect(ok);
        QObject::disconnect(bad);
        EXPECT_TRUE(reported) << command.toStdString();
        return reason;
    }

    QTemporaryDir dir_;
};

// The picture's own file reaches the program as one argument, and nothing reaches a shell.
TEST_F(ChangeCommandRun, HandsThePictureToTheProgramAsOneArgument) {
    const QString picture = dir_.filePath(QStringLiteral("a b;$(touch pwned).jpg"));
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("picture");
    }
    ChangeCommand runner;
    const QString copy = dir_.filePath(QStringLiteral("copy"));
    EXPECT_EQ(RunAndWait(runner, QStringLiteral("cp %f '") + copy + u'\'', {picture, {}, {}}),
              QString());
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("picture"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("pwned"))));
}

TEST_F(ChangeCommandRun, AFailureSaysWhy) {
    struct Case {
        const char* command;
        const char* reasonStart;
    };
    const Case cases[] = {
        {"/no/such/program %f", "/no/such/program could not be started"},
        {"sh -c 'echo first >&2; echo \"no colour scheme\" >&2; exit 3'",
         "sh ended with exit code 3: no colour scheme"},
        {"false", "false ended with exit code 1"},
        {"sleep 30", "sleep was ended after 0.3 s"},
        {"wal 'unclosed", "the command after a change cannot be read: "},
    };
    ChangeCommand runner(nullptr, 300);
    for (const Case& c : cases) {
        const QString reason = RunAndWait(runner, QString::fromUtf8(c.command), {});
        EXPECT_TRUE(reason.startsWith(QString::fromUtf8(c.reasonStart)))
            << c.command << " -> " << reason.toStdString();
    }
    EXPECT_EQ(runner.Running(), 0);
}

// Run returns at once: the window goes on while the command runs, and it ends in its time.
TEST_F(ChangeCommandRun, NeverWaitsForTheCommand) {
    ChangeCommand runner(nullptr, 300);
    QString reason;
    QObject::connect(&runner, &ChangeCommand::failed, [&](const QString& r) { reason = r; });
    QElapsedTimer clock;
    clock.start();
    runner.Run(QStringLiteral("sleep 5"), {});
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(runner.Running(), 1);
    while (runner.Running() > 0 && clock.elapsed() < 4000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_EQ(runner.Running(), 0);
    EXPECT_TRUE(reason.startsWith(QStringLiteral("sleep was ended"))) << reason.toStdString();
    EXPECT_LT(clock.elapsed(), 4000);
}

}  // namespace
}  // namespace vorkel::desktop
