// The picture and folder lists on their own: a session on a data folder of its own and the
// category list they show the current category of, no main window.
#include <QDir>
#include <QSignalSpy>
#include <QTabBar>
#include <QTreeView>

#include "catalogue_session_fixture.h"
#include "gui/catalogue/category_list.h"
#include "gui/catalogue/picture_lists.h"
#include "gui/widgets/status_panels.h"
#include "monitoring_record.h"

namespace vorkel::gui::test {
namespace {

class PictureListsTest : public CatalogueSessionTest {
  protected:
    // A Listed category "Family" with three pictures and a Monitoring category "Sea" watching an
    // empty folder; the category list filled and "Family" shown.
    PictureLists& StartShown() {
        const QString folder = home_.path() + QStringLiteral("/Photos/Sea");
        QDir().mkpath(folder);
        WriteCatalogue(
            (MonitoringRecord(QStringLiteral("Sea"), folder) +
             QStringLiteral("[category: Family]\r\n"
                            "category description=n3s0m0#\r\n"
                            "file 29.02.2004 16:12:05 1=/pics/a.jpg\r\n"
                            "desc 29.02.2004 16:12:05 1=w6h4s1000t29.02.2004 16:12:05#\r\n"
                            "file 29.02.2004 16:12:05 2=/pics/b.jpg\r\n"
                            "desc 29.02.2004 16:12:05 2=w6h4s2000t29.02.2004 16:12:05#\r\n"
                            "file 29.02.2004 16:12:05 3=/pics/c.jpg\r\n"
                            "desc 29.02.2004 16:12:05 3=w6h4s3000t29.02.2004 16:12:05#\r\n"))
                .toUtf8());
        Start();
        statusBar_ = new StatusPanels(&host_);
        statusBar_->setPanelWidths({100, 240, 100, 5});
        categories_ = new CategoryList(*session_, gate_, &host_, &host_);
        pictures_ = new PictureLists(*session_, gate_, *categories_, statusBar_, &host_);
        pictures_->Page()->setParent(&host_);
        // What the catalogue panel does with a category selected.
        QObject::connect(categories_, &CategoryList::categorySelected, pictures_, [this] {
            pictures_->ForgetSelectedPicture();
            pictures_->ShowCategory();
            pictures_->SetMonitorTabs(pictures_->CurrentType());
        });
        categories_->FillCategoryList();
        return *pictures_;
    }

    StatusPanels* statusBar_ = nullptr;
    CategoryList* categories_ = nullptr;
    PictureLists* pictures_ = nullptr;
};

TEST_F(PictureListsTest, ShowsTheCategorySelectsTheFirstPictureAndStepsWithWrap) {
    PictureLists& pictures = StartShown();
    ASSERT_EQ(categories_->CurrentCategory(), QStringLiteral("Family"));
    EXPECT_EQ(pictures.CurrentType(), 0);
    EXPECT_EQ(pictures.PictureCount(), 3);
    EXPECT_EQ(Named<QTabBar>("tsMon")->count(), 1);
    EXPECT_EQ(pictures.CurrentPicturePath(), QStringLiteral("/pics/a.jpg"));

    QSignalSpy selected(&pictures, &PictureLists::pictureSelected);
    pictures.tbPicBackClick();  // from the first picture back to the last
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("/pics/c.jpg"));
    pictures.tbPicForwardClick();
    EXPECT_EQ(pictures.CurrentPicturePath(), QStringLiteral("/pics/a.jpg"));
    pictures.SelectPictureRow(1);
    EXPECT_EQ(pictures.CurrentPicturePath(), QStringLiteral("/pics/b.jpg"));
    // A picture id is its record key: the date of the entry and its number.
    EXPECT_EQ(pictures.SelectedPictureIds(), QStringList{QStringLiteral("29.02.2004 16:12:05 2")});

    // Selecting the same row again is no new selection.
    const qsizetype before = selected.count();
    pictures.SelectPictureRow(1);
    EXPECT_EQ(selected.count(), before);
}

TEST_F(PictureListsTest, AMonitoringCategoryShowsItsFoldersOnTheSecondTab) {
    PictureLists& pictures = StartShown();
    categories_->SelectCategory(QStringLiteral("Sea"));
    EXPECT_EQ(pictures.CurrentType(), 1);
    EXPECT_EQ(pictures.PictureCount(), 0);
    auto* tabs = Named<QTabBar>("tsMon");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(pictures.MonitorTab(), 1);
    EXPECT_TRUE(Named<QTreeView>("lvList")->isHidden());
    const QTreeView* folders = Named<QTreeView>("lvSpy");
    EXPECT_FALSE(folders->isHidden());
    ASSERT_EQ(folders->model()->rowCount(), 1);
    EXPECT_EQ(pictures.SelectedFolderIds(), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(pictures.SelectedFolderPaths().constFirst().endsWith(QStringLiteral("/Sea")));

    pictures.SetMonitorTab(0);
    EXPECT_FALSE(Named<QTreeView>("lvList")->isHidden());
    EXPECT_TRUE(folders->isHidden());
}

}  // namespace
}  // namespace vorkel::gui::test
