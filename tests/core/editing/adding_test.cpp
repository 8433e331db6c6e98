/*
 * Checks the adding operations against a temporary store: naming a category after a folder, adding
 * a fresh numbered category, turning a folder into a new monitored category, adding a folder into
 * an existing category, and adding chosen pictures. Each test sets up categories with
 * catalogue::CreateCategory, calls one operation, then reads the store back by section and key.
 * The fixture's fixed clock makes record keys predictable, so expected values name records only by
 * number. The refusal tests compare whole-store snapshots and the caller's next folder id to show
 * a failed call writes nothing and takes no id.
 */
#include "core/editing/adding.h"

#include "core/catalogue/records.h"
#include "editing_fixture.h"

namespace vorkel::editing {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing_support::Entries;

class Adding : public testing_support::EditingTest {};

TEST_F(Adding, CategoryNamesFromFoldersAreReadableAndUnique) {
    // "Sea" and "Root" are taken beforehand so the cases below show the numbering suffix on a
    // clash.
    ASSERT_TRUE(catalogue::CreateCategory(store_, u"Sea"_s, 0));
    ASSERT_TRUE(catalogue::CreateCategory(store_, u"Root"_s, 0));
    // Each pair is a folder path and the expected name. The last path component is used, with
    // trailing slashes, outer spaces and colons dropped. A clash with a taken name gets "(1)" even
    // when only the letter case differs. "/" is named "Root", and a name left blank becomes
    // "Folder".
    const std::pair<QString, QString> cases[] = {
        {u"/photos/Lake"_s, u"Lake"_s},
        {u"/photos/Lake/"_s, u"Lake"_s},
        {u"/photos/Sea"_s, u"Sea(1)"_s},
        {u"/photos/sea"_s, u"sea(1)"_s},
        {u"/"_s, u"Root(1)"_s},
        {u"/photos/ Lake "_s, u"Lake"_s},
        {u"/photos/category: x"_s, u"category x"_s},
        {u"/photos/directory: 3"_s, u"directory 3"_s},
        {u"/photos/   "_s, u"Folder"_s},
    };
    for (const auto& [folder, name] : cases) {
        EXPECT_EQ(CategoryNameForFolder(store_, folder), name) << folder.toStdString();
    }
}

TEST_F(Adding, NewCategoriesAreNumberedWhenTaken) {
    ASSERT_TRUE(catalogue::CreateCategory(store_, u"New"_s, 0));
    ASSERT_TRUE(catalogue::CreateCategory(store_, u"New(1)"_s, 0));
    // With "New" and "New(1)" taken, 2 is the first free number.
    const EditResult result = AddNewCategory(store_);
    ASSERT_TRUE(result.result.ok);
    EXPECT_EQ(result.category, u"New(2)"_s);
    EXPECT_EQ(result.categoryType, 0);
    EXPECT_EQ(store_.ReadSectionEntries(u"category: New(2)"_s),
              (Entries{{u"category description"_s, u"n0s0m0#"_s}}));
    // The one change is marked as a section that did not exist before, so replaying it would
    // remove the section again.
    ASSERT_EQ(result.changes.size(), 1u);
    EXPECT_FALSE(result.changes[0].existed);
}

TEST_F(Adding, AFolderAsANewCategoryIsMonitoredUnderTheNextId) {
    Put(u"Photos/Sea/a.jpg"_s, "1600x1200");
    Put(u"Photos/Sea/notes.txt"_s, "notes");
    ASSERT_TRUE(catalogue::CreateCategory(store_, u"Sea"_s, 0));
    // This is the id the new folder must take; the call has to consume it and advance it by one.
    int nextFolderId = 4;
    const EditResult result =
        AddFolderAsCategory(store_, Path(u"Photos/Sea"_s), nextFolderId, context_);
    ASSERT_TRUE(result.result.ok);
    EXPECT_EQ(result.category, u"Sea(1)"_s);
    EXPECT_EQ(result.categoryType, 1);
    EXPECT_TRUE(result.folderIdsTaken);
    EXPECT_EQ(nextFolderId, 5);
    EXPECT_EQ(store_.ReadSectionEntries(u"category: Sea(1)"_s),
              (Entries{{u"directory 4"_s, u"4"_s}, {u"category description"_s, u"n0s0m1#"_s}}));
    // The folder's own section stores bare file names under record keys; notes.txt is not counted,
    // so the amount is 1.
    EXPECT_EQ(FileValue(u"directory: 4"_s, 1), u"a.jpg"_s);
    EXPECT_EQ(result.figures.amount, 1);
}

TEST_F(Adding, AFolderPathTheCatalogueCannotHoldChangesNothing) {
    int nextFolderId = 4;
    // A folder name with a line break, which the catalogue cannot hold.
    const QString weird = Path(u"two\nlines"_s);
    ASSERT_TRUE(QDir().mkpath(weird));
    EXPECT_TRUE(catalogue::CreateCategory(store_, u"Sea"_s, 1));
    const auto before = Snapshot();
    const EditResult asNew = AddFolderAsCategory(store_, weird, nextFolderId, context_);
    const EditResult into = AddFolderToCategory(store_, u"Sea"_s, weird, nextFolderId, context_);
    // A category that does not exist is refused even when the folder itself is valid.
    const EditResult noCategory =
        AddFolderToCategory(store_, u"Gone"_s, dir_.path(), nextFolderId, context_);
    for (const EditResult* result : {&asNew, &into, &noCategory}) {
        EXPECT_FALSE(result->result.ok);
        EXPECT_FALSE(result->result.error.isEmpty());
        EXPECT_FALSE(result->Changed());
        EXPECT_FALSE(result->folderIdsTaken);
    }
    EXPECT_EQ(nextFolderId, 4);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Adding, AFolderIntoACategoryFollowsItsType) {
    Put(u"A/1.jpg"_s);
    Put(u"A/2.jpg"_s);
    EXPECT_TRUE(catalogue::CreateCategory(store_, u"Family"_s, 0));
    EXPECT_TRUE(catalogue::CreateCategory(store_, u"Sea"_s, 1));
    int nextFolderId = 2;
    const EditResult listed =
        AddFolderToCategory(store_, u"Family"_s, Path(u"A"_s), nextFolderId, context_);
    // A Listed category (type 0) receives the folder's pictures as full paths, one record each,
    // and no folder reference.
    EXPECT_EQ(FileValue(u"category: Family"_s, 1), Path(u"A/1.jpg"_s));
    EXPECT_EQ(FileValue(u"category: Family"_s, 2), Path(u"A/2.jpg"_s));
    EXPECT_TRUE(catalogue::FolderReferenceIds(store_, u"Family"_s).isEmpty());
    EXPECT_FALSE(listed.folderIdsTaken);
    EXPECT_EQ(listed.figures.amount, 2);
    const EditResult monitored =
        AddFolderToCategory(store_, u"Sea"_s, Path(u"A"_s), nextFolderId, context_);
    // A Monitoring category (type 1) takes a folder reference under the next id instead.
    EXPECT_EQ(catalogue::FolderReferenceIds(store_, u"Sea"_s), QStringList{u"2"_s});
    EXPECT_TRUE(monitored.folderIdsTaken);
    EXPECT_EQ(nextFolderId, 3);
    EXPECT_EQ(store_.ReadString(u"category: Sea"_s, u"category description"_s), u"n0s0m1#"_s);
    // The same folder again into the Listed category in the same second: four records.
    EXPECT_TRUE(
        AddFolderToCategory(store_, u"Family"_s, Path(u"A"_s), nextFolderId, context_).result);
    // The second pass is not merged with the first, and its records do not overwrite the earlier
    // ones despite sharing the same second.
    EXPECT_EQ(catalogue::PictureIds(store_, u"Family"_s).size(), 4);
}

TEST_F(Adding, ChosenPicturesKeepTheirPositionsAndOnlyListedCategoriesTakeThem) {
    const QString a = Put(u"a.jpg"_s);
    const QString notes = Put(u"notes.txt"_s);
    const QString b = Put(u"b.JPEG"_s, "640x480");
    const QString broken = Put(u"c.bmp"_s, "broken");
    EXPECT_TRUE(catalogue::CreateCategory(store_, u"Family"_s, 0));
    EXPECT_TRUE(catalogue::CreateCategory(store_, u"Sea"_s, 1));
    // The list mixes a picture, a text file, a picture with an uppercase extension, a damaged
    // picture and a missing path. Positions in this list decide the record numbers.
    const EditResult result = AddPicturesToCategory(
        store_, u"Family"_s, {a, notes, b, broken, Path(u"gone.jpg"_s)}, context_);
    ASSERT_TRUE(result.result.ok);
    // Record numbers follow list positions: a is first and b is third, even though the second item
    // was skipped.
    EXPECT_EQ(FileValue(u"category: Family"_s, 1), a);
    EXPECT_EQ(FileValue(u"category: Family"_s, 3), b);
    EXPECT_EQ(store_.ReadString(u"category: Family"_s, u"desc 29.02.2004 16:09:31 3"_s),
              u"w640h480s7t29.02.2004 16:09:31#"_s);
    EXPECT_EQ(catalogue::PictureIds(store_, u"Family"_s).size(), 2);
    // The picture to select is b, the last one that was added.
    EXPECT_EQ(result.pictureToSelect, b);
    // Each left out with why.
    EXPECT_EQ(result.skippedNames, (QStringList{notes + u": Not a picture file by its name"_s,
                                                broken + u": damaged: not \"WxH\" text"_s,
                                                Path(u"gone.jpg"_s) + u": Not a file"_s}));
    const auto before = Snapshot();
    // A Monitoring category refuses loose pictures, and the store stays as it was.
    const EditResult refused = AddPicturesToCategory(store_, u"Sea"_s, {a}, context_);
    EXPECT_FALSE(refused.result.ok);
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace vorkel::editing
