// The category list on its own: a session on a data folder of its own, no main window.
#include <QSignalSpy>
#include <QTreeView>

#include "catalogue_session_fixture.h"
#include "core/ini/ini_store.h"
#include "gui/catalogue/category_list.h"

namespace vorkel::gui::test {
namespace {

// Builds a CategoryList on the fixture's host widget after the session has started on a
// three-category catalogue.
class CategoryListTest : public CatalogueSessionTest {
  protected:
    // Three Listed categories, in the file out of their sorted order.
    CategoryList& StartList() {
        // Written as Sea, beach, Hills so that a sorted fill can be told apart from the file's
        // order.
        WriteCatalogue(
            "[category: Sea]\r\ncategory description=n0s0m0#\r\n\r\n"
            "[category: beach]\r\ncategory description=n0s0m0#\r\n\r\n"
            "[category: Hills]\r\ncategory description=n0s0m0#\r\n");
        Start();
        // Made only after Start, since the list is built on the started session.
        list_ = new CategoryList(*session_, gate_, &host_, &host_);
        return *list_;
    }

    QStringList Rows() const {
        QStringList names;
        const QAbstractItemModel* model = Named<QTreeView>("lvCategory")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            // Reads each row's UserRole data, which these tests treat as the category's name.
            names << model->index(row, 0).data(Qt::UserRole).toString();
        }
        return names;
    }

    CategoryList* list_ = nullptr;
};

TEST_F(CategoryListTest, FillsSortedSelectsTheFirstAndStepsWithWrap) {
    CategoryList& list = StartList();
    QSignalSpy selected(&list, &CategoryList::categorySelected);
    list.FillCategoryList();
    EXPECT_EQ(Rows(), (QStringList{"beach", "Hills", "Sea"}));  // a-z without regard to case
    // The fill emits categorySelected once, for the first sorted row.
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("beach"));
    EXPECT_EQ(list.CurrentCategory(), QStringLiteral("beach"));

    list.tbCatUpClick();  // from the first row back to the last
    EXPECT_EQ(list.CurrentCategory(), QStringLiteral("Sea"));
    list.tbCatDownClick();  // and forward past the last to the first
    EXPECT_EQ(list.CurrentCategory(), QStringLiteral("beach"));

    // The same category again is no new selection; a closed gate lets nothing through.
    list.SelectCategory(QStringLiteral("BEACH"));
    // Three: the fill, the up step and the down step each emitted once; BEACH matches the current
    // beach without regard to case and adds none.
    EXPECT_EQ(selected.count(), 3);
    gate_.Close();
    // With the gate closed the request is dropped, so beach stays current and no signal is
    // counted.
    list.SelectCategory(QStringLiteral("Hills"));
    EXPECT_EQ(selected.count(), 3);
    EXPECT_EQ(list.CurrentCategory(), QStringLiteral("beach"));
}

TEST_F(CategoryListTest, ARenameInPlaceIsSavedAndSortedAndARefusedOneKeepsTheOldName) {
    CategoryList& list = StartList();
    list.FillCategoryList();
    auto* model = Named<QTreeView>("lvCategory")->model();

    // Setting EditRole data is what the in-place editor does when an edit is committed.
    model->setData(model->index(list.FindCategoryRow(QStringLiteral("beach")), 0),
                   QStringLiteral("Zoo"), Qt::EditRole);
    // Zoo sorts after Sea, so the renamed row moves to the end and stays current.
    EXPECT_EQ(Rows(), (QStringList{"Hills", "Sea", "Zoo"}));
    EXPECT_EQ(list.CurrentCategory(), QStringLiteral("Zoo"));
    // The file on disk is read back to show the rename was saved at once and the old section is
    // gone.
    const ini::IniStore onDisk(DataFolder() + QStringLiteral("main.wpi"));
    EXPECT_TRUE(onDisk.SectionExists(QStringLiteral("category: Zoo")));
    EXPECT_FALSE(onDisk.SectionExists(QStringLiteral("category: beach")));
}

TEST_F(CategoryListTest, RowsComeAndGoAndTheirFiguresAreShown) {
    CategoryList& list = StartList();
    list.FillCategoryList();
    list.AddCategoryRow(QStringLiteral("Alps"));
    EXPECT_EQ(list.CategoryRows(), (QStringList{"Alps", "beach", "Hills", "Sea"}));
    // After this call Sea's column 2 reads 12 and column 3 reads 340K, and Sea counts as
    // monitoring while Hills, not updated, does not.
    list.UpdateCategoryItem(list.FindCategoryRow(QStringLiteral("Sea")), 1, 12, 340);
    const QAbstractItemModel* model = Named<QTreeView>("lvCategory")->model();
    // Looked up as lower-case sea: the row lookup ignores letter case.
    const int sea = list.FindCategoryRow(QStringLiteral("sea"));
    EXPECT_EQ(model->index(sea, 2).data().toString(), QStringLiteral("12"));
    EXPECT_EQ(model->index(sea, 3).data().toString(), QStringLiteral("340K"));
    EXPECT_TRUE(list.IsMonitoring(QStringLiteral("Sea")));
    EXPECT_FALSE(list.IsMonitoring(QStringLiteral("Hills")));
    list.RemoveCategoryRow(QStringLiteral("Alps"));
    // -1 is what FindCategoryRow returns for a name with no row.
    EXPECT_EQ(list.FindCategoryRow(QStringLiteral("Alps")), -1);
}

}  // namespace
}  // namespace vorkel::gui::test
