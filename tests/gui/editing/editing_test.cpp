// Editing the catalogue through the window: the add commands with their choosers, the questions,
// the type switch, removal and drops delivered as real drop events.
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include "core/app/session.h"
#include "core/catalogue/records.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_list_model.h"
#include "gui/catalogue/folder_list_model.h"
#include "gui/catalogue/picture_list_model.h"
#include "gui/editing/catalogue_actions.h"
#include "gui/editing/edit_runner.h"
#include "gui/wallpaper/change_controller.h"
#include "main_window_fixture.h"
#include "scan_fixtures.h"

namespace vorkel::gui::test {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace fixtures = catalogue::fixtures;

// Starts the window shown and replaces its clock, locale, choosers and questions with hooks, so
// ids are predictable and each prompt, start folder and question is recorded.
class EditingTest : public MainWindowTest {
  protected:
    TForm_main& StartShown() {
        TForm_main& window = Start();
        window.OpenFromTray();
        // The window is opened from the tray and waited on until exposed, so drops and in-place
        // editing act on a visible window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        CatalogueActions& actions = window.editing();
        // Picture ids take their time from now_, so a test moves the clock by assigning now_
        // before an add.
        actions.runner().baseContext.now = [this] { return now_; };
        // The locale is fixed rather than taken from the machine that runs the tests.
        actions.runner().baseContext.locale = QLocale(QLocale::German, QLocale::Germany);
        // The folder chooser records its prompt and start folder and returns nextFolder_ without
        // showing a dialog.
        actions.chooseFolder = [this](const QString& prompt, const QString& start) {
            prompts_ << prompt;
            starts_ << start;
            return nextFolder_;
        };
        // The picture chooser appends its start folder to the same starts_ list, so starts_ holds
        // the starts of both choosers in call order.
        actions.choosePictures = [this](const QString& start) {
            starts_ << start;
            return nextPictures_;
        };
        // Questions are recorded and answered with answer_, which is true unless a test sets it.
        actions.ask = [this](const QString& text) {
            questions_ << text;
            return answer_;
        };
        return window;
    }
    // Creates the folder, with any missing parents, under the test's home and returns its path.
    QString Make(const QString& relative) {
        const QString path = home_.path() + u'/' + relative;
        QDir().mkpath(path);
        return path;
    }
    // A catalogue that cannot be opened reads as an empty array, which compares unequal to any
    // written one.
    QByteArray CatalogueOnDisk() const {
        QFile file(DataFolder() + u"main.wpi"_s);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A drop of `urls` at the centre of `target`, delivered to the window as the platform would.
    static void DropOn(TForm_main& window, QWidget* target, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        // The point is mapped into window coordinates because both events are sent to the window
        // itself, which has to find the target widget from the position.
        const QPointF point = target->mapTo(&window, target->rect().center());
        // The enter event goes first, as during a real drag, so the window can accept the proposed
        // copy before the drop arrives.
        QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        // Both events use the local mime data, which lasts long enough because sendEvent delivers
        // synchronously and returns before the function ends.
        QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
    }
    // Collects one column's text for each model row, read through the fixture's Cell helper.
    static QStringList Rows(const QTreeView* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            texts << Cell(list, i, column);
        }
        return texts;
    }

