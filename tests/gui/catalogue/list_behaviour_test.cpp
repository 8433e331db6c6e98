// The lists' behaviour: renaming in place, sorting with the direction rule, keeping a row
// selected, stepping with wrap, long names and the folder list's fit.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "core/catalogue/records.h"
#include "gui/catalogue/category_list_model.h"
#include "gui/catalogue/picture_list_model.h"
#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

// A 150-character category name, used to check that a long name stays the key while the view only
// elides it on screen.
const QString kLongName = QString(150, QLatin1Char('L'));

// Builds one picture's file and desc lines. %1 appears twice and both take the id; each later arg
// fills the lowest number left, so width goes to %3, bytes to %4 and the date to %5, and the
// height is always 100. Example: Picture(3, "gamma.bmp", 90, 2048, "03.01.2024") gives the id
// ending in 3, the path /pics/gamma.bmp and w90h100s2048t03.01.2024.
QByteArray Picture(int n, const QString& name, int width, qint64 bytes, const QString& when) {
    const QString id = QStringLiteral("01.05.2024 10:00:00 ") + QString::number(n);
    return (QStringLiteral("file %1=/pics/%2\r\ndesc %1=w%3h100s%4t%5#\r\n")
                .arg(id, name)
                .arg(width)
                .arg(bytes)
                .arg(when))
        .toUtf8();
}

