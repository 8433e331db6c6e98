/*
 * Checks switching a category between Listed (type 0) and Monitoring (type 1). SwitchToMonitoring
 * turns listed pictures into references to their distinct folders under consecutive new ids and
 * scans those folders. SwitchToListed freezes the pictures found in the monitored folders into
 * records and removes the folder sections. The tests also require that a switch with nothing to
 * do, or one stopped midway, leaves both the store and the next folder id untouched. They also
 * check that the changes a switch reports are enough for RestoreSections to undo it.
 */
#include "core/editing/type_switch.h"

#include <algorithm>

#include "core/catalogue/folder_scan.h"
#include "core/catalogue/records.h"
#include "editing_fixture.h"

namespace vorkel::editing {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing_support::Entries;

class TypeSwitch : public testing_support::EditingTest {
  protected:
    // A Listed category "Mixed" holding `paths` as records numbered 1, 2, ...
    void MakeListed(const QStringList& paths) {
        // The records are written straight into the section rather than through the record writer;
        // only their paths matter to the switch.
        ASSERT_TRUE(catalogue::CreateCategory(store_, u"Mixed"_s, 0));
        for (int i = 0; i < paths.size(); ++i) {
            EXPECT_TRUE(store_.WriteString(u"category: Mixed"_s,
                                           u"file old "_s + QString::number(i), paths[i]));
        }
    }
};

TEST_F(TypeSwitch, ListedToMonitoringMonitorsTheDistinctFoldersWithConsecutiveIds) {
    const QString a1 = Put(u"A/1.jpg"_s);
    const QString b2 = Put(u"B/2.jpg"_s);
    const QString a3 = Put(u"A/3.jpg"_s);
    Put(u"A/4.jpg"_s);  // never listed, monitored from now on
    const QString c5 = Put(u"C/5.jpg"_s);
    // A appears twice among the listed paths, through 1.jpg and 3.jpg.
    MakeListed({a1, b2, a3, c5});
    int nextFolderId = 5;
    // Folders are taken in order of first appearance, so A, B and C get 5, 6 and 7, and the next
    // id ends at 8.
    const EditResult result = SwitchToMonitoring(store_, u"Mixed"_s, nextFolderId, context_);
    ASSERT_TRUE(result.result.ok);
    EXPECT_TRUE(result.folderIdsTaken);
    EXPECT_EQ(nextFolderId, 8);
    // The picture keys are gone; only the three references and the description remain.
    EXPECT_EQ(store_.ReadSectionEntries(u"category: Mixed"_s),
              (Entries{{u"directory 5"_s, u"5"_s},
                       {u"directory 6"_s, u"6"_s},
                       {u"directory 7"_s, u"7"_s},
                       {u"category description"_s, u"n0s0m1#"_s}}));
    EXPECT_EQ(catalogue::FolderPath(store_, u"5"_s), Path(u"A"_s));
    EXPECT_EQ(catalogue::FolderPath(store_, u"6"_s), Path(u"B"_s));
    EXPECT_EQ(catalogue::FolderPath(store_, u"7"_s), Path(u"C"_s));
    // The batch index runs on from folder to folder.
    EXPECT_EQ(FileValue(u"directory: 5"_s, 1), u"1.jpg"_s);
    // A's scan numbers 1.jpg, 3.jpg and 4.jpg as records 1 to 3, so B's picture continues at 4 and
    // C's at 5.
    EXPECT_EQ(FileValue(u"directory: 5"_s, 3), u"4.jpg"_s);
    EXPECT_EQ(FileValue(u"directory: 6"_s, 4), u"2.jpg"_s);
    EXPECT_EQ(FileValue(u"directory: 7"_s, 5), u"5.jpg"_s);
    // Five pictures: the four that were listed plus A/4.jpg.
    EXPECT_EQ(result.figures.amount, 5);
    EXPECT_EQ(result.categoryType, 1);
}

TEST_F(TypeSwitch, MonitoringToListedFreezesThePicturesNumberedAcrossFolders) {
    Put(u"A/1.jpg"_s);
    Put(u"A/2.jpg"_s);
    // 2000 bytes of 'x' are not "WxH" text, so this file does not load and is not frozen.
    Put(u"A/3.jpg"_s, QByteArray(2000, 'x'));  // does not load
    Put(u"B/1.jpg"_s, "1500x1000");
    ASSERT_TRUE(catalogue::CreateCategory(store_, u"Sea"_s, 1));
    int nextFolderId = 3;
    // A takes id 3 and B takes id 4; both directory sections must be gone after the switch.
    for (const QString& folder : {u"A"_s, u"B"_s}) {
        ASSERT_TRUE(
            catalogue::AddFolderReference(store_, u"Sea"_s, Path(folder), 0, nextFolderId, context_)
                .result.ok);
    }
    const EditResult result = SwitchToListed(store_, u"Sea"_s, context_);
    ASSERT_TRUE(result.result.ok);
    EXPECT_FALSE(store_.SectionExists(u"directory: 3"_s));
    EXPECT_FALSE(store_.SectionExists(u"directory: 4"_s));
    // Three records: A's two loadable pictures and B's one, numbered 1 to 3 across both folders.
    EXPECT_EQ(catalogue::PictureIds(store_, u"Sea"_s).size(), 3);
    EXPECT_EQ(FileValue(u"category: Sea"_s, 1), Path(u"A/1.jpg"_s));
    EXPECT_EQ(FileValue(u"category: Sea"_s, 2), Path(u"A/2.jpg"_s));
    EXPECT_EQ(FileValue(u"category: Sea"_s, 3), Path(u"B/1.jpg"_s));
    EXPECT_EQ(store_.ReadString(u"category: Sea"_s, u"category description"_s), u"n3s0m0#"_s);
    EXPECT_TRUE(catalogue::FolderReferenceIds(store_, u"Sea"_s).isEmpty());
    EXPECT_FALSE(result.folderIdsTaken);
    // Pictures put into the folder afterwards are not in the category.
    Put(u"A/9.jpg"_s);
    EXPECT_EQ(result.figures.amount, 3);
}

TEST_F(TypeSwitch, WhatCannotBeSwitchedChangesNothing) {
    ASSERT_TRUE(catalogue::CreateCategory(store_, u"Empty"_s, 0));
    ASSERT_TRUE(catalogue::CreateCategory(store_, u"Watched"_s, 1));
    const auto before = Snapshot();
    int nextFolderId = 4;
    struct Case {
        const char* name;
        EditResult result;
        const char* says;  // why nothing was done, when the user asked for something to be
    };
    // Every call runs while the array is built, so each sees the original store. Switching to the
    // type already held, or switching a missing category, reports success. Only the empty Listed
    // category is refused, with a reason.
    const Case cases[] = {
        {"Listed without pictures", SwitchToMonitoring(store_, u"Empty"_s, nextFolderId, context_),
         "holds no pictures"},
        {"Monitoring to Monitoring",
         SwitchToMonitoring(store_, u"Watched"_s, nextFolderId, context_), nullptr},
        {"Listed to Listed", SwitchToListed(store_, u"Empty"_s, context_), nullptr},
        {"a missing category", SwitchToListed(store_, u"Gone"_s, context_), nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.result.ok, c.says == nullptr) << c.name;
        if (c.says != nullptr) {
            EXPECT_TRUE(c.result.result.error.contains(QString::fromLatin1(c.says)))
                << c.result.result.error.toStdString();
        }
        // Successful or refused, none of these may record a change or take an id.
        EXPECT_FALSE(c.result.Changed()) << c.name;
        EXPECT_FALSE(c.result.folderIdsTaken) << c.name;
    }
    EXPECT_EQ(nextFolderId, 4);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(TypeSwitch, AStopMidwayKeepsTheCategoryAsItWas) {
    const QString a1 = Put(u"A/1.jpg"_s);
    const QString b1 = Put(u"B/1.jpg"_s);
    MakeListed({a1, b1});
    ASSERT_TRUE(catalogue::CreateCategory(store_, u"Sea"_s, 1));
    int nextFolderId = 1;
    ASSERT_TRUE(
        catalogue::AddFolderReference(store_, u"Sea"_s, Path(u"A"_s), 0, nextFolderId, context_)
            .result.ok);
    ASSERT_TRUE(
        catalogue::AddFolderReference(store_, u"Sea"_s, Path(u"B"_s), 0, nextFolderId, context_)
            .result.ok);
    const auto before = Snapshot();
    for (int stopAfter : {0, 1}) {
        int asked = 0;
        // The callback answers true once it has been asked stopAfter times, so 0 stops at the
        // first check and 1 at the second.
        context_.stopRequested = [&asked, stopAfter] { return asked++ >= stopAfter; };
        // A working copy of the id, so each attempt starts from the same value and any id taken
        // would show.
        int next = nextFolderId;
        const EditResult monitoring = SwitchToMonitoring(store_, u"Mixed"_s, next, context_);
        EXPECT_TRUE(monitoring.stopped);
        EXPECT_FALSE(monitoring.Changed());
        EXPECT_EQ(next, nextFolderId);
        asked = 0;
        const EditResult listed = SwitchToListed(store_, u"Sea"_s, context_);
        EXPECT_TRUE(listed.stopped);
        EXPECT_FALSE(listed.Changed());
        // Whichever check stopped them, both switches must leave every section exactly as it was.
        EXPECT_EQ(Snapshot(), before) << "stop after " << stopAfter;
    }
}

TEST_F(TypeSwitch, TheChangesListedAreEnoughToUndoTheSwitch) {
    const QString a1 = Put(u"A/1.jpg"_s);
    MakeListed({a1});
    ASSERT_TRUE(catalogue::CreateCategory(store_, u"Other"_s, 0));
    auto before = Snapshot();
    int nextFolderId = 1;
    const EditResult result = SwitchToMonitoring(store_, u"Mixed"_s, nextFolderId, context_);
    ASSERT_TRUE(result.Changed());
    // Replaying the reported changes must put the file records back and remove the folder section
    // the switch created, or the snapshots below would differ.
    RestoreSections(store_, result.changes);
    auto after = Snapshot();
    // Sections may stand elsewhere in the file; their contents are as before.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace vorkel::editing
