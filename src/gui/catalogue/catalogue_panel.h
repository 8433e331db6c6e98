#pragma once

#include <QObject>
#include <QString>

#include "core/app/app_settings.h"

class QFrame;
class QSplitter;
class QWidget;

namespace vorkel::app {
class Session;
}  // namespace vorkel::app

namespace vorkel::gui {

class CategoryList;
class PictureLists;
class PicturePane;
class RefreshGate;
class StatusPanels;

// The catalogue panel: builds the left column `pan_left` (the strip `p_catactive` over the
// splitter `sCatIm` of the category list and the small preview pane), the page "Pictures/Folders"
// with `tsMon`, and connects the three parts: a category selected is shown in the lists, a
// picture selected alone is drawn into the pane, the strips follow the list entered.
class CataloguePanel : public QObject {
    Q_OBJECT

  public:
    // Builds the widgets as children of `window`; `statusBar` carries `tsMon`, the progress bars
    // of a rescan and the messages of the lists and the pane.
    CataloguePanel(app::Session& session, RefreshGate& gate, StatusPanels* statusBar,
                   QWidget* window);
    ~CataloguePanel() override;

    CategoryList& categories() { return *categories_; }
    const CategoryList& categories() const { return *categories_; }
    PictureLists& pictures() { return *pictures_; }
    const PictureLists& pictures() const { return *pictures_; }
    PicturePane& pane() { return *pane_; }
    const PicturePane& pane() const { return *pane_; }

    // The left column and the page "Pictures/Folders", for the window to place.
    QWidget* LeftColumn() const { return pan_left_; }
    QWidget* PicturesPage() const;

    // The pane's height as the splitter `sCatIm` gives it; kept while the column is not laid
    // out yet.
    void SetPaneHeight(int height);

    // --- settings -----------------------------------------------------------------------------
    // The designed column widths into `values`, and the stored ones into the lists.
    void PutDesignedWidths(app::ControlValues& values) const;
    void ApplyColumnWidths(const app::ControlValues& values);
    // The closing step: every column width into the settings.
    void StoreColumnWidths(app::Session& session) const;

    // --- operations ---------------------------------------------------------------------------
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
    // The splitter between the category list and the pane was moved by the user.
    void paneSplitterMoved();

  private:
    // The category list's current category is shown: the lists filled, the pane blank, the
    // category's row brought up to date and the tabs set for its type.
    void ShowSelectedCategory();
    void ShowSelectedPicture(const QString& path);
    // Focus entered the category list (false) or a list of the page (true).
    void MarkEntered(bool pictureSide);

    QWidget* pan_left_ = nullptr;
    QFrame* p_catactive_ = nullptr;
    QSplitter* sCatIm_ = nullptr;
    CategoryList* categories_ = nullptr;
    PicturePane* pane_ = nullptr;
    PictureLists* pictures_ = nullptr;
};

}  // namespace vorkel::gui
