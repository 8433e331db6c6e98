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

// A name of 150 L characters, used to check that the full name stays the key while the view
// shortens it.
const QString kLongName = QString(150, QLatin1Char('L'));

// Builds the file and desc lines of one picture record. The id is the fixed prefix followed by n,
// and %1 appears in both lines so they share it. For n = 3, gamma.bmp, 90 and 2048, the desc line
// starts w90h100s2048, with the height fixed at 100.
QByteArray Picture(int n, const QString& name, int width, qint64 bytes, const QString& when) {
    const QString id = QStringLiteral("01.05.2024 10:00:00 ") + QString::number(n);
    // arg(id, name) fills %1 and %2; each later arg() fills the lowest remaining marker, %3, %4
    // and %5 in turn.
    return (QStringLiteral("file %1=/pics/%2\r\ndesc %1=w%3h100s%4t%5#\r\n")
                .arg(id, name)
                .arg(width)
                .arg(bytes)
                .arg(when))
        .toUtf8();
}

class ListBehaviourTest : public MainWindowTest {
  protected:
    QByteArray CatalogueOnDisk() const {
        QFile file(DataFolder() + QStringLiteral("main.wpi"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // "Beach" with three pictures, "Sea" with one, and a category with a 150-character name.
    CataloguePanel& StartWithCatalogue() {
        QByteArray file = "[category: Beach]\r\ncategory description=n3s0m0#\r\n";
        file += Picture(1, QStringLiteral("beta.jpg"), 1024, 97280, QStringLiteral("02.05.2024"));
        file += Picture(2, QStringLiteral("Alpha.jpg"), 800, 122880, QStringLiteral("01.06.2024"));
        file += Picture(3, QStringLiteral("gamma.bmp"), 90, 2048, QStringLiteral("03.01.2024"));
        file += "\r\n[category: Sea]\r\ncategory description=n1s0m0#\r\n";
        file += Picture(4, QStringLiteral("wave.jpg"), 10, 1024, QStringLiteral("01.01.2024"));
        file += "\r\n[category: " + kLongName.toUtf8() + "]\r\ncategory description=n1s0m0#\r\n";
        file += Picture(5, QStringLiteral("far.jpg"), 10, 1024, QStringLiteral("01.01.2024"));
        WriteDataFile(QStringLiteral("main.wpi"), file);
        // OpenFromTray() follows Start() so that list selections take effect.
        TForm_main& window = Start();
        window.OpenFromTray();
        return window.catalogue();
    }

    // Captions of the picture rows in the model's current order, which sorting changes.
    QStringList Captions(const CataloguePanel& panel) const {
        QStringList captions;
        for (int row = 0; row < panel.pictureModel->rowCount(); ++row) {
            captions << panel.pictureModel->Caption(row);
        }
        return captions;
    }

    QStringList CategoryNames(const CataloguePanel& panel) const {
        QStringList names;
        for (int i = 0; i < panel.categoryModel->rowCount(); ++i) {
            // Reads each row's Qt::UserRole data, which the tests compare with full names such as
            // kLongName.
            names << panel.categoryModel->index(i, 0).data(Qt::UserRole).toString();
        }
        return names;
    }

    // Captions of the selected rows, in the order the selection model reports them.
    QStringList Selected(const CataloguePanel& panel) const {
        QStringList captions;
        for (const QModelIndex& index : panel.lvList->selectionModel()->selectedRows()) {
            captions << panel.pictureModel->Caption(index.row());
        }
        return captions;
    }

    void Rename(CataloguePanel& panel, const QString& from, const QString& to) {
        // Fails the test without renaming when the old name is not listed.
        const int row = panel.FindCategoryRow(from);
        ASSERT_GE(row, 0) << from.toStdString();
        // What the in-place editor does when it ends.
        panel.categoryModel->setData(panel.categoryModel->index(row, 0), to, Qt::EditRole);
    }
};

TEST_F(ListBehaviourTest, RenamingFollowsTheUniqueNameRule) {
    struct Case {
        const char* from;
        const char* to;
        const char* shown;
    };
    // The cases chain, each starting from the name the one before produced. beach(2) rather than
    // beach(1) shows that the suffix search counts the category's own current name, Beach(1), as
    // taken.
    const Case cases[] = {
        {"Sea", "Beach", "Beach(1)"},       // the name is taken
        {"Beach(1)", "beach", "beach(2)"},  // letter case does not make a name new
        {"beach(2)", "Ocean", "Ocean"},
    };
    CataloguePanel& panel = StartWithCatalogue();
    for (const Case& c : cases) {
        Rename(panel, QLatin1String(c.from), QLatin1String(c.to));
        EXPECT_GE(panel.FindCategoryRow(QLatin1String(c.shown)), 0) << c.to;
        // The session holds the shown name and no longer the old one.
        EXPECT_TRUE(window_->session().CategoryExists(QLatin1String(c.shown)));
        EXPECT_FALSE(window_->session().CategoryExists(QLatin1String(c.from)));
    }
    // Saved at once.
    const ini::IniStore onDisk(DataFolder() + QStringLiteral("main.wpi"));
    EXPECT_TRUE(catalogue::CategoryExists(onDisk, QStringLiteral("Ocean")));
    // The list is sorted again by name.
    EXPECT_EQ(CategoryNames(panel), QStringList({"Beach", kLongName, "Ocean"}));
}

TEST_F(ListBehaviourTest, AnUnchangedOrRefusedNameKeepsTheOldOne) {
    CataloguePanel& panel = StartWithCatalogue();
    const QStringList names = window_->session().CategoryNames();
    const QByteArray before = CatalogueOnDisk();
    // Renaming to the same name leaves the session and the file byte for byte as they were.
    Rename(panel, QStringLiteral("Sea"), QStringLiteral("Sea"));
    EXPECT_EQ(window_->session().CategoryNames(), names);
    EXPECT_EQ(CatalogueOnDisk(), before);

    // A name that would read as a section name is refused: the old name comes back.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        }
    });
    // setData does not return while the refusal's modal box is open. The single shot queued above
    // runs in that box's event loop and closes it.
    Rename(panel, QStringLiteral("Sea"), QStringLiteral("directory: 7"));
    const int sea = panel.FindCategoryRow(QStringLiteral("Sea"));
    ASSERT_GE(sea, 0);
    // The cell shows the old name again.
    EXPECT_EQ(Cell(panel.lvCategory, sea, 0), QStringLiteral("Sea"));
    EXPECT_EQ(window_->session().CategoryNames(), names);
    EXPECT_EQ(CatalogueOnDisk(), before);
}

TEST_F(ListBehaviourTest, RenamingTheCurrentCategoryKeepsItCurrent) {
    CataloguePanel& panel = StartWithCatalogue();
    ASSERT_EQ(panel.CurrentCategory(), QStringLiteral("Beach"));
    Rename(panel, QStringLiteral("Beach"), QStringLiteral("Shore"));
    EXPECT_EQ(panel.CurrentCategory(), QStringLiteral("Shore"));
}

// A new name that differs only in letter case is the category's own name, not a taken one.
TEST_F(ListBehaviourTest, ChangingOnlyTheLetterCaseRenames) {
    CataloguePanel& panel = StartWithCatalogue();
    // Only the letter case changes, so no suffix is added, unlike the Sea to Beach case above.
    Rename(panel, QStringLiteral("Sea"), QStringLiteral("SEA"));
    const int row = panel.FindCategoryRow(QStringLiteral("SEA"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(panel.lvCategory, row, 0), QStringLiteral("SEA"));
    // The file keeps the new spelling, and SEA sorts after the long name.
    EXPECT_EQ(catalogue::CategoryNames(ini::IniStore(DataFolder() + QStringLiteral("main.wpi"))),
              QStringList({"Beach", kLongName, "SEA"}));
}

// F2 opens the name of the selected category for editing whichever of its cells is current.
TEST_F(ListBehaviourTest, F2RenamesTheSelectedCategoryFromAnyCell) {
    CataloguePanel& panel = StartWithCatalogue();
    panel.lvCategory->setFocus();
    const int row = panel.FindCategoryRow(QStringLiteral("Beach"));
    // Columns 2 and 3 are tried before 0; NoUpdate moves the current cell without touching the
    // selection.
    for (const int column : {2, 3, 0}) {
        panel.lvCategory->selectionModel()->setCurrentIndex(panel.categoryModel->index(row, column),
                                                            QItemSelectionModel::NoUpdate);
        QTest::keyClick(panel.lvCategory, Qt::Key_F2);
        auto* editor = panel.lvCategory->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << column;
        EXPECT_TRUE(editor->isVisible()) << column;
        EXPECT_EQ(editor->text(), QStringLiteral("Beach")) << column;
        // Opening the editor moves the current index to the name column.
        EXPECT_EQ(panel.lvCategory->currentIndex().column(), 0) << column;
        // Escape cancels the edit, and deferred deletion is flushed so the next lookup does not
        // find this editor.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Two files of one name in two folders are two pictures: each can be made current.
TEST_F(ListBehaviourTest, PicturesOfTheSameNameAreToldApartByTheirRecord) {
    QByteArray file = "[category: Twins]\r\ncategory description=n2s0m0#\r\n";
    file += Picture(1, QStringLiteral("one/IMG_0001.JPG"), 10, 1024, QStringLiteral("01.01.2024"));
    file += Picture(2, QStringLiteral("two/IMG_0001.JPG"), 10, 1024, QStringLiteral("01.01.2024"));
    WriteDataFile(QStringLiteral("main.wpi"), file);
    TForm_main& window = Start();
    window.OpenFromTray();
    CataloguePanel& panel = window.catalogue();
    ASSERT_EQ(panel.pictureModel->rowCount(), 2);
    // Returning to row 0 after row 1 checks that the current path follows the row, not the first
    // record with that file name.
    for (const int row : {0, 1, 0}) {
        panel.SelectPictureRow(row);
        EXPECT_EQ(panel.CurrentPicturePath(), panel.pictureModel->FullPath(row)) << row;
    }
    EXPECT_EQ(panel.CurrentPicturePath(), QStringLiteral("/pics/one/IMG_0001.JPG"));
}

TEST_F(ListBehaviourTest, PictureColumnsSortByTheirRulesAndANewColumnKeepsTheDirection) {
    CataloguePanel& panel = StartWithCatalogue();
    ASSERT_EQ(Captions(panel), QStringList({"beta", "Alpha", "gamma"}));  // catalogue order
    struct Step {
        int column;
        QStringList order;
    };
    // Sizes are 2048, 97280 and 122880 bytes. The first click sorts ascending, the next click on
    // the same column reverses it, and a different column keeps the current direction, so kName
    // starts descending. Compared as text, the widths would order 1024, 800, 90.
    const Step steps[] = {
        {PictureListModel::kSize, {"gamma", "beta", "Alpha"}},      // 2K, 95K, 120K
        {PictureListModel::kSize, {"Alpha", "beta", "gamma"}},      // the same column reverses
        {PictureListModel::kName, {"gamma", "beta", "Alpha"}},      // a new column keeps descending
        {PictureListModel::kName, {"Alpha", "beta", "gamma"}},      // a-z without regard to case
        {PictureListModel::kWidth, {"gamma", "Alpha", "beta"}},     // 90, 800, 1024 as numbers
        {PictureListModel::kDateTime, {"Alpha", "beta", "gamma"}},  // dates sort as text
    };
    for (const Step& step : steps) {
        // The header's signal is emitted directly, as a click on the section would emit it.
        Q_EMIT panel.lvList->header()->sectionClicked(step.column);
        EXPECT_EQ(Captions(panel), step.order) << "column " << step.column;
    }
    // Another category shows the catalogue's order again; the direction is kept for the run.
    panel.SelectCategory(QStringLiteral("Sea"));
    // Having shown Sea, returning to Beach drops the sort and lists the records in catalogue
    // order.
    panel.SelectCategory(QStringLiteral("Beach"));
    EXPECT_EQ(Captions(panel), QStringList({"beta", "Alpha", "gamma"}));
}

TEST_F(ListBehaviourTest, CategoryColumnsSortWithTheSameDirectionRule) {
    CataloguePanel& panel = StartWithCatalogue();
    QHeaderView* header = panel.lvCategory->header();
    for (const auto& [name, amount] : {std::pair{QStringLiteral("Sea"), QStringLiteral("120")},
                                       std::pair{QStringLiteral("Beach"), QStringLiteral("95")},
                                       std::pair{kLongName, QStringLiteral("7")}}) {
        // Column 2 is set by hand to 120, 95 and 7, which sort differently as numbers than as
        // text, where 120 would come before 7 and 95.
        panel.categoryModel->SetFigures(panel.FindCategoryRow(name), QStringLiteral("0"), amount,
                                        QStringLiteral("0K"));
    }
    Q_EMIT header->sectionClicked(2);
    EXPECT_EQ(CategoryNames(panel), QStringList({kLongName, "Beach", "Sea"}));
    Q_EMIT header->sectionClicked(2);
    EXPECT_EQ(CategoryNames(panel), QStringList({"Sea", "Beach", kLongName}));
    // The second click left the direction descending, so the first click on the name column sorts
    // from Z to A: Sea, the L name, Beach.
    Q_EMIT header->sectionClicked(0);  // descending names
    EXPECT_EQ(CategoryNames(panel), QStringList({"Sea", kLongName, "Beach"}));
}

TEST_F(ListBehaviourTest, AClickOnEmptySpaceKeepsTheShownRowSelected) {
    CataloguePanel& panel = StartWithCatalogue();
    // The mouse clicks below need the window exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // Stepping forward from beta, the first row in catalogue order, selects Alpha.
    panel.tbPicForwardClick();
    ASSERT_EQ(Selected(panel), QStringList{"Alpha"});
    // A point near the viewport's bottom edge, below the three picture rows.
    const QPoint below(10, panel.lvList->viewport()->height() - 3);
    QTest::mouseClick(panel.lvList->viewport(), Qt::LeftButton, {}, below);
    // qWaitFor gives the click's handling up to a second, by which time Alpha must be the only
    // selected row.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Selected(panel) == QStringList{"Alpha"}; }, 1000));

    const QPoint belowCategories(10, panel.lvCategory->viewport()->height() - 3);
    QTest::mouseClick(panel.lvCategory->viewport(), Qt::LeftButton, {}, belowCategories);
    // A click below the category rows must also leave Beach, the current category, as the single
    // selected row.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return panel.lvCategory->selectionModel()->hasSelection(); }, 1000));
    const QModelIndexList selected = panel.lvCategory->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.constFirst().data().toString(), QStringLiteral("Beach"));
}

TEST_F(ListBehaviourTest, SteppingWrapsAtBothEnds) {
    CataloguePanel& panel = StartWithCatalogue();
    // Start-up selects the first picture in catalogue order.
    ASSERT_EQ(Selected(panel), QStringList{"beta"});
    // Stepping back from the first row wraps to the last.
    panel.tbPicBackClick();
    EXPECT_EQ(Selected(panel), QStringList{"gamma"});
    EXPECT_EQ(panel.CurrentPicturePath(), QStringLiteral("/pics/gamma.bmp"));
    panel.tbPicForwardClick();
    EXPECT_EQ(Selected(panel), QStringList{"beta"});

    ASSERT_EQ(panel.CurrentCategory(), QStringLiteral("Beach"));
    // Categories sort as Beach, the L name, Sea. Up from the first wraps to Sea, and down from Sea
    // wraps to Beach.
    panel.tbCatUpClick();
    EXPECT_EQ(panel.CurrentCategory(), QStringLiteral("Sea"));
    panel.tbCatDownClick();
    EXPECT_EQ(panel.CurrentCategory(), QStringLiteral("Beach"));
    panel.tbCatDownClick();
    EXPECT_EQ(panel.CurrentCategory(), kLongName);
}

TEST_F(ListBehaviourTest, ALongNameStaysTheKeyAndIsShortenedOnScreenOnly) {
    CataloguePanel& panel = StartWithCatalogue();
    // The full 150-character name selects the category and stays its key.
    panel.SelectCategory(kLongName);
    EXPECT_EQ(panel.CurrentCategory(), kLongName);
    EXPECT_EQ(Captions(panel), QStringList{"far"});
    // Column 2 shows the category's single picture.
    EXPECT_EQ(Cell(panel.lvCategory, panel.FindCategoryRow(kLongName), 2), QStringLiteral("1"));
    // Shortening is left to the view, which elides on the right.
    EXPECT_EQ(panel.lvCategory->textElideMode(), Qt::ElideRight);
}

}  // namespace
}  // namespace vorkel::gui::test
