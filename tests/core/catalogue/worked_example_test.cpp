// The catalogue file's worked example, reproduced byte for byte: a folder added as a new
// category and shown, a new category renamed, a picture added to it and shown.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/catalogue/candidates.h"
#include "core/catalogue/category_view.h"
#include "core/catalogue/folder_scan.h"
#include "core/catalogue/picture_record.h"
#include "core/catalogue/records.h"
#include "core/imaging/picture.h"
#include "scan_fixtures.h"

namespace vorkel::catalogue {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(WorkedExample, CatalogueFileByteForByte) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sea = dir.filePath(u"Photos/Sea"_s);
    const QString family = dir.filePath(u"Family"_s);
    ASSERT_TRUE(QDir().mkpath(sea));
    ASSERT_TRUE(QDir().mkpath(family));
    fixtures::WriteJpeg(sea + u"/a.jpg"_s, QSize(1600, 1200), 1'200'000);
    fixtures::WriteBmp(sea + u"/b.bmp"_s, QSize(1024, 768));
    fixtures::WriteFile(sea + u"/notes.txt"_s, "notes");
    fixtures::WriteJpeg(family + u"/x.jpg"_s, QSize(640, 480), 80'000);
    ASSERT_EQ(QFileInfo(sea + u"/a.jpg"_s).size(), 1'200'000);
    ASSERT_EQ(QFileInfo(sea + u"/b.bmp"_s).size(), 2'359'350);

    QDateTime now(QDate(2004, 2, 29), QTime(16, 9, 31));
    ScanContext context;
    context.now = [&now] { return now; };
    context.locale = QLocale(QLocale::German, QLocale::Germany);
    ini::IniStore store;
    store.SetFileName(dir.filePath(u"main.wpi"_s));
    int nextFolderId = 1;

    // "Add Folder as new Category": the folder reference first, then the summary of type 1.
    const QString seaName = MakeUniqueCategoryName(store, QDir(sea).dirName());
    ASSERT_TRUE(AddFolderReference(store, seaName, sea, 0, nextFolderId, context).result.ok);
    EXPECT_TRUE(CreateCategory(store, seaName, 1));
    ASSERT_TRUE(store.UpdateFile().ok);
    const CategoryView seaView = ShowCategory(store, seaName, context);
    EXPECT_EQ(seaView.shownCount, 2);
    EXPECT_EQ(seaView.shownSizeKB, 3476);

    // A new category, renamed to Family.
    const QString newName = MakeUniqueCategoryName(store, u"New"_s);
    EXPECT_TRUE(CreateCategory(store, newName, 0));
    ASSERT_TRUE(store.UpdateFile().ok);
    EXPECT_TRUE(RenameCategory(store, newName, u"Family"_s).outcome);

    // Later, the picture added through the open-picture dialog, then Family shown again.
    now = QDateTime(QDate(2004, 2, 29), QTime(16, 12, 5));
    const QString x = family + u"/x.jpg"_s;
    const auto xSize = imaging::MeasurePicture(x);
    ASSERT_TRUE(xSize.has_value());
    ASSERT_TRUE(WritePictureRecord(store, u"Family"_s, 0, x, *xSize, QFileInfo(x).size(), context));
    ASSERT_TRUE(store.UpdateFile().ok);
    const CategoryView familyView = ShowCategory(store, u"Family"_s, context);
    ASSERT_TRUE(familyView.saved.ok);

    QFile file(store.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString expected = fixtures::WorkedExampleCatalogue(sea, x);
    EXPECT_EQ(QString::fromUtf8(file.readAll()).toStdString(), expected.toStdString());
    EXPECT_EQ(nextFolderId, 2);

    // The candidates of a change: the folder's files in listing order, then the Listed picture.
    EXPECT_EQ(CollectCandidates(store), (QStringList{sea + u"/a.jpg"_s, sea + u"/b.bmp"_s, x}));
}

}  // namespace
}  // namespace vorkel::catalogue
