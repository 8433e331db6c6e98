#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include "gui/catalogue/list_sorting.h"

class QFrame;
class QLabel;
class QSplitter;
class QTabBar;
class QTreeView;
class QWidget;

namespace vorkel::settings {
struct ControlValues;
}
namespace vorkel::app {
class Session;
struct Composition;
using settings::ControlValues;
}  // namespace vorkel::app
namespace vorkel::catalogue {
struct CategoryView;
}

namespace vorkel::gui {

class CategoryListModel;
class FolderListModel;
class PictureListModel;
class RefreshGate;
class StatusPanels;

// The catalogue panel: the category list with the small preview pane under it (the left column
// `pan_left`), the picture and folder lists (the page "Pictures/Folders") and the tab set `tsMon`
// on the status bar. It owns these widgets, the current category and picture, and their handlers;
// the catalogue itself is the session's.
class CataloguePanel : public QObject {
    Q_OBJECT

  public:
    // Builds the widgets as children of `window`; `statusBar` carries `tsMon` and the progress
    // bars of a rescan.
    CataloguePanel(app::Session& session, RefreshGate& gate, StatusPanels* statusBar,
                   QWidget* window);
    ~CataloguePanel() override;

    // --- widgets (object names are the control names) -------------------------------------
    QWidget* pan_left = nullptr;  // the left column: p_catactive over sCatIm
    QFrame* p_catactive = nullptr;
    QSplitter* sCatIm = nullptr;
    QTreeView* lvCategory = nullptr;
    CategoryListModel* categoryModel = nullptr;
    QFrame* pan_show = nullptr;
    QLabel* Image321 = nullptr;
    QWidget* picturesPage = nullptr;  // "tsPictures": p_listactive over pan_right
    QFrame* p_listactive = nullptr;
    QWidget* pan_right = nullptr;
    QTreeView* lvList = nullptr;
    PictureListModel* pictureModel = nullptr;
    QTreeView* lvSpy = nullptr;
    FolderListModel* folderModel = nullptr;
    QTabBar* tsMon = nullptr;

    // --- state --------------------------------------------------------------------------------
    const QString& CurrentCategory() const { return currentCategory_; }
    int CurrentType() const { return currentType_; }
    qint64 ShownCount() const { return shownCount_; }
    qint64 ShownSizeKB() const { return shownSizeKB_; }
    // The category whose "Type" cell is under the mouse pointer; empty when none is.
    const QString& TypeCellCategory() const { return typeCellCategory_; }
    // The picture list was entered after the category list: the selected row's Type cell then
    // takes the button-face colour instead of the highlight.
    bool ListHasFocus() const { return listHasFocus_; }
    // The full path of the picture last selected alone; empty before the first.
    const QString& CurrentPicturePath() const { return currentPicturePath_; }
    // A picture (a full path) to select after the next showing of the category, as after a drop.
    void SetPictureToSelect(const QString& path) { pictureToSelect_ = path; }

    // --- settings -----------------------------------------------------------------------------
    // The designed column widths into `values`, and the stored ones into the lists.
    void PutDesignedWidths(app::ControlValues& values) const;
    void ApplyColumnWidths(const app::ControlValues& values);
    // The closing step: every column width into the settings.
    void StoreColumnWidths(app::Session& session) const;

    // --- handlers and operations ------------------------------------------------------------
    // The category list from the catalogue's category sections; the first row becomes current.
    void FillCategoryList();
    // Shows the current category: rescans what needs it and fills the picture list.
    void ShowCategory();
    // Names in the status bar the monitored folders of the showing that cannot be listed (their
    // records are kept) and the files their scans left out, with why; a showing without either
    // clears an earlier note of them.
    void ShowShowingNotes(const catalogue::CategoryView& view);
    // The monitored folders of the current category, with paths shortened to fit the column.
    void FillFolderList();
    void tsMonChange(int index);
    // The tabs "Pictures" (and "Monitoring folders" for `type` 1) with the right one active.
    void SetMonitorTabs(int type);
    // Places `tsMon` on the status bar after the first panel.
    void PlaceMonitorTabs();
    void lvCategorySelectItem(int row, bool selected);
    // A picture selected alone becomes the current picture and is drawn into the pane.
    void lvListSelectionChanged();
    // Renaming in place: the unique-name rule; a refused name puts the old one back and says why.
    void lvCategoryEdited(const QString& oldName, const QString& wanted);
    // Header clicks: the column's rule, the direction kept for a new column, reversed for the
    // same one.
    void lvCategoryColumnClick(int column);
    void lvListColumnClick(int column);
    // Stepping with wrap through the pictures and the categories.
    void tbPicForwardClick();
    void tbPicBackClick();
    void tbCatDownClick();
    void tbCatUpClick();
    // The keep-a-row-selected rule after a mouse press in one of the three lists.
    void KeepARowSelected(QWidget* list);
    // The folder paths shortened to the folder list's present width.
    void FitFolderPaths();
    // The pane: the current picture fitted on the fill colour (Nearest for a new selection, the
    // chosen filter for a resize); the failure picture for an empty or unreadable path. Composed
    // beside the window's thread: the pane shows it once done (PaneBusy until then).
    void DrawPane(bool nearest);
    // The pane blank; a composition still running for it is dropped.
    void ClearPane();
    bool PaneBusy() const { return paneBusy_; }
    // The pane changed size: while the gate is open and the pane shows a picture drawn at another
    // size, it is drawn anew at its size with the chosen filter.
    void pan_showResize();
    void lvCategorySelectionChanged();
    // Tracks the category whose "Type" cell lies under `at` (viewport coordinates): from the
    // right edge of the name column to that edge plus the Type column's width, both included.
    void lvCategoryMouseMove(const QPoint& at);
    // A mouse press in the category list: a left press on a Type cell asks for the type switch.
    void lvCategoryMouseDown(Qt::MouseButton button, const QPoint& at);
    // The context menu asked for in the category list: by the mouse on the row under `at`
    // (viewport coordinates; none on empty space), by the keyboard on the current row.
    void lvCategoryContextMenu(bool byKeyboard, const QPoint& at);
    // Focus entering the category list, or the picture (or folder) list: the strips' colours
    // and `ListHasFocus`.
    void lvCategoryEnter();
    void lvListEnter();
    // The row of a category name (letter case ignored), or -1.
    int FindCategoryRow(const QString& name) const;
    // Type, Amount and Size of the category list's `row` from the category shown last.
    void UpdateCategoryItem(int row);

