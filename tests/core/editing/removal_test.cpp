/*
 * Checks removal operations on a temporary store: dropping pictures from a Listed category,
 * dropping folder references from a Monitoring one, choosing the row to select after a category
 * goes, and deleting whole categories. Records and references are set up directly with the
 * catalogue writers, then a remove call runs and the store is read back. The picture and folder
 * removal tests also confirm that the files themselves stay on disk.
 */
#include "core/editing/removal.h"

#include "core/catalogue/category_view.h"
#include "core/catalogue/folder_scan.h"
#include "core/catalogue/picture_record.h"
#include "core/catalogue/records.h"
#include "editing_fixture.h"

namespace vorkel::editing {
namespace {

using namespace Qt::Literals::StringLiterals;

class Removal : public testing_support::EditingTest {};

TEST_F(Removal, MarkedPicturesLoseBothKeysAndTheFilesStay) {
    EXPECT_TRUE(catalogue::CreateCategory(store_, u"Family"_s, 0));
    QStringList ids;
    // Records are written at indices 0 to 3 at the fixed time, so record i has the id "stamp i".
    for (int i = 1; i <= 4; ++i) {
        const QString path = Put(QString::number(i) + u".jpg"_s);
        ASSERT_TRUE(catalogue::WritePictureRecord(store_, u"Family"_s, i - 1, path, QSize(4, 3), 3,
                                                  context_));
        ids.append(u"29.02.2004 16:09:31 "_s + QString::number(i));
    }
    const qsizetype keysBefore = store_.ReadSection(u"category: Family"_s).size();
    // Three real ids plus "gone", which matches no record and must be passed over.
    const EditResult result =
        RemovePictures(store_, u"Family"_s, {ids[0], ids[2], ids[3], u"gone"_s});
    // Each removed picture takes two keys with it, so three removals drop six keys.
    EXPECT_EQ(store_.ReadSection(u"category: Family"_s).size(), keysBefore - 6);
    EXPECT_EQ(catalogue::PictureIds(store_, u"Family"_s), QStringList{ids[1]});
    EXPECT_EQ(result.figures.amount, 1);
    EXPECT_EQ(result.category, u"Family"_s);
    EXPECT_TRUE(QFileInfo::exists(Path(u"1.jpg"_s)));
}

// The category is shown anew after a removal, as the window does: emptied, it reads empty in the
// catalogue file and in the list's figures.
TEST_F(Removal, RemovingTheLastPictureOfAListedCategoryLeavesItsFiguresAtZero) {
    // A file name gives the store somewhere to save, so what ShowCategory writes can be checked on
    // disk.
    store_.SetFileName(Path(u"main.wpi"_s));
    EXPECT_TRUE(catalogue::CreateCategory(store_, u"Family"_s, 0));
    ASSERT_TRUE(catalogue::WritePictureRecord(store_, u"Family"_s, 0, Put(u"1.jpg"_s), QSize(4, 3),
                                              7000, context_));
    // Showing the category first makes its description reflect the one 7000-byte picture before
    // the removal.
    ASSERT_EQ(catalogue::ShowCategory(store_, u"Family"_s, context_).shownCount, 1);
    ASSERT_EQ(store_.ReadString(u"category: Family"_s, u"category description"_s), u"n1s7m0#"_s);

    const EditResult result = RemovePictures(store_, u"Family"_s, {u"29.02.2004 16:09:31 1"_s});
    EXPECT_EQ(result.figures.amount, 0);
    EXPECT_EQ(result.figures.kilobytes, 0);
    const catalogue::CategoryView view = catalogue::ShowCategory(store_, u"Family"_s, context_);
    EXPECT_EQ(view.shownCount, 0);
    EXPECT_EQ(view.shownSizeKB, 0);
    EXPECT_TRUE(view.saved.ok);
    // A fresh store read from the saved file proves the emptied description was written out, not
    // just held in memory.
    EXPECT_EQ(ini::IniStore(store_.FileName())
                  .ReadString(u"category: Family"_s, u"category description"_s),
              u"n0s0m0#"_s);
}

TEST_F(Removal, FoldersLoseTheirReferenceAndSection) {
    Put(u"A/1.jpg"_s);
    Put(u"B/1.jpg"_s);
    EXPECT_TRUE(catalogue::CreateCategory(store_, u"Sea"_s, 1));
    int nextFolderId = 3;
    for (const QString& folder : {u"A"_s, u"B"_s}) {
        // The references take ids 3 for A and 4 for B.
        ASSERT_TRUE(
            catalogue::AddFolderReference(store_, u"Sea"_s, Path(folder), 0, nextFolderId, context_)
                .result.ok);
    }
    // Removing id 3 drops both the reference in the category and the "directory: 3" section,
    // leaving B's one picture.
    const EditResult result = RemoveFolders(store_, u"Sea"_s, {u"3"_s});
    EXPECT_EQ(catalogue::FolderReferenceIds(store_, u"Sea"_s), QStringList{u"4"_s});
    EXPECT_FALSE(store_.SectionExists(u"directory: 3"_s));
    EXPECT_TRUE(store_.SectionExists(u"directory: 4"_s));
    EXPECT_EQ(result.figures.amount, 1);
    EXPECT_TRUE(QFileInfo::exists(Path(u"A/1.jpg"_s)));
}

// The row below the removed one is preferred, and the last row falls back to the row above. A name
// not in the list, or a list of one row, gives an empty string.
TEST(NeighbourAfterRemoval, IsTheRowBelowElseTheRowAbove) {
    const QStringList rows = {u"A"_s, u"B"_s, u"C"_s};
    const std::pair<QString, QString> cases[] = {
        {u"A"_s, u"B"_s}, {u"B"_s, u"C"_s}, {u"C"_s, u"B"_s}, {u"Z"_s, QString()}};
    for (const auto& [removed, neighbour] : cases) {
        EXPECT_EQ(NeighbourAfterRemoval(rows, removed), neighbour) << removed.toStdString();
    }
    EXPECT_EQ(NeighbourAfterRemoval({u"A"_s}, u"A"_s), QString());
}

TEST_F(Removal, DeletingAMonitoringCategoryErasesItsFoldersAndNamesTheNeighbour) {
    Put(u"A/1.jpg"_s);
    EXPECT_TRUE(catalogue::CreateCategory(store_, u"Family"_s, 0));
    EXPECT_TRUE(catalogue::CreateCategory(store_, u"Sea"_s, 1));
    EXPECT_TRUE(catalogue::CreateCategory(store_, u"Zoo"_s, 1));
    int nextFolderId = 3;
    // Sea takes ids 3 and 5, and Zoo takes 4.
    for (const QString& category : {u"Sea"_s, u"Zoo"_s, u"Sea"_s}) {
        ASSERT_TRUE(
            catalogue::AddFolderReference(store_, category, Path(u"A"_s), 0, nextFolderId, context_)
                .result.ok);
    }
    // Deleting Sea removes its category section and both of its directory sections but keeps Zoo's
    // "directory: 4". The row below Sea, Zoo, is named with its type.
    const EditResult result = DeleteCategory(store_, u"Sea"_s, {u"Family"_s, u"Sea"_s, u"Zoo"_s});
    EXPECT_EQ(store_.ReadSections(),
              (QStringList{u"category: Family"_s, u"category: Zoo"_s, u"directory: 4"_s}));
    EXPECT_EQ(result.category, u"Zoo"_s);
    EXPECT_EQ(result.categoryType, 1);
    const EditResult last = DeleteCategory(store_, u"Zoo"_s, {u"Family"_s, u"Zoo"_s});
    EXPECT_EQ(last.category, u"Family"_s);
    EXPECT_EQ(last.categoryType, 0);
    // Deleting the only category leaves no neighbour and an empty store.
    const EditResult only = DeleteCategory(store_, u"Family"_s, {u"Family"_s});
    EXPECT_TRUE(only.category.isEmpty());
    EXPECT_TRUE(store_.ReadSections().isEmpty());
}

}  // namespace
}  // namespace vorkel::editing
