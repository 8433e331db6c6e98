// The category list's Type cell (tracking, a left press switching the type, the right-press menu
// with its radio state), the focus flag with its colours, and the Delete keys of the lists.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>

#include "gui/catalogue/category_type_delegate.h"
#include "gui/catalogue/picture_list_model.h"
#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class TypeCellTest : public MainWindowTest {
  protected:
    // "Family" (Listed, one picture) and "Zoo" (Monitoring, no folders), the window shown and
    // active; every question is recorded and answered with `answer_`.
    CataloguePanel& StartShown() {
        WriteDataFile(u"main.wpi"_s,
                      "[category: Family]\r\ncategory description=n1s1m0#\r\n"
                      "file 01.05.2024 10:00:00 1=/pics/a.jpg\r\n"
                      "desc 01.05.2024 10:00:00 1=w1h1s1000t01.05.2024 10:00:00#\r\n"
                      "[category: Zoo]\r\ncategory description=n0s0m1#\r\n");
        TForm_main& window = Start();
        window.OpenFromTray();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        window.editing().ask = [this](const QString& text) {
            questions_ << text;
            return answer_;
        };
        return window.catalogue();
    }

    // The row of `name` in the category list.
    QModelIndex RowOf(const QString& name) const {
        const QAbstractItemModel* model = CategoryView()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data(Qt::UserRole).toString() == name) {
                return model->index(row, 0);
            }
        }
        return {};
    }

    // A point of `name`'s row at `dx` from the name column's right edge (viewport coordinates).
    QPoint AtTypeCell(const QString& name, int dx) const {
        const QHeaderView* header = CategoryView()->header();
        const int nameRight = header->sectionViewportPosition(0) + header->sectionSize(0);
        return {nameRight + dx, CategoryView()->visualRect(RowOf(name)).center().y()};
    }

    QStringList questions_;
    bool answer_ = false;
};

TEST_F(TypeCellTest, TheTypeCellRunsFromTheNameColumnsEdgeToItsOwnWidthBothIncluded) {
    CataloguePanel& panel = StartShown();
    const int typeWidth = CategoryView()->header()->sectionSize(1);
    struct Case {
        int dx;
        bool onTypeCell;
    };
    for (const Case c : {Case{-1, false}, Case{0, true}, Case{typeWidth / 2, true},
                         Case{typeWidth, true}, Case{typeWidth + 1, false}}) {
        panel.categories().lvCategoryMouseMove(AtTypeCell(u"Zoo"_s, c.dx));
        EXPECT_EQ(panel.categories().TypeCellCategory(), c.onTypeCell ? u"Zoo"_s : QString())
            << c.dx;
    }
    // Below the last row there is no row, so no cell.
    panel.categories().lvCategoryMouseMove({typeWidth, CategoryView()->viewport()->height() - 2});
    EXPECT_TRUE(panel.categories().TypeCellCategory().isEmpty());
}

TEST_F(TypeCellTest, ALeftPressOnTheTypeCellSwitchesThatCategorysTypeAfterTheQuestion) {
    CataloguePanel& panel = StartShown();
    const int typeWidth = CategoryView()->header()->sectionSize(1);
    QWidget* viewport = CategoryView()->viewport();

    // On the name: the row is selected, nothing is asked.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, AtTypeCell(u"Zoo"_s, -1));
    QApplication::processEvents();
    EXPECT_EQ(panel.categories().CurrentCategory(), u"Zoo"_s);
    EXPECT_TRUE(questions_.isEmpty());

    // On Family's Type cell, at its far edge: asked, and "No" changes nothing.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, AtTypeCell(u"Family"_s, typeWidth));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !questions_.isEmpty(); }, 1000));
    EXPECT_EQ(questions_,
              QStringList{u"Do you really want to change type of the category \"Family\" to "
                          u"monitoring?"_s});
    EXPECT_EQ(panel.categories().CurrentCategory(), u"Family"_s);
    EXPECT_EQ(panel.pictures().CurrentType(), 0);

    // "Yes": Family becomes a Monitoring category.
    answer_ = true;
    QTest::mouseClick(viewport, Qt::LeftButton, {}, AtTypeCell(u"Family"_s, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.pictures().CurrentType() == 1; }, 1000));
    EXPECT_EQ(questions_.size(), 2);
}

// The context-menu request the platform sends for a right press (at `at` in the viewport) or
// for the menu key (to the list itself).
void RequestMenu(QTreeView* list, QContextMenuEvent::Reason reason, QPoint at = {}) {
    QWidget* target = reason == QContextMenuEvent::Mouse ? list->viewport() : list;
    QContextMenuEvent request(reason, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &request);
}