    // --- for the commands (editing, applying); these stay as the lists change inside ------
    // Selects row `row` of the picture list alone, as a click on it does (tests, benchmarks).
    void SelectPictureRow(int row);
    // The picture ids ("id") of the selected rows of the picture list, top to bottom.
    QStringList SelectedPictureIds() const;
    // The folder ids of the selected rows of the folder list, top to bottom.
    QStringList SelectedFolderIds() const;
    // The full paths of the selected folder rows, top to bottom.
    QStringList SelectedFolderPaths() const;
    // A row for a category just made (its figures come when it is shown).
    void AddCategoryRow(const QString& name);
    // Removes the row of a category (letter case counts, as in currentCategory).
    void RemoveCategoryRow(const QString& name);
    // Selects the row of `name`, which shows the category when the gate is open.
    void SelectCategory(const QString& name);
    void ScrollToCategory(const QString& name);
    // The forced re-selection: the current category is shown anew (after an edit changed it).
    void ReselectCategory();
    // The category names in the list's present order, top to bottom.
    QStringList CategoryRows() const;
    // The folder ids ("dir") of the selected rows of the picture list, top to bottom, each once.
    QStringList SelectedPictureFolderIds() const;
    // Selects exactly the rows of the folder list whose folder id is in `folderIds`.
    void SelectFolderRows(const QStringList& folderIds);
    // Opens the in-place editor on the name of the category `name`.
    void EditCategoryName(const QString& name);
    // No category is current: the lists are emptied and the pane goes blank.
    void ShowNoCategory();

  Q_SIGNALS:
    // A category was shown anew; `type` 0 Listed, 1 Monitoring.
    void categoryShown(const QString& name, int type);
    // A picture was selected alone and is about to be drawn into the pane: work for it may
    // start beside the pane's (currentPictureChanged follows once the pane is drawn).
    void currentPictureChanging(const QString& path);
    // The current picture path changed (a picture was selected alone).
    void currentPictureChanged(const QString& path);
    // A left press on the "Type" cell of `category`: its type is to be switched.
    void typeSwitchWanted(const QString& category);
    // A right press on the row of `category` (or the menu key on the current row): the type
    // menu is to pop up at `globalPos`.
    void typeMenuWanted(const QString& category, const QPoint& globalPos);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The pane's composition is done: shown, and why a picture is not shown is said.
    void ShowPaneComposition();
    void BuildLeftColumn(QWidget* window);
    void BuildPicturesPage();
    void StepPicture(int step);
    void StepCategory(int step);
    void SortCategories();
    void SetFocusFlag(bool listHasFocus);

    app::Session& session_;
    RefreshGate& gate_;
    StatusPanels* statusBar_;
    QString paneMessage_;        // what the pane last put into the status bar
    QString showingNote_;        // and what the last showing put there
    qint32 paneFillColour_ = 0;  // the fill colour the pane was last drawn on
    bool paneNearest_ = true;    // whether it was last drawn with Nearest
    // The pane's composition running beside the window's thread, and what it was asked for.
    QFutureWatcher<app::Composition>* paneWork_ = nullptr;
    bool paneBusy_ = false;
    QString panePicture_;
    qreal paneRatio_ = 1.0;
    QSize paneDrawnSize_;  // the pane's size when it was last drawn
    QWidget* window_;

    QString currentCategory_;
    int currentType_ = 0;
    qint64 shownCount_ = 0;
    qint64 shownSizeKB_ = 0;
    // The selected picture row: its folder id and picture id (PictureListModel::RowKey), never its
    // caption, which two files of one name in two folders share.
    QString selectedPictureKey_;
    QString pictureToSelect_;
    QString currentPicturePath_;
    QString selectedFolderCaption_;
    QString typeCellCategory_;
    bool listHasFocus_ = false;
    SortState categorySort_;
    SortState pictureSort_;
};

}  // namespace vorkel::gui