// Starts the main window on a catalogue of three categories and gives helpers to read the two
// lists and rename through the model.
class ListBehaviourTest : public MainWindowTest {
  protected:
    // Read raw so that a test can compare the whole file byte for byte before and after an action;
    // an unopenable file gives an empty array.
    QByteArray CatalogueOnDisk() const {
        QFile file(DataFolder() + QStringLiteral("main.wpi"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // "Beach" with three pictures, "Sea" with one, and a category with a 150-character name.
    CataloguePanel& StartWithCatalogue() {
        // Beach is written first, with its pictures as beta, Alpha, gamma; that written order is
        // the catalogue order the sort tests come back to.
        QByteArray file = "[category: Beach]\r\ncategory description=n3s0m0#\r\n";
        file += Picture(1, QStringLiteral("beta.jpg"), 1024, 97280, QStringLiteral("02.05.2024"));
        file += Picture(2, QStringLiteral("Alpha.jpg"), 800, 122880, QStringLiteral("01.06.2024"));
        file += Picture(3, QStringLiteral("gamma.bmp"), 90, 2048, QStringLiteral("03.01.2024"));
        file += "\r\n[category: Sea]\r\ncategory description=n1s0m0#\r\n";
        file += Picture(4, QStringLiteral("wave.jpg"), 10, 1024, QStringLiteral("01.01.2024"));
        file += "\r\n[category: " + kLongName.toUtf8() + "]\r\ncategory description=n1s0m0#\r\n";
        file += Picture(5, QStringLiteral("far.jpg"), 10, 1024, QStringLiteral("01.01.2024"));
        WriteDataFile(QStringLiteral("main.wpi"), file);
        TForm_main& window = Start();
        // Opened from the tray before the panel is used, as the other window tests do.
        window.OpenFromTray();
        return window.catalogue();
    }

    // Captions in the model's present row order, which a sort changes.
    QStringList Captions() const {
        QStringList captions;
        for (int row = 0; row < PictureModel().rowCount(); ++row) {
            captions << PictureModel().Caption(row);
        }
        return captions;
    }

    QStringList CategoryNames() const {
        QStringList names;
        for (int i = 0; i < CategoryModel().rowCount(); ++i) {
            names << CategoryModel().index(i, 0).data(Qt::UserRole).toString();
        }
        return names;
    }

    // Captions of the selected rows only, in the order the selection model gives them.
    QStringList Selected() const {
        QStringList captions;
        for (const QModelIndex& index : PictureView()->selectionModel()->selectedRows()) {
            captions << PictureModel().Caption(index.row());
        }
        return captions;
    }

    // Goes through the model's setData, not the editor, so no widget input is needed; the ASSERT
    // ends only this helper when the name has no row.
    void Rename(CataloguePanel& panel, const QString& from, const QString& to) {
        const int row = panel.categories().FindCategoryRow(from);
        ASSERT_GE(row, 0) << from.toStdString();
        // What the in-place editor does when it ends.
        CategoryModel().setData(CategoryModel().index(row, 0), to, Qt::EditRole);
    }
};

TEST_F(ListBehaviourTest, RenamingFollowsTheUniqueNameRule) {
    struct Case {
        const char* from;
        const char* to;
        const char* shown;
    };
    // Each case starts from the name the case before it produced, so the cases must run in this
    // order.
    const Case cases[] = {
        {"Sea", "Beach", "Beach(1)"},       // the name is taken
        {"Beach(1)", "beach", "beach(2)"},  // letter case does not make a name new
        {"beach(2)", "Ocean", "Ocean"},
    };
    CataloguePanel& panel = StartWithCatalogue();
    for (const Case& c : cases) {
        Rename(panel, QLatin1String(c.from), QLatin1String(c.to));
        EXPECT_GE(panel.categories().FindCategoryRow(QLatin1String(c.shown)), 0) << c.to;
        // The session now holds the shown name and no longer the old one.
        EXPECT_TRUE(window_->session().CategoryExists(QLatin1String(c.shown)));
        EXPECT_FALSE(window_->session().CategoryExists(QLatin1String(c.from)));
    }
    // Saved at once.
    const ini::IniStore onDisk(DataFolder() + QStringLiteral("main.wpi"));
    EXPECT_TRUE(catalogue::CategoryExists(onDisk, QStringLiteral("Ocean")));
    // The list is sorted again by name.
    EXPECT_EQ(CategoryNames(), QStringList({"Beach", kLongName, "Ocean"}));
}

TEST_F(ListBehaviourTest, AnUnchangedOrRefusedNameKeepsTheOldOne) {
    CataloguePanel& panel = StartWithCatalogue();
    const QStringList names = window_->session().CategoryNames();
    const QByteArray before = CatalogueOnDisk();
    // A rename to the same name changes nothing: the names and the file's bytes stay as they were.
    Rename(panel, QStringLiteral("Sea"), QStringLiteral("Sea"));
    EXPECT_EQ(window_->session().CategoryNames(), names);
    EXPECT_EQ(CatalogueOnDisk(), before);

    // A name that would read as a section name is refused: the old name comes back.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        }
    });
    // directory: 7 has the form of a section name, so the rename is refused.
    Rename(panel, QStringLiteral("Sea"), QStringLiteral("directory: 7"));
    const int sea = panel.categories().FindCategoryRow(QStringLiteral("Sea"));
    ASSERT_GE(sea, 0);
    EXPECT_EQ(Cell(CategoryView(), sea, 0), QStringLiteral("Sea"));
    EXPECT_EQ(window_->session().CategoryNames(), names);
    EXPECT_EQ(CatalogueOnDisk(), before);
}

TEST_F(ListBehaviourTest, RenamingTheCurrentCategoryKeepsItCurrent) {
    CataloguePanel& panel = StartWithCatalogue();
    ASSERT_EQ(panel.categories().CurrentCategory(), QStringLiteral("Beach"));
    Rename(panel, QStringLiteral("Beach"), QStringLiteral("Shore"));
    EXPECT_EQ(panel.categories().CurrentCategory(), QStringLiteral("Shore"));
}

// A new name that differs only in letter case is the category's own name, not a taken one.
TEST_F(ListBehaviourTest, ChangingOnlyTheLetterCaseRenames) {
    CataloguePanel& panel = StartWithCatalogue();
    Rename(panel, QStringLiteral("Sea"), QStringLiteral("SEA"));
    const int row = panel.categories().FindCategoryRow(QStringLiteral("SEA"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(CategoryView(), row, 0), QStringLiteral("SEA"));
    // Read back from the file: the catalogue on disk holds SEA, in its sorted place.
    EXPECT_EQ(catalogue::CategoryNames(ini::IniStore(DataFolder() + QStringLiteral("main.wpi"))),
              QStringList({"Beach", kLongName, "SEA"}));
}

// F2 opens the name of the selected category for editing whichever of its cells is current.
TEST_F(ListBehaviourTest, F2RenamesTheSelectedCategoryFromAnyCell) {
    CataloguePanel& panel = StartWithCatalogue();
    CategoryView()->setFocus();
    const int row = panel.categories().FindCategoryRow(QStringLiteral("Beach"));
    // Columns 2 and 3 first, then 0: whichever cell is current, F2 opens the editor on column 0.
    for (const int column : {2, 3, 0}) {
        CategoryView()->selectionModel()->setCurrentIndex(CategoryModel().index(row, column),
                                                          QItemSelectionModel::NoUpdate);
        QTest::keyClick(CategoryView(), Qt::Key_F2);
        auto* editor = CategoryView()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << column;
        EXPECT_TRUE(editor->isVisible()) << column;
        EXPECT_EQ(editor->text(), QStringLiteral("Beach")) << column;
        EXPECT_EQ(CategoryView()->currentIndex().column(), 0) << column;
        // Escape cancels the edit; delivering the deferred deletes removes the closed editor so
        // the next findChild cannot return it.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Two files of one name in two folders are two pictures: each can be made current.
TEST_F(ListBehaviourTest, PicturesOfTheSameNameAreToldApartByTheirRecord) {
    QByteArray file = "[category: Twins]\r\ncategory description=n2s0m0#\r\n";
    // Both files are named IMG_0001.JPG but sit in different folders, so only their record ids
    // tell them apart.
    file += Picture(1, QStringLiteral("one/IMG_0001.JPG"), 10, 1024, QStringLiteral("01.01.2024"));
    file += Picture(2, QStringLiteral("two/IMG_0001.JPG"), 10, 1024, QStringLiteral("01.01.2024"));
    WriteDataFile(QStringLiteral("main.wpi"), file);
    TForm_main& window = Start();
    window.OpenFromTray();
    CataloguePanel& panel = window.catalogue();
    ASSERT_EQ(PictureModel().rowCount(), 2);
    // Going 0, 1, 0 shows that switching back to the first twin works too, not only the first
    // pick.
    for (const int row : {0, 1, 0}) {
        panel.pictures().SelectPictureRow(row);
        EXPECT_EQ(panel.pictures().CurrentPicturePath(), PictureModel().FullPath(row)) << row;
    }
    EXPECT_EQ(panel.pictures().CurrentPicturePath(), QStringLiteral("/pics/one/IMG_0001.JPG"));
}

TEST_F(ListBehaviourTest, PictureColumnsSortByTheirRulesAndANewColumnKeepsTheDirection) {
    CataloguePanel& panel = StartWithCatalogue();
    ASSERT_EQ(Captions(), QStringList({"beta", "Alpha", "gamma"}));  // catalogue order
    struct Step {
        int column;
        QStringList order;
    };
    // Each header click acts on the order the step before it left, so the steps must run in this
    // sequence. The dates compare as text, day first: 01.06.2024 < 02.05.2024 < 03.01.2024 gives
    // Alpha, beta, gamma, though gamma's date is the earliest.
    const Step steps[] = {
        {PictureListModel::kSize, {"gamma", "beta", "Alpha"}},      // 2K, 95K, 120K
        {PictureListModel::kSize, {"Alpha", "beta", "gamma"}},      // the same column reverses
        {PictureListModel::kName, {"gamma", "beta", "Alpha"}},      // a new column keeps descending
        {PictureListModel::kName, {"Alpha", "beta", "gamma"}},      // a-z without regard to case
        {PictureListModel::kWidth, {"gamma", "Alpha", "beta"}},     // 90, 800, 1024 as numbers
        {PictureListModel::kDateTime, {"Alpha", "beta", "gamma"}},  // dates sort as text
    };
    for (const Step& step : steps) {
        // Emitting sectionClicked directly runs the panel's sort as a click on the header would.
        Q_EMIT PictureView()->header()->sectionClicked(step.column);
        EXPECT_EQ(Captions(), step.order) << "column " << step.column;
    }
    // Another category shows the catalogue's order again; the direction is kept for the run.
    panel.categories().SelectCategory(QStringLiteral("Sea"));
    panel.categories().SelectCategory(QStringLiteral("Beach"));
    // Coming back to Beach shows its pictures in catalogue order again, not the last sort.
    EXPECT_EQ(Captions(), QStringList({"beta", "Alpha", "gamma"}));
}

TEST_F(ListBehaviourTest, CategoryColumnsSortWithTheSameDirectionRule) {
    CataloguePanel& panel = StartWithCatalogue();
    QHeaderView* header = CategoryView()->header();
    for (const auto& [name, amount] : {std::pair{QStringLiteral("Sea"), QStringLiteral("120")},
                                       std::pair{QStringLiteral("Beach"), QStringLiteral("95")},
                                       std::pair{kLongName, QStringLiteral("7")}}) {
        // Column 2 gets 120, 95 and 7; sorted as numbers they run 7, 95, 120, which the first
        // click shows ascending.
        CategoryModel().SetFigures(panel.categories().FindCategoryRow(name), QStringLiteral("0"),
                                   amount, QStringLiteral("0K"));
    }
    Q_EMIT header->sectionClicked(2);
    EXPECT_EQ(CategoryNames(), QStringList({kLongName, "Beach", "Sea"}));
    Q_EMIT header->sectionClicked(2);
    EXPECT_EQ(CategoryNames(), QStringList({"Sea", "Beach", kLongName}));
    // Column 0 after column 2 keeps the descending direction, so the names run Sea, the long name,
    // Beach.
    Q_EMIT header->sectionClicked(0);  // descending names
    EXPECT_EQ(CategoryNames(), QStringList({"Sea", kLongName, "Beach"}));
}

TEST_F(ListBehaviourTest, AClickOnEmptySpaceKeepsTheShownRowSelected) {
    CataloguePanel& panel = StartWithCatalogue();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // Steps forward from beta to Alpha, so the selected row is not the first one.
    panel.pictures().tbPicForwardClick();
    ASSERT_EQ(Selected(), QStringList{"Alpha"});
    // A point 3 pixels above the viewport's bottom edge, where no row is expected, so the click
    // lands on empty space.
    const QPoint below(10, PictureView()->viewport()->height() - 3);
    QTest::mouseClick(PictureView()->viewport(), Qt::LeftButton, {}, below);
    // The view gets up to a second to settle, and the selection must come back to Alpha alone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Selected() == QStringList{"Alpha"}; }, 1000));

    const QPoint belowCategories(10, CategoryView()->viewport()->height() - 3);
    QTest::mouseClick(CategoryView()->viewport(), Qt::LeftButton, {}, belowCategories);
    // The category list is checked the same way: after the click on its empty space a row must
    // still be selected.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return CategoryView()->selectionModel()->hasSelection(); }, 1000));
    const QModelIndexList selected = CategoryView()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.constFirst().data().toString(), QStringLiteral("Beach"));
}

TEST_F(ListBehaviourTest, SteppingWrapsAtBothEnds) {
    CataloguePanel& panel = StartWithCatalogue();
    // The start-up selects the first picture in catalogue order.
    ASSERT_EQ(Selected(), QStringList{"beta"});
    // Back from the first row wraps to the last, gamma, which also becomes the current picture.
    panel.pictures().tbPicBackClick();
    EXPECT_EQ(Selected(), QStringList{"gamma"});
    EXPECT_EQ(panel.pictures().CurrentPicturePath(), QStringLiteral("/pics/gamma.bmp"));
    panel.pictures().tbPicForwardClick();
    EXPECT_EQ(Selected(), QStringList{"beta"});

    ASSERT_EQ(panel.categories().CurrentCategory(), QStringLiteral("Beach"));
    // Beach is the first category, so up wraps to the last, Sea; down from Sea wraps back to
    // Beach, and one more step down reaches the long name.
    panel.categories().tbCatUpClick();
    EXPECT_EQ(panel.categories().CurrentCategory(), QStringLiteral("Sea"));
    panel.categories().tbCatDownClick();
    EXPECT_EQ(panel.categories().CurrentCategory(), QStringLiteral("Beach"));
    panel.categories().tbCatDownClick();
    EXPECT_EQ(panel.categories().CurrentCategory(), kLongName);
}

TEST_F(ListBehaviourTest, ALongNameStaysTheKeyAndIsShortenedOnScreenOnly) {
    CataloguePanel& panel = StartWithCatalogue();
    // The full 150-character name is the key that selects the category.
    panel.categories().SelectCategory(kLongName);
    EXPECT_EQ(panel.categories().CurrentCategory(), kLongName);
    // That category's one picture, far.jpg, is listed after selecting it by the full name.
    EXPECT_EQ(Captions(), QStringList{"far"});
    EXPECT_EQ(Cell(CategoryView(), panel.categories().FindCategoryRow(kLongName), 2),
              QStringLiteral("1"));
    // Only the view elides the name, at its right end; the model keeps the full name as the key.
    EXPECT_EQ(CategoryView()->textElideMode(), Qt::ElideRight);
}

}  // namespace
}  // namespace vorkel::gui::test