TEST_F(TypeCellTest, TheTypeMenuShowsTheRowsTypeCheckedAndSwitchesFromIt) {
    CataloguePanel& panel = StartShown();
    CatalogueActions& actions = window_->editing();
    struct Case {
        QString name;
        QAction* checked;
    };
    for (const Case& c : {Case{u"Zoo"_s, actions.Monitoring1}, Case{u"Family"_s, actions.Usual1}}) {
        RequestMenu(CategoryView(), QContextMenuEvent::Mouse, AtTypeCell(c.name, -10));
        EXPECT_TRUE(actions.pmCat->isVisible());
        EXPECT_TRUE(c.checked->isChecked()) << c.name.toStdString();
        actions.pmCat->hide();
    }
    // Below the last row: no menu.
    RequestMenu(CategoryView(), QContextMenuEvent::Mouse,
                {5, CategoryView()->viewport()->height() - 2});
    EXPECT_FALSE(actions.pmCat->isVisible());

    // The menu key opens it on the current row; "Monitoring" asks to switch Family.
    ASSERT_EQ(panel.categories().CurrentCategory(), u"Family"_s);
    RequestMenu(CategoryView(), QContextMenuEvent::Keyboard);
    ASSERT_TRUE(actions.pmCat->isVisible());
    EXPECT_TRUE(actions.Usual1->isChecked());
    actions.pmCat->hide();
    actions.Monitoring1->trigger();
    EXPECT_EQ(questions_,
              QStringList{u"Do you really want to change type of the category \"Family\" to "
                          u"monitoring?"_s});
}

TEST_F(TypeCellTest, TheFocusFlagColoursTheSelectedTypeCellAndTheStrips) {
    CataloguePanel& panel = StartShown();
    const QPalette palette = CategoryView()->palette();
    // The fill at the cell's left edge (the icon sits in its middle).
    // Near: the style may shade the focused row's cells by a few units.
    auto near = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) <= 4 && qAbs(a.green() - b.green()) <= 4 &&
               qAbs(a.blue() - b.blue()) <= 4;
    };
    QTreeView* categories = CategoryView();
    auto typeCellFill = [categories] {
        const QRect cell =
            categories->visualRect(categories->model()->index(categories->currentIndex().row(), 1));
        return categories->viewport()->grab().toImage().pixelColor(cell.left() + 1,
                                                                   cell.center().y());
    };
    PictureView()->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.categories().ListHasFocus(); }, 1000));
    EXPECT_TRUE(near(typeCellFill(), CategoryTypeDelegate::CellColour(palette, true, true)));
    EXPECT_EQ(Named<QFrame>("p_listactive")->palette().color(QPalette::Window),
              palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(Named<QFrame>("p_catactive")->palette().color(QPalette::Window),
              palette.color(QPalette::Active, QPalette::Button));

    CategoryView()->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.categories().ListHasFocus(); }, 1000));
    EXPECT_TRUE(near(typeCellFill(), CategoryTypeDelegate::CellColour(palette, true, false)));
    EXPECT_EQ(Named<QFrame>("p_catactive")->palette().color(QPalette::Window),
              palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_FALSE(near(CategoryTypeDelegate::CellColour(palette, true, true),
                      CategoryTypeDelegate::CellColour(palette, true, false)));
    // The strips stay hidden.
    EXPECT_TRUE(Named<QFrame>("p_catactive")->isHidden());
    EXPECT_TRUE(Named<QFrame>("p_listactive")->isHidden());
}

TEST_F(TypeCellTest, TheDeleteKeyOfEachListHandsOverToItsRemoval) {
    CataloguePanel& panel = StartShown();
    panel.pictures().SelectPictureRow(0);
    PictureView()->setFocus();
    QTest::keyClick(PictureView(), Qt::Key_Delete);
    CategoryView()->setFocus();
    QTest::keyClick(CategoryView(), Qt::Key_Delete);
    EXPECT_EQ(questions_, (QStringList{u"Marked pictures will be deleted from list!"_s,
                                       u"Category: Family will be deleted!"_s}));

    // In the name editor the key edits the name.
    questions_.clear();
    panel.categories().EditCategoryName(u"Family"_s);
    auto* editor = CategoryView()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_TRUE(questions_.isEmpty());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(panel.categories().CurrentCategory(), u"Family"_s);
}

}  // namespace
}  // namespace vorkel::gui::test
