#include "core/desktop/data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/common/atomic_file.h"
#include "support/scoped_env.h"

namespace vorkel::desktop {
namespace {

struct DocumentsCase {
    const char* name;
    const char* userDirs;  // content of user-dirs.dirs; null: no such file
    const char* expected;  // below HOME, or absolute when starting with "/"
};

class DocumentsFolderTest : public ::testing::TestWithParam<DocumentsCase> {};

TEST_P(DocumentsFolderTest, ComesFromTheXdgUserDirs) {
    const DocumentsCase& c = GetParam();
    QTemporaryDir home;
    testing::ScopedEnv env;
    env.set("HOME", home.path());
    env.set("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")));
    if (c.userDirs) {
        ASSERT_TRUE(WriteFileAtomically(home.filePath(QStringLiteral("config/user-dirs.dirs")),
                                        QByteArray(c.userDirs)));
    }
    const QString expected = QString::fromUtf8(c.expected).startsWith(QLatin1Char('/'))
                                 ? QString::fromUtf8(c.expected)
                                 : home.filePath(QString::fromUtf8(c.expected));
    EXPECT_EQ(DocumentsFolder(), expected);
    EXPECT_EQ(DataFolderPath(), expected + QStringLiteral("/Vorkel folder for pictures list/"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentsFolderTest,
    ::testing::Values(
        DocumentsCase{"HomeRelative", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "Dokumente"},
        DocumentsCase{"Absolute", "# comment\nXDG_DOCUMENTS_DIR=\"/srv/docs of me\"\n",
                      "/srv/docs of me"},
        DocumentsCase{"NoUserDirsFile", nullptr, "Documents"},
        DocumentsCase{"NoDocumentsLine", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "Documents"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DataFolderPathFor, AppendsTheFolderNameWithATrailingSlash) {
    EXPECT_EQ(DataFolderPathFor(QStringLiteral("/home/u/Documents")),
              QStringLiteral("/home/u/Documents/Vorkel folder for pictures list/"));
    EXPECT_EQ(DataFolderPathFor(QStringLiteral("/home/u/Documents/")),
              QStringLiteral("/home/u/Documents/Vorkel folder for pictures list/"));
    EXPECT_EQ(DataFolderPathFor(QStringLiteral("/")),
              QStringLiteral("/Vorkel folder for pictures list/"));
}

TEST(CreateDataFolder, CreatesMissingParentsAndAcceptsAnExistingFolder) {
    QTemporaryDir dir;
    const QString folder = DataFolderPathFor(dir.filePath(QStringLiteral("a/b/Documents")));
    EXPECT_TRUE(CreateDataFolder(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(CreateDataFolder(folder));
}

TEST(CreateDataFolder, FailsWithAReasonWhenAFileIsInTheWay) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir.filePath(QStringLiteral("Documents")), "not a folder"));
    const IoResult result =
        CreateDataFolder(DataFolderPathFor(dir.filePath(QStringLiteral("Documents"))));
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.error.contains(QStringLiteral("Vorkel folder for pictures list")));
}

}  // namespace
}  // namespace vorkel::desktop
