/*
 * Checks how a drop of files and folders is planned and then applied. PlanDrop works only from the
 * zone the items land on, the items themselves and the selected category, if any. It returns
 * ordered steps, each carrying the item's position in the drop, plus a reason for every item it
 * passes over. A table-driven test pins the rules case by case, and a second test pins the wording
 * of the reasons. The fixture tests feed ExistingDroppedItems, which filters paths against the
 * disk, into PlanDrop and run the resulting plan with ApplyDrop against a real store.
 */
#include "core/editing/drop_plan.h"

#include "core/catalogue/records.h"
#include "editing_fixture.h"

namespace vorkel::editing {
namespace {

using namespace Qt::Literals::StringLiterals;

// The rules of a drop, zone by item kind by target type.
struct PlanCase {
    // Streamed into each failure message to identify the case.
    const char* name;
    DropZone zone;
    std::vector<DroppedItem> items;
    // The selected category with its type, or none when nothing is selected.
    std::optional<DropTarget> target;
    // Each expected step holds an action, the item's path, the target category (empty when the
    // step makes a new category) and the item's position in the drop.
    std::vector<DropStep> steps;
    // The items passed over, each named with its reason.
    int ignored = 0;
};

// An item is a path plus whether it is a folder; the picture's uppercase extension must still
// count as a picture by name.
const DroppedItem kFolder{u"/p/Sea"_s, true};
const DroppedItem kFolder2{u"/p/Lake"_s, true};
const DroppedItem kPicture{u"/p/a.JPG"_s, false};
const DroppedItem kOther{u"/p/notes.txt"_s, false};
// Type 0 is a Listed category and type 1 a Monitoring one, as the case names below use them.
const DropTarget kListed{u"Family"_s, 0};
const DropTarget kMonitoring{u"Sea"_s, 1};
using A = DropAction;

// A folder on the category list makes a new category, with or without a selection. On the picture
// area a folder fills a Listed target or becomes a reference in a Monitoring one. Pictures go only
// into a Listed target, in any zone, and other files are ignored. Once a folder in a category-list
// drop has made a new category, later pictures in that drop are passed over. Positions count every
// item, ignored ones included: after kOther at 0, the first picture is at 1.
const PlanCase kPlanCases[] = {
    {"folder on the category list: a new category",
     DropZone::CategoryList,
     {kFolder},
     kListed,
     {{A::NewCategoryFromFolder, u"/p/Sea"_s, {}, 0}}},
    {"folder on the category list without a selection",
     DropZone::CategoryList,
     {kFolder},
     std::nullopt,
     {{A::NewCategoryFromFolder, u"/p/Sea"_s, {}, 0}}},
    {"folder on the picture area, Listed: its pictures",
     DropZone::PictureArea,
     {kFolder},
     kListed,
     {{A::FolderPictures, u"/p/Sea"_s, u"Family"_s, 0}}},
    {"folder on the picture area, Monitoring: monitored",
     DropZone::PictureArea,
     {kFolder},
     kMonitoring,
     {{A::FolderReference, u"/p/Sea"_s, u"Sea"_s, 0}}},
    {"folder on the picture area without a category",
     DropZone::PictureArea,
     {kFolder},
     std::nullopt,
     {},
     1},
    {"folder elsewhere, Listed: ignored", DropZone::Elsewhere, {kFolder}, kListed, {}, 1},
    {"folder elsewhere, Monitoring: ignored", DropZone::Elsewhere, {kFolder}, kMonitoring, {}, 1},
    {"picture on the category list, Listed",
     DropZone::CategoryList,
     {kPicture},
     kListed,
     {{A::Picture, u"/p/a.JPG"_s, u"Family"_s, 0}}},
    {"picture on the picture area, Listed",
     DropZone::PictureArea,
     {kPicture},
     kListed,
     {{A::Picture, u"/p/a.JPG"_s, u"Family"_s, 0}}},
    {"picture elsewhere (the toolbar), Listed",
     DropZone::Elsewhere,
     {kPicture},
     kListed,
     {{A::Picture, u"/p/a.JPG"_s, u"Family"_s, 0}}},
    {"picture, Monitoring: ignored", DropZone::PictureArea, {kPicture}, kMonitoring, {}, 1},
    {"picture without a selection: ignored",
     DropZone::PictureArea,
     {kPicture},
     std::nullopt,
     {},
     1},
    {"other file, Listed: ignored", DropZone::PictureArea, {kOther}, kListed, {}, 1},
    {"other file on the category list: ignored", DropZone::CategoryList, {kOther}, kListed, {}, 1},
    {"two folders on the category list: two categories",
     DropZone::CategoryList,
     {kFolder, kFolder2},
     kListed,
     {{A::NewCategoryFromFolder, u"/p/Sea"_s, {}, 0},
      {A::NewCategoryFromFolder, u"/p/Lake"_s, {}, 1}}},
    {"folder then picture on the category list: the new row takes no files",
     DropZone::CategoryList,
     {kFolder, kPicture},
     kListed,
     {{A::NewCategoryFromFolder, u"/p/Sea"_s, {}, 0}},
     1},
    {"picture then folder on the category list: the picture goes in first",
     DropZone::CategoryList,
     {kPicture, kFolder},
     kListed,
     {{A::Picture, u"/p/a.JPG"_s, u"Family"_s, 0}, {A::NewCategoryFromFolder, u"/p/Sea"_s, {}, 1}}},
    {"positions count every item",
     DropZone::PictureArea,
     {kOther, kPicture, kFolder, kPicture},
     kListed,
     {{A::Picture, u"/p/a.JPG"_s, u"Family"_s, 1},
      {A::FolderPictures, u"/p/Sea"_s, u"Family"_s, 2},
      {A::Picture, u"/p/a.JPG"_s, u"Family"_s, 3}},
     1},
};

// The plan must echo the selected category, or leave it empty without a selection. Only the number
// of ignored items is checked here; their wording is checked by the next test.
TEST(PlanDrop, FollowsTheRulesForEveryZoneItemAndTarget) {
    for (const PlanCase& c : kPlanCases) {
        const DropPlan plan = PlanDrop(c.zone, c.items, c.target);
        EXPECT_TRUE(plan.steps == c.steps) << c.name;
        EXPECT_EQ(plan.category, c.target ? c.target->category : QString()) << c.name;
        EXPECT_EQ(plan.ignored.size(), c.ignored) << c.name;
    }
}

// What a drop passes over is named with the reason, never dropped without a word.
TEST(PlanDrop, NamesWhatItPassesOverAndWhy) {
    const struct {
        DropZone zone;
        DroppedItem item;
        std::optional<DropTarget> target;
        // The expected reason, written as the item's path, a colon, then why it was passed over.
        const char* said;
    } cases[] = {
        {DropZone::PictureArea, kOther, kListed, "/p/notes.txt: not a picture file by its name"},
        {DropZone::PictureArea, kPicture, kMonitoring,
         "/p/a.JPG: the category \"Sea\" is Monitoring: it takes folders, not pictures"},
        {DropZone::PictureArea, kPicture, std::nullopt,
         "/p/a.JPG: no category is selected to take it"},
        {DropZone::Elsewhere, kFolder, kListed,
         "/p/Sea: a folder is taken when dropped on the category list (a new category) or on the "
         "picture list"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlanDrop(c.zone, {c.item}, c.target).ignored,
                  QStringList{QString::fromUtf8(c.said)});
    }
    // The picture in a folder-then-picture drop is refused because the drop's category is now the
    // new Monitoring one.
    EXPECT_EQ(PlanDrop(DropZone::CategoryList, {kFolder, kPicture}, kListed).ignored,
              QStringList{u"/p/a.JPG: pictures go into a Listed category, and this drop made a "
                          u"new Monitoring one"_s});
}

class Drop : public testing_support::EditingTest {};

TEST_F(Drop, ExistingItemsLeaveOutWhatIsNotThere) {
    const QString file = Put(u"A/1.jpg"_s);
    QStringList missing;
    const std::vector<DroppedItem> items =
        ExistingDroppedItems({Path(u"missing"_s), file, QString(), Path(u"A"_s)}, &missing);
    // Only the named missing path is reported; the empty string is left out without a word.
    EXPECT_EQ(missing, QStringList{Path(u"missing"_s) + u": not found"_s});
    ASSERT_EQ(items.size(), 2u);
    // The remaining items keep their order and carry whether they are folders, as found on disk.
    EXPECT_EQ(items[0].path, file);
    EXPECT_FALSE(items[0].folder);
    EXPECT_EQ(items[1].path, Path(u"A"_s));
    EXPECT_TRUE(items[1].folder);
}

TEST_F(Drop, FoldersOnTheCategoryListCarryTheBatchIndexOnAndTheLastIsShown) {
    Put(u"Sea/1.jpg"_s);
    Put(u"Sea/2.jpg"_s);
    Put(u"x/Sea/3.jpg"_s);
    ASSERT_TRUE(catalogue::CreateCategory(store_, u"Family"_s, 0));
    // Two folders both named Sea: the first becomes "Sea" and the second "Sea(1)", and the result
    // names the last one created.
    int nextFolderId = 1;
    const DropPlan plan =
        PlanDrop(DropZone::CategoryList, ExistingDroppedItems({Path(u"Sea"_s), Path(u"x/Sea"_s)}),
                 DropTarget{u"Family"_s, 0});
    const EditResult result = ApplyDrop(store_, plan, nextFolderId, context_);
    ASSERT_TRUE(result.result.ok);
    EXPECT_EQ(catalogue::CategoryNames(store_), (QStringList{u"Family"_s, u"Sea"_s, u"Sea(1)"_s}));
    EXPECT_EQ(result.category, u"Sea(1)"_s);
    EXPECT_EQ(result.categoryType, 1);
    EXPECT_TRUE(result.folderIdsTaken);
    // Each folder took one id, 1 and then 2.
    EXPECT_EQ(nextFolderId, 3);
    // The batch index runs on across folders: x/Sea's only picture is record 3, after Sea's
    // records 1 and 2.
    EXPECT_EQ(FileValue(u"directory: 1"_s, 2), u"2.jpg"_s);
    EXPECT_EQ(FileValue(u"directory: 2"_s, 3), u"3.jpg"_s);
}

TEST_F(Drop, AFolderAndAFileInOneDropKeepBothPictures) {
    Put(u"A/1.jpg"_s);
    Put(u"A/2.jpg"_s);
    const QString loose = Put(u"b.jpg"_s);
    const QString broken = Put(u"c.jpg"_s, "not a picture");
    ASSERT_TRUE(catalogue::CreateCategory(store_, u"Family"_s, 0));
    int nextFolderId = 1;
    // The folder's scan numbers its records 1 and 2; the file at position 1 would be 2 as well.
    const DropPlan plan =
        PlanDrop(DropZone::PictureArea, ExistingDroppedItems({Path(u"A"_s), loose, broken}),
                 DropTarget{u"Family"_s, 0});
    const EditResult result = ApplyDrop(store_, plan, nextFolderId, context_);
    ASSERT_TRUE(result.result.ok);
    EXPECT_EQ(FileValue(u"category: Family"_s, 1), Path(u"A/1.jpg"_s));
    EXPECT_EQ(FileValue(u"category: Family"_s, 2), Path(u"A/2.jpg"_s));
    // The loose file ends up as record 3 rather than 2, so it does not overwrite the folder's
    // second record.
    EXPECT_EQ(FileValue(u"category: Family"_s, 3), loose);
    EXPECT_EQ(catalogue::PictureIds(store_, u"Family"_s).size(), 3);
    EXPECT_EQ(result.pictureToSelect, loose);
    EXPECT_EQ(result.category, u"Family"_s);
    EXPECT_FALSE(result.folderIdsTaken);
    EXPECT_EQ(result.figures.amount, 3);
    // The file that does not load is named with why.
    ASSERT_EQ(result.skippedNames.size(), 1);
    EXPECT_TRUE(result.skippedNames[0].startsWith(broken + u": "_s))
        << result.skippedNames[0].toStdString();
}

TEST_F(Drop, AFolderOnAMonitoringCategoryBecomesAnotherMonitoredFolder) {
    Put(u"A/1.jpg"_s);
    ASSERT_TRUE(catalogue::CreateCategory(store_, u"Sea"_s, 1));
    // The reference to A must take this id, 7.
    int nextFolderId = 7;
    const DropPlan plan = PlanDrop(DropZone::PictureArea, ExistingDroppedItems({Path(u"A"_s)}),
                                   DropTarget{u"Sea"_s, 1});
    const EditResult result = ApplyDrop(store_, plan, nextFolderId, context_);
    EXPECT_EQ(catalogue::FolderReferenceIds(store_, u"Sea"_s), QStringList{u"7"_s});
    EXPECT_EQ(FileValue(u"directory: 7"_s, 1), u"1.jpg"_s);
    EXPECT_TRUE(result.folderIdsTaken);
    EXPECT_EQ(result.figures.amount, 1);
}

}  // namespace
}  // namespace vorkel::editing
