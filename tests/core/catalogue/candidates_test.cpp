#include "core/catalogue/candidates.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "scan_fixtures.h"

namespace vorkel::catalogue {
namespace {

using namespace Qt::Literals::StringLiterals;

class Candidates : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        sea_ = dir_.filePath(u"Sea"_s);
        ASSERT_TRUE(QDir().mkpath(sea_));
        for (const QString& name : {u"b.bmp"_s, u"a.jpg"_s, u"notes.txt"_s}) {
            fixtures::WriteFile(sea_ + u'/' + name, "1x1");
        }
        // The catalogue of the worked example, with Linux paths.
        EXPECT_TRUE(store_.WriteString(u"category: Sea"_s, u"directory 1"_s, u"1"_s));
        EXPECT_TRUE(
            store_.WriteString(u"category: Sea"_s, u"category description"_s, u"n2s0m1#"_s));
        EXPECT_TRUE(store_.WriteString(u"directory: 1"_s, u"file T 1"_s, u"a.jpg"_s));
        EXPECT_TRUE(store_.WriteString(u"directory: 1"_s, u"directory name"_s, sea_));
        EXPECT_TRUE(
            store_.WriteString(u"category: Family"_s, u"category description"_s, u"n1s78m0#"_s));
        EXPECT_TRUE(
            store_.WriteString(u"category: Family"_s, u"file T 1"_s, u"/home/u/Family/x.jpg"_s));
        EXPECT_TRUE(
            store_.WriteString(u"category: Family"_s, u"desc T 1"_s, u"w640h480s80000tT#"_s));
    }
    QTemporaryDir dir_;
    QString sea_;
    ini::IniStore store_;
};

TEST_F(Candidates, FolderFilesInListingOrderThenListedPathsInSectionOrder) {
    EXPECT_EQ(CollectCandidates(store_),
              (QStringList{sea_ + u"/a.jpg"_s, sea_ + u"/b.bmp"_s, u"/home/u/Family/x.jpg"_s}));
}

TEST_F(Candidates, FollowTheFolderNotItsRecords) {
    fixtures::WriteFile(sea_ + u"/c.wmf"_s, "1x1");
    ASSERT_TRUE(QFile::remove(sea_ + u"/a.jpg"_s));
    EXPECT_EQ(CollectCandidates(store_),
              (QStringList{sea_ + u"/b.bmp"_s, sea_ + u"/c.wmf"_s, u"/home/u/Family/x.jpg"_s}));
}

TEST_F(Candidates, DuplicatesStay) {
    EXPECT_TRUE(store_.WriteString(u"category: Other"_s, u"file T 9"_s, u"/home/u/Family/x.jpg"_s));
    EXPECT_TRUE(store_.WriteString(u"directory: 2"_s, u"directory name"_s, sea_));
    EXPECT_EQ(CollectCandidates(store_).count(sea_ + u"/a.jpg"_s), 2);
    EXPECT_EQ(CollectCandidates(store_).count(u"/home/u/Family/x.jpg"_s), 2);
}

TEST_F(Candidates, FoldersThatCannotBeListedOrAreUnnamedAddNothing) {
    ASSERT_TRUE(QDir(sea_).removeRecursively());
    EXPECT_TRUE(store_.WriteString(u"directory: 2"_s, u"directory name"_s, QString()));
    EXPECT_TRUE(store_.WriteString(u"directory: 3"_s, u"file T 1"_s, u"etc.jpg"_s));
    // Neither prefix, spelled with a capital letter: not a category section.
    EXPECT_TRUE(store_.WriteString(u"Category: Odd"_s, u"file T 1"_s, u"/odd.jpg"_s));
    EXPECT_EQ(CollectCandidates(store_), QStringList{u"/home/u/Family/x.jpg"_s});
}

TEST(CandidatesEmpty, AnEmptyCatalogueGivesNone) {
    ini::IniStore store;
    EXPECT_TRUE(CollectCandidates(store).isEmpty());
    EXPECT_TRUE(store.WriteString(u"category: New"_s, u"category description"_s, u"n0s0m0#"_s));
    EXPECT_TRUE(CollectCandidates(store).isEmpty());
}

TEST_F(Candidates, CategoryOfAPictureByRecordOrWatchedFolder) {
    const struct {
        QString picture;
        QString category;
    } cases[] = {
        {u"/home/u/Family/x.jpg"_s, u"Family"_s},
        {sea_ + u"/b.bmp"_s, u"Sea"_s},   // in the watched folder, with or without a record
        {sea_ + u"/deeper/c.jpg"_s, {}},  // below it: not watched
        {u"/home/u/Family/y.jpg"_s, {}},  // beside a listed picture: not listed
        {u"/tmp/elsewhere.png"_s, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CategoryOfPicture(store_, c.picture), c.category) << c.picture.toStdString();
    }
}

}  // namespace
}  // namespace vorkel::catalogue
