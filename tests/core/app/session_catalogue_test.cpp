// The session as the one door into the catalogue: its queries, Apply and the rename.
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/app/session.h"
#include "core/compose/wallpaper_bitmap.h"

namespace vorkel::app {
namespace {

class SessionCatalogueTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString DataFolder() const { return dir_.path() + QStringLiteral("/data/"); }
    QString CataloguePath() const { return DataFolder() + QStringLiteral("main.wpi"); }

    // A started session on the data folder, with `catalogue` as main.wpi when given. Every
    // catalogueChanged lands in `changes_`.
    std::unique_ptr<Session> Started(const QByteArray& catalogue = {}) {
        EXPECT_TRUE(QDir().mkpath(DataFolder()));
        if (!catalogue.isEmpty()) {
            QFile file(CataloguePath());
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(catalogue);
        }
        SessionOptions options;
        options.dataFolderPath = DataFolder();
        options.setWallpaper = [](const imaging::Bitmap32&) { return IoResult::Success(); };
        options.notificationBus = QDBusConnection(QStringLiteral("no bus in tests"));
        auto session = std::make_unique<Session>(options);
        EXPECT_TRUE(session->Start({}).ok);
        QObject::connect(session.get(), &Session::catalogueChanged,
                         [this](const CatalogueChange& change) { changes_.push_back(change); });
        return session;
    }

    QByteArray OnDisk() const {
        QFile file(CataloguePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString Folder(const QString& name) const {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    QTemporaryDir dir_;
    std::vector<CatalogueChange> changes_;
};

TEST_F(SessionCatalogueTest, AnEditIsSavedAndItsCategoriesAreTold) {
    std::unique_ptr<Session> session = Started();
    const AppliedEdit made = session->Apply(edits::AddNewCategory{});
    ASSERT_TRUE(made.edit.result.ok);
    EXPECT_TRUE(made.saved.ok);
    EXPECT_EQ(made.edit.category, QStringLiteral("New"));
    EXPECT_TRUE(OnDisk().contains("[category: New]"));
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(changes_[0].categories, QStringList{QStringLiteral("New")});
    EXPECT_EQ(changes_[0].current, QStringLiteral("New"));
    EXPECT_FALSE(changes_[0].wholeFile);
    EXPECT_EQ(session->CategoryNames(), QStringList{QStringLiteral("New")});
    EXPECT_EQ(session->CategoryType(QStringLiteral("New")), kListed);
}

// Folder ids taken by an edit are stored at once: a session started afterwards goes on from them.
TEST_F(SessionCatalogueTest, FolderIdsTakenByAnEditSurviveARestart) {
    const QString sea = Folder(QStringLiteral("Sea"));
    const QString hills = Folder(QStringLiteral("Hills"));
    {
        std::unique_ptr<Session> session = Started();
        const AppliedEdit added = session->Apply(edits::AddFolderAsCategory{sea});
        ASSERT_TRUE(added.edit.result.ok);
        EXPECT_TRUE(added.saved.ok);
        EXPECT_EQ(session->CategoryType(QStringLiteral("Sea")), kMonitoring);
    }
    std::unique_ptr<Session> again = Started();
    ASSERT_TRUE(again->Apply(edits::AddFolderToCategory{QStringLiteral("Sea"), hills}).saved.ok);
    const std::vector<FolderRow> folders = again->MonitoredFolders(QStringLiteral("Sea"));
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].path, sea);
    EXPECT_EQ(folders[1].path, hills);
    EXPECT_NE(folders[0].folderId, folders[1].folderId);
}

// A drop names what it passed over: paths that are gone and files that are no pictures.
TEST_F(SessionCatalogueTest, ADropNamesWhatItPassedOver) {
    std::unique_ptr<Session> session = Started();
    const QString listed = session->Apply(edits::AddNewCategory{}).edit.category;
    const QString text = dir_.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const QString gone = dir_.filePath(QStringLiteral("gone.jpg"));
    const AppliedEdit dropped = session->Apply(
        edits::Drop{DropZone::PictureArea, {gone, text}, DropTarget{listed, kListed}});
    EXPECT_TRUE(dropped.saved.ok);
    ASSERT_EQ(dropped.edit.skippedNames.size(), 2);
    EXPECT_TRUE(dropped.edit.skippedNames[0].startsWith(gone + QStringLiteral(": ")));
    EXPECT_TRUE(dropped.edit.skippedNames[1].startsWith(text + QStringLiteral(": ")));
}

TEST_F(SessionCatalogueTest, ARenameIsSavedAtOnceAndARefusedOneChangesNothing) {
    std::unique_ptr<Session> session = Started();
    ASSERT_TRUE(session->Apply(edits::AddNewCategory{}).saved.ok);
    changes_.clear();

    const AppliedRename renamed = session->RenameCategory(QStringLiteral("New"), "Sea");
    ASSERT_TRUE(renamed.outcome.ok);
    EXPECT_TRUE(renamed.saved.ok);
    EXPECT_EQ(renamed.newName, QStringLiteral("Sea"));
    EXPECT_TRUE(OnDisk().contains("[category: Sea]"));
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(changes_[0].categories, (QStringList{"New", "Sea"}));

    const QByteArray before = OnDisk();
    const AppliedRename refused = session->RenameCategory(QStringLiteral("Sea"), QString());
    EXPECT_FALSE(refused.outcome.ok);
    EXPECT_FALSE(refused.outcome.error.isEmpty());
    EXPECT_EQ(refused.newName, QStringLiteral("Sea"));
    EXPECT_EQ(OnDisk(), before);
    EXPECT_EQ(changes_.size(), 1u);
}

// An edit whose save fails still reports what it did, and the save's reason beside it.
TEST_F(SessionCatalogueTest, ASaveThatFailsIsReportedBesideTheEdit) {
    std::unique_ptr<Session> session =
        Started("[category: Old]\r\ncategory description=n0s0m0#\r\n");
    ASSERT_TRUE(QFile::setPermissions(CataloguePath(), QFileDevice::ReadOwner));
    const AppliedEdit made = session->Apply(edits::AddNewCategory{});
    EXPECT_TRUE(made.edit.result.ok);
    EXPECT_FALSE(made.saved.ok);
    EXPECT_FALSE(made.saved.error.isEmpty());
    EXPECT_EQ(session->CategoryNames(), (QStringList{"Old", "New"}));
}

// The category list's figures come as numbers; a summary that holds none gives none.
TEST_F(SessionCatalogueTest, CategoriesCarryTheirSummariesAsNumbers) {
    std::unique_ptr<Session> session = Started(
        "[category: Sea]\r\ncategory description=n3s120m1#\r\n\r\n"
        "[category: Edited]\r\ncategory description=nabcs5mx#\r\n\r\n"
        "[category: Bare]\r\nfile 1=/pics/a.jpg\r\n");
    const std::vector<CategorySummary> categories = session->Categories();
    const std::vector<CategorySummary> expected = {
        {QStringLiteral("Sea"), kMonitoring, 3, 120},
        {QStringLiteral("Edited"), kListed, std::nullopt, 5},
        {QStringLiteral("Bare"), kListed, std::nullopt, std::nullopt},
    };
    EXPECT_EQ(categories, expected);
}

}  // namespace
}  // namespace vorkel::app
