#include "core/control/window_program.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vorkel::control {
namespace {

// Makes `path` (its folders too) a file, executable when asked.
void MakeFile(const QString& path, bool executable) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(executable
                                        ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                        : QFile::ReadOwner | QFile::WriteOwner));
}

TEST(WindowProgram, IsFoundBesideTheLauncherOrInTheInstalledLibexecFolder) {
    const struct {
        const char* name;
        const char* windowAt;  // relative to the root; null: none
        bool executable;
        const char* found;  // relative to the root; null: none
    } cases[] = {
        {"build tree", "bin/vorkel-window", true, "bin/vorkel-window"},
        {"installed", "libexec/vorkel/vorkel-window", true, "libexec/vorkel/vorkel-window"},
        {"not executable", "bin/vorkel-window", false, nullptr},
        {"a folder in its place", nullptr, true, nullptr},
        {"missing", nullptr, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        MakeFile(root.filePath(QStringLiteral("bin/vorkel")), true);
        if (c.windowAt != nullptr) {
            MakeFile(root.filePath(QLatin1String(c.windowAt)), c.executable);
        } else if (c.executable) {
            ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("bin/vorkel-window"))));
        }
        const QString found = WindowProgramOf(root.filePath(QStringLiteral("bin/vorkel")));
        EXPECT_EQ(found, c.found != nullptr ? QDir::cleanPath(root.filePath(QLatin1String(c.found)))
                                            : QString());
    }
}

}  // namespace
}  // namespace vorkel::control