    // The fixed time the hooked clock returns until a test assigns another.
    QDateTime now_{QDate(2004, 2, 29), QTime(16, 9, 31)};
    QString nextFolder_;
    QStringList nextPictures_;
    bool answer_ = true;
    QStringList prompts_;
    QStringList starts_;
    QStringList questions_;
};

TEST_F(EditingTest, TheCatalogueWorkedExampleThroughTheWindow) {
    const QString sea = Make(u"Photos/Sea"_s);
    const QString family = Make(u"Family"_s);
    fixtures::WriteJpeg(sea + u"/a.jpg"_s, QSize(1600, 1200), 1'200'000);
    fixtures::WriteBmp(sea + u"/b.bmp"_s, QSize(1024, 768));
    fixtures::WriteFile(sea + u"/notes.txt"_s, "notes");
    const QString x = family + u"/x.jpg"_s;
    fixtures::WriteJpeg(x, QSize(640, 480), 80'000);
    TForm_main& window = StartShown();
    CatalogueActions& actions = window.editing();
    CataloguePanel& panel = window.catalogue();

    // Add Folder as new Category: the Sea folder, chosen in the folder chooser.
    nextFolder_ = sea;
    // The chooser hook returns nextFolder_, so no dialog opens.
    actions.AddFolderasnewCategory->trigger();
    EXPECT_EQ(prompts_.value(0), u"Select folder to add as New Category"_s);
    EXPECT_EQ(panel.categories().CurrentCategory(), u"Sea"_s);
    // The added folder makes a Monitoring category, type 1, and lists its two pictures; notes.txt
    // is not counted.
    EXPECT_EQ(panel.pictures().CurrentType(), 1);
    EXPECT_EQ(PictureModel().rowCount(), 2);
    // The first directory record took id 1, leaving 2 as the next free id in the settings.
    EXPECT_EQ(SettingOnDisk(u"directory_idfree"_s), u"2"_s);
    // Adding the folder also leaves the change timer running.
    EXPECT_TRUE(window.changes().ttChange->isActive());

    // Add new category, renamed in place to Family.
    actions.Addnewcategory->trigger();
    // The new category starts with the name New and opens its name editor in the category view.
    EXPECT_EQ(panel.categories().CurrentCategory(), u"New"_s);
    auto* editor = CategoryView()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(u"Family"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over from the event loop.
    EXPECT_TRUE(
        QTest::qWaitFor([&panel] { return panel.categories().CurrentCategory() == u"Family"_s; }));

    // Later, the picture through the picture dialog.
    now_ = QDateTime(QDate(2004, 2, 29), QTime(16, 12, 5));
    // now_ was moved before this add, so the picture's id carries the later time.
    nextPictures_ = {x};
    ASSERT_TRUE(actions.AddPicturesintocurrentCategoryL->isEnabled());
    actions.AddPicturesintocurrentCategoryL->trigger();
    // starts_[0] is the folder chooser's start, so starts_[1] belongs to the picture chooser,
    // which begins in the Sea folder chosen last.
    EXPECT_EQ(starts_.value(1), sea);  // the picture dialog opens where the chooser ended
    EXPECT_EQ(PictureModel().rowCount(), 1);

    // The whole file is compared as text against the fixture's worked example; converting to
    // std::string makes a failure print both texts.
    const QString expected = fixtures::WorkedExampleCatalogue(sea, x);
    EXPECT_EQ(QString::fromUtf8(CatalogueOnDisk()).toStdString(), expected.toStdString());
    // The list is sorted by name, so Family comes before Sea although it was added later.
    EXPECT_EQ(Rows(CategoryView(), 0), (QStringList{u"Family"_s, u"Sea"_s}));
}

TEST_F(EditingTest, FoldersDroppedOnTheCategoryListBecomeCategoriesTheLastShown) {
    fixtures::WriteJpeg(Make(u"drop/Lake"_s) + u"/1.jpg"_s, QSize(8, 8));
    fixtures::WriteJpeg(Make(u"drop/Hills"_s) + u"/2.jpg"_s, QSize(8, 8));
    TForm_main& window = StartShown();
    CataloguePanel& panel = window.catalogue();
    // Four URLs: two existing folders, a web URL and a folder that does not exist. Only the two
    // folders become categories.
    DropOn(
        window, CategoryView(),
        {QUrl::fromLocalFile(home_.path() + u"/drop/Lake"_s),
         QUrl::fromLocalFile(home_.path() + u"/drop/Hills"_s), QUrl(u"https://example.org/x.jpg"_s),
         QUrl::fromLocalFile(home_.path() + u"/drop/missing"_s)});
    // The list shows them sorted, while Hills, the last folder of the drop, is made current.
    EXPECT_EQ(Rows(CategoryView(), 0), (QStringList{u"Hills"_s, u"Lake"_s}));
    EXPECT_EQ(panel.categories().CurrentCategory(), u"Hills"_s);
    EXPECT_EQ(panel.pictures().CurrentType(), 1);
    // The two directory records took ids 1 and 2, so 3 is the next free id.
    EXPECT_EQ(SettingOnDisk(u"directory_idfree"_s), u"3"_s);
    const ini::IniStore onDisk(DataFolder() + u"main.wpi"_s);
    // On disk, the categories keep the order of the drop.
    EXPECT_EQ(catalogue::CategoryNames(onDisk), (QStringList{u"Lake"_s, u"Hills"_s}));
    // The batch index runs on from the first folder to the second.
    EXPECT_EQ(catalogue::PictureIds(onDisk, u"directory: 2"_s),
              QStringList{u"29.02.2004 16:09:31 2"_s});
}

// What a drop or an add leaves out is said in one box that does not block, each item with why.
TEST_F(EditingTest, WhatAnEditLeavesOutIsSaidWithTheReasons) {
    // Family is a Listed category with no pictures, so it is the category shown and the drop
    // target.
    WriteDataFile(u"main.wpi"_s, "[category: Family]\r\ncategory description=n0s0m0#\r\n");
    const QString folder = Make(u"pics"_s);
    fixtures::WriteJpeg(folder + u"/good.jpg"_s, QSize(4, 4));
    fixtures::WriteFile(folder + u"/notes.txt"_s, "text");
    fixtures::WriteFile(folder + u"/broken.jpg"_s, "not a picture");
    TForm_main& window = StartShown();
    // Of the four drops only good.jpg is added: notes.txt is refused by its name, broken.jpg does
    // not load and missing.jpg does not exist.
    DropOn(window, PictureView(),
           {QUrl::fromLocalFile(folder + u"/good.jpg"_s),
            QUrl::fromLocalFile(folder + u"/notes.txt"_s),
            QUrl::fromLocalFile(folder + u"/broken.jpg"_s),
            QUrl::fromLocalFile(folder + u"/missing.jpg"_s)});
    EXPECT_EQ(PictureModel().rowCount(), 1);
    auto* box = window.findChild<QMessageBox*>(u"leftOutBox"_s);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->text(), u"3 item(s) were left out."_s);
    const QStringList details = box->detailedText().split(u'\n');
    ASSERT_EQ(details.size(), 3);
    // The details are not in drop order: the missing file comes first, then the one refused by
    // name, then the one that failed to load.
    EXPECT_EQ(details[0], folder + u"/missing.jpg: not found"_s);
    EXPECT_EQ(details[1], folder + u"/notes.txt: not a picture file by its name"_s);
    // For the load failure only the path is fixed; the reason after it is not checked.
    EXPECT_TRUE(details[2].startsWith(folder + u"/broken.jpg: "_s)) << details[2].toStdString();
    box->close();
    // Flushing deferred deletions after close lets a box deleted on close go, so the lookup below
    // finds the box from the second add.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The picture dialog: a chosen file that does not load is named too.
    nextPictures_ = {folder + u"/broken.jpg"_s};
    // The chooser hook hands back the broken file, so this failure comes through the picture
    // dialog path rather than a drop.
    window.editing().AddPicturesintocurrentCategoryL->trigger();
    box = window.findChild<QMessageBox*>(u"leftOutBox"_s);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->detailedText().startsWith(folder + u"/broken.jpg: "_s));
}

TEST_F(EditingTest, PicturesDroppedOnTheListGoIntoTheListedCategoryAndTheLastIsSelected) {
    WriteDataFile(u"main.wpi"_s, "[category: Family]\r\ncategory description=n0s0m0#\r\n");
    const QString folder = Make(u"pics"_s);
    QList<QUrl> urls;
    // All three are dropped in one event, so they share now_'s time and take batch indices 1 to 3.
    for (const QString& name : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s}) {
        fixtures::WriteJpeg(folder + u'/' + name, QSize(4, 4));
        urls << QUrl::fromLocalFile(folder + u'/' + name);
    }
    TForm_main& window = StartShown();
    DropOn(window, PictureView(), urls);
    const ini::IniStore onDisk(DataFolder() + u"main.wpi"_s);
    EXPECT_EQ(catalogue::PictureIds(onDisk, u"Family"_s),
              (QStringList{u"29.02.2004 16:09:31 1"_s, u"29.02.2004 16:09:31 2"_s,
                           u"29.02.2004 16:09:31 3"_s}));
    ASSERT_EQ(PictureModel().rowCount(), 3);
    // The last dropped picture, row 2, is the selected one.
    EXPECT_TRUE(PictureView()->selectionModel()->isRowSelected(2, {}));
    // Column 2 of Family's row is its picture count.
    EXPECT_EQ(Cell(CategoryView(), 0, 2), u"3"_s);
}

