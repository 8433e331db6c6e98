#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "core/app/app_settings.h"
#include "core/app/catalogue_queries.h"
#include "gui/catalogue/list_sorting.h"

class QAction;
class QFrame;
class QKeySequence;
class QShortcut;
class QTabBar;
class QTreeView;
class QWidget;

namespace vorkel::app {
class Session;
}  // namespace vorkel::app

namespace vorkel::gui {

class CategoryList;
class FolderListModel;
class PictureListModel;
class RefreshGate;
class StatusPanels;

// The page "Pictures/Folders" (`tsPictures`): the picture list `lvList` and the folder list
// `lvSpy` (a folder not reachable greyed) of the current category, and the tab set `tsMon` on
// the status bar that switches between them. It shows the category the category list has
// current, holds the current picture (the one selected alone) and the keep-a-row-selected rule
// of its two lists.
class PictureLists : public QObject {
    Q_OBJECT

  public:
    // Builds the page (placed by the window) and `tsMon` on `statusBar`, which also carries the
    // progress bars of a rescan and the notes of a showing.
    PictureLists(app::Session& session, RefreshGate& gate, const CategoryList& categories,
                 StatusPanels* statusBar, QWidget* window);
    ~PictureLists() override;

    // The page "Pictures/Folders", for the window's tab set.
    QWidget* Page() const { return picturesPage_; }

    // --- state --------------------------------------------------------------------------------
    // The type (0 Listed, 1 Monitoring), picture count and size of the category shown last.
    int CurrentType() const { return currentType_; }
    qint64 ShownCount() const { return shownCount_; }
    qint64 ShownSizeKB() const { return shownSizeKB_; }
    // The full path of the picture last selected alone; empty before the first.
    const QString& CurrentPicturePath() const { return currentPicturePath_; }
    // A picture (a full path) to select after the next showing of the category, as after a drop.
    void SetPictureToSelect(const QString& path) { pictureToSelect_ = path; }
    int PictureCount() const;

    // --- settings -----------------------------------------------------------------------------
    void PutDesignedWidths(app::ControlValues& values) const;
    void ApplyColumnWidths(const app::ControlValues& values);
    void StoreColumnWidths(app::Session& session) const;

    // --- handlers -----------------------------------------------------------------------------
    // Shows the category list's current category: rescans what needs it and fills the picture
    // list.
    void ShowCategory();
    // Names in the status bar the monitored folders of the showing that cannot be listed (their
    // records are kept) and the files their scans left out, with why; a showing without either
    // clears an earlier note of them.
    void ShowShowingNotes(const app::CategoryView& view);
    // The monitored folders of the current category, with paths shortened to fit the column.
    void FillFolderList();
    // The folder paths shortened to the folder list's present width.
    void FitFolderPaths();
    void tsMonChange(int index);
    // The tabs "Pictures" (and "Monitoring folders" for `type` 1) with the right one active.
    void SetMonitorTabs(int type);
    // Places `tsMon` on the status bar after the first panel.
    void PlaceMonitorTabs();
    // A picture selected alone becomes the current picture (pictureSelected).
    void lvListSelectionChanged();
    void lvListColumnClick(int column);
    // Stepping with wrap through the pictures.
    void tbPicForwardClick();
    void tbPicBackClick();

    // --- operations ---------------------------------------------------------------------------
    // Selects row `row` of the picture list alone, as a click on it does (tests, benchmarks).
    void SelectPictureRow(int row);
    // The picture ids ("id") of the selected rows of the picture list, top to bottom.
    QStringList SelectedPictureIds() const;
    // The folder ids ("dir") of the selected rows of the picture list, top to bottom, each once.
    QStringList SelectedPictureFolderIds() const;
    // The folder ids of the selected rows of the folder list, top to bottom.
    QStringList SelectedFolderIds() const;
    // The full paths of the selected folder rows, top to bottom.
    QStringList SelectedFolderPaths() const;
    // Selects exactly the rows of the folder list whose folder id is in `folderIds`.
    void SelectFolderRows(const QStringList& folderIds);
    // The picture row selected last is forgotten: selecting it again counts as a new selection.
    void ForgetSelectedPicture() { selectedPictureKey_.clear(); }
    // No category: both lists empty, no current picture.
    void ShowNoCategory();
    // The tab of `tsMon` active (0 Pictures, 1 Monitoring folders), and choosing one.
    int MonitorTab() const;
    void SetMonitorTab(int index);
    // `tsMon` shown or hidden, its width, and moved along the status bar to `x`.
    void ShowMonitorTabs(bool show);
    int MonitorTabsWidth() const;
    void MoveMonitorTabsTo(int x);
    // The strip above the page: the highlight while a list of the page has the focus.
    void MarkEntered(bool entered);
    // Whether `point` (in `window` coordinates) lies on the lists: a drop onto the pictures.
    bool Covers(const QWidget* window, QPoint point) const;
    // A command of the picture list whose keys work while it has the focus.
    void AddPictureListCommand(QAction* action);
    // A key of the folder list's own (while it has the focus).
    QShortcut* AddFolderListShortcut(const QKeySequence& key);

  Q_SIGNALS:
    // A picture was selected alone (an empty path for a record without description).
    void pictureSelected(const QString& path);
    // Focus entered the picture list or the folder list.
    void entered();
    // A double click with the left button in the picture list, on a row or below the rows.
    void pictureListDoubleClicked();
    // The picture list's menu is asked for at `globalPos`, on a row now selected (a row under
    // the mouse that was not among the selected ones becomes the only one).
    void pictureMenuWanted(const QPoint& globalPos);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildPage();
    void BuildMonitorTabs();
    void StepPicture(int step);
    void KeepARowSelected(QTreeView* view);
    void PictureMenu(bool byKeyboard, const QPoint& at);

    app::Session& session_;
    RefreshGate& gate_;
    const CategoryList& categories_;
    StatusPanels* statusBar_;
    QWidget* window_;

    QWidget* picturesPage_ = nullptr;  // "tsPictures": p_listactive over pan_right
    QFrame* p_listactive_ = nullptr;
    QWidget* pan_right_ = nullptr;
    QTreeView* lvList_ = nullptr;
    PictureListModel* pictureModel_ = nullptr;
    QTreeView* lvSpy_ = nullptr;
    FolderListModel* folderModel_ = nullptr;
    QTabBar* tsMon_ = nullptr;

    QString showingNote_;  // what the last showing put into the status bar
    int currentType_ = 0;
    qint64 shownCount_ = 0;
    qint64 shownSizeKB_ = 0;
    // The selected picture row: its folder id and picture id (PictureListModel::RowKey), never its
    // caption, which two files of one name in two folders share.
    QString selectedPictureKey_;
    QString pictureToSelect_;
    QString currentPicturePath_;
    QString selectedFolderCaption_;
    SortState pictureSort_;
};

}  // namespace vorkel::gui