TEST_F(EditingTest, QuestionsUseTheirTextsAndNoChangesNothing) {
    const QString a = Make(u"A"_s);
    fixtures::WriteJpeg(a + u"/1.jpg"_s, QSize(4, 4));
    WriteDataFile(u"main.wpi"_s,
                  (u"[category: Family]\r\ncategory description=n0s0m0#\r\n"
                   u"file 29.02.2004 16:09:31 1="_s +
                   a +
                   u"/1.jpg\r\ndesc 29.02.2004 16:09:31 1=w4h4s1t29.02.2004 16:09:31#\r\n"
                   u"[category: Zoo]\r\ncategory description=n0s0m0#\r\n")
                      .toUtf8());
    TForm_main& window = StartShown();
    CatalogueActions& actions = window.editing();
    CataloguePanel& panel = window.catalogue();
    const QByteArray before = CatalogueOnDisk();

    // With each question answered No, all three commands ask and none of them changes the
    // catalogue.
    answer_ = false;
    actions.SwitchCategoryType(u"Family"_s);
    // A picture row is marked first so that the picture removal has something to ask about.
    panel.pictures().SelectPictureRow(0);
    actions.tbDelPicsClick();
    actions.tbDelCatClick();
    EXPECT_EQ(questions_,
              (QStringList{u"Do you really want to change type of the category \"Family\" to "
                           u"monitoring?"_s,
                           u"Marked pictures will be deleted from list!"_s,
                           u"Category: Family will be deleted!"_s}));
    // Only the file size is compared, and it is unchanged.
    EXPECT_EQ(CatalogueOnDisk().size(), before.size());
    EXPECT_EQ(Rows(CategoryView(), 0), (QStringList{u"Family"_s, u"Zoo"_s}));

    // Yes: the switch makes Family Monitoring with its folder; then it is removed and Zoo, the
    // row below, becomes current.
    answer_ = true;
    actions.SwitchCategoryType(u"Family"_s);
    EXPECT_EQ(panel.pictures().CurrentType(), 1);
    // The switch gives Family a directory record with id 1 for its folder, so the next free id
    // becomes 2.
    EXPECT_EQ(SettingOnDisk(u"directory_idfree"_s), u"2"_s);
    actions.tbDelCatClick();
    EXPECT_EQ(Rows(CategoryView(), 0), QStringList{u"Zoo"_s});
    EXPECT_EQ(panel.categories().CurrentCategory(), u"Zoo"_s);
    const ini::IniStore onDisk(DataFolder() + u"main.wpi"_s);
    // Removing the category also removes its directory section, leaving only Zoo's.
    EXPECT_EQ(onDisk.ReadSections(), QStringList{u"category: Zoo"_s});
}

// The second add button repeats its last command where the category allows it, and adds a
// folder where it does not: it never turns disabled for a Monitoring category.
TEST_F(EditingTest, TheAddIntoCategoryButtonStaysUsableForEveryCategory) {
    WriteDataFile(u"main.wpi"_s,
                  "[category: Listed]\r\ncategory description=n0s0m0#\r\n"
                  "[category: Watch]\r\ncategory description=n0s0m1#\r\n");
    TForm_main& window = StartShown();
    CatalogueActions& actions = window.editing();
    CataloguePanel& panel = window.catalogue();
    auto* button = window.findChild<QToolButton*>(u"tbNewCatList"_s);
    ASSERT_NE(button, nullptr);
    // Selects a category the way a click on its row does, replacing the selection and making that
    // row current.
    auto show = [this, &panel](const QString& category) {
        CategoryView()->selectionModel()->setCurrentIndex(
            CategoryModel().index(panel.categories().FindCategoryRow(category), 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    show(u"Listed"_s);
    // nextPictures_ is empty, so nothing is added, yet the triggered command still becomes the
    // button's default.
    actions.AddPicturesintocurrentCategoryL->trigger();  // chooses nothing
    EXPECT_EQ(button->defaultAction(), actions.AddPicturesintocurrentCategoryL);
    show(u"Watch"_s);
    // For the Monitoring category the button stays enabled and offers adding a folder instead.
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->defaultAction(), actions.AddFolderintocurrentCategoryL);
    show(u"Listed"_s);
    // Back on the Listed category, the picture command is the default again.
    EXPECT_EQ(button->defaultAction(), actions.AddPicturesintocurrentCategoryL);
}

// Every marked folder is removed after one question that names them, also from a category whose
// folders hold no pictures.
TEST_F(EditingTest, EveryMarkedFolderIsRemovedAfterOneQuestion) {
    const QString a = Make(u"A"_s);
    const QString b = Make(u"B"_s);
    const QString c = Make(u"C"_s);
    // One Monitoring category with three directory records, ids 1 to 3, naming the folders A, B
    // and C.
    QByteArray file =
        "[category: Watch]\r\ncategory description=n0s0m1#\r\n"
        "directory 1=1\r\ndirectory 2=2\r\ndirectory 3=3\r\n";
    int id = 1;
    for (const QString& folder : {a, b, c}) {
        file += "[directory: " + QByteArray::number(id++) +
                "]\r\ncategory description=n0s0m0#\r\ndirectory name=" + folder.toUtf8() + "\r\n";
    }
    WriteDataFile(u"main.wpi"_s, file);
    TForm_main& window = StartShown();
    CatalogueActions& actions = window.editing();
    CataloguePanel& panel = window.catalogue();
    // The second tab shows the folder list, where folders are selected.
    Named<QTabBar>("tsMon")->setCurrentIndex(1);
    ASSERT_EQ(FolderView()->model()->rowCount(), 3);
    // Folders are selected by their record ids, here A and C.
    panel.pictures().SelectFolderRows({u"1"_s, u"3"_s});
    actions.tbDelPicsClick();
    // One question names both folders, in the order of their ids.
    EXPECT_EQ(questions_, QStringList{u"Folders: \""_s + a + u"\", \""_s + c +
                                      u"\" will be deleted from list!"_s});
    const ini::IniStore onDisk(DataFolder() + u"main.wpi"_s);
    // Only the unselected folder's section, directory 2, remains next to the category.
    EXPECT_EQ(onDisk.ReadSections(), (QStringList{u"category: Watch"_s, u"directory: 2"_s}));
    EXPECT_EQ(FolderView()->model()->rowCount(), 1);
}

// The real picture dialog (Qt's own under the test platform, as on a desktop without a native
// one) lists, under its first filter, pictures whose extensions are in any letter case and no
// other file.
TEST_F(EditingTest, ThePictureDialogListsPicturesInAnyLetterCase) {
    TForm_main& window = Start();
    const QString folder = Make(u"chosen"_s);
    for (const QString& name : {u"a.jpg"_s, u"B.JPG"_s, u"c.Jpeg"_s, u"d.PNG"_s, u"e.heic"_s,
                                u"f.TIFF"_s, u"g.WebP"_s, u"h.txt"_s, u"i.jpg.bak"_s}) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList pictures{u"B.JPG"_s,  u"a.jpg"_s,  u"c.Jpeg"_s, u"d.PNG"_s,
                               u"e.heic"_s, u"f.TIFF"_s, u"g.WebP"_s};
    QString filter;
    QStringList listed;
    // choosePictures() blocks in the dialog's own event loop. A zero-time single shot runs inside
    // that loop, once the dialog is the active modal widget.
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        filter = dialog->selectedNameFilter();
        // listView is the object name of the list in Qt's own file dialog.
        const auto* view = dialog->findChild<QListView*>(u"listView"_s);
        // The dialog lists the folder in the background.
        const QDeadlineTimer deadline(5000);
        // Rows are read again after each round of events until at least seven are listed or five
        // seconds pass.
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            listed.clear();
            for (int row = 0; view != nullptr && row < view->model()->rowCount(view->rootIndex());
                 ++row) {
                listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
            }
            if (listed.size() >= pictures.size()) {
                break;
            }
        }
        // Rejecting the dialog makes choosePictures() return an empty list.
        dialog->reject();
    });
    EXPECT_TRUE(window.editing().choosePictures(folder).isEmpty());
    EXPECT_TRUE(filter.startsWith(u"All pictures"_s)) << filter.toStdString();
    // The sort is by character code, so B.JPG comes before a.jpg. h.txt and i.jpg.bak are expected
    // to be left out.
    listed.sort();
    EXPECT_EQ(listed, pictures);
}

}  // namespace
}  // namespace vorkel::gui::test
