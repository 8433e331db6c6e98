// The catalogue panel: the left column, and the connections of the category list, the picture
// lists and the pane.
#include "gui/catalogue/catalogue_panel.h"

#include <QFrame>
#include <QSplitter>
#include <QVBoxLayout>

#include "gui/catalogue/category_list.h"
#include "gui/catalogue/focus_strip.h"
#include "gui/catalogue/picture_lists.h"
#include "gui/catalogue/picture_pane.h"
#include "gui/widgets/splitter_pane.h"

namespace vorkel::gui {

CataloguePanel::CataloguePanel(app::Session& session, RefreshGate& gate, StatusPanels* statusBar,
                               QWidget* window)
    : QObject(window) {
    pan_left_ = new QWidget(window);
    pan_left_->setObjectName(QStringLiteral("pan_left"));
    auto* leftColumn = new QVBoxLayout(pan_left_);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    p_catactive_ = FocusStrip(pan_left_, "p_catactive");
    leftColumn->addWidget(p_catactive_);

    sCatIm_ = new QSplitter(Qt::Vertical, pan_left_);
    sCatIm_->setObjectName(QStringLiteral("sCatIm"));
    sCatIm_->setOpaqueResize(false);
    sCatIm_->setChildrenCollapsible(false);
    leftColumn->addWidget(sCatIm_);
    categories_ = new CategoryList(session, gate, sCatIm_, window);
    pane_ = new PicturePane(session, gate, statusBar, sCatIm_);
    sCatIm_->setStretchFactor(0, 1);
    sCatIm_->setStretchFactor(1, 0);
    pictures_ = new PictureLists(session, gate, *categories_, statusBar, window);

    connect(categories_, &CategoryList::categorySelected, this,
            &CataloguePanel::ShowSelectedCategory);
    connect(categories_, &CategoryList::reselecting, pictures_,
            &PictureLists::ForgetSelectedPicture);
    connect(pictures_, &PictureLists::pictureSelected, this, &CataloguePanel::ShowSelectedPicture);
    connect(categories_, &CategoryList::entered, this, [this] { MarkEntered(false); });
    connect(pictures_, &PictureLists::entered, this, [this] { MarkEntered(true); });
    connect(sCatIm_, &QSplitter::splitterMoved, this, &CataloguePanel::paneSplitterMoved);
}

CataloguePanel::~CataloguePanel() = default;

QWidget* CataloguePanel::PicturesPage() const {
    return pictures_->Page();
}

void CataloguePanel::SetPaneHeight(int height) {
    SetSplitterPaneSize(sCatIm_, 1, height);
}

void CataloguePanel::PutDesignedWidths(app::ControlValues& values) const {
    categories_->PutDesignedWidths(values);
    pictures_->PutDesignedWidths(values);
}

void CataloguePanel::ApplyColumnWidths(const app::ControlValues& values) {
    categories_->ApplyColumnWidths(values);
    pictures_->ApplyColumnWidths(values);
}

void CataloguePanel::StoreColumnWidths(app::Session& session) const {
    categories_->StoreColumnWidths(session);
    pictures_->StoreColumnWidths(session);
}

void CataloguePanel::ShowSelectedCategory() {
    pictures_->ForgetSelectedPicture();
    pane_->ClearPane();  // the small preview pane goes blank
    pictures_->ShowCategory();
    // Showing may have rescanned, but never reorders the category rows.
    const QString& name = categories_->CurrentCategory();
    categories_->UpdateCategoryItem(categories_->FindCategoryRow(name), pictures_->CurrentType(),
                                    pictures_->ShownCount(), pictures_->ShownSizeKB());
    Q_EMIT categoryShown(name, pictures_->CurrentType());
    pictures_->SetMonitorTabs(pictures_->CurrentType());
}

void CataloguePanel::ShowSelectedPicture(const QString& path) {
    Q_EMIT currentPictureChanging(path);
    pane_->DrawPane(path, true);
    Q_EMIT currentPictureChanged(path);
}

void CataloguePanel::MarkEntered(bool pictureSide) {
    SetStripColour(p_catactive_, pictureSide ? QPalette::Button : QPalette::Highlight);
    pictures_->MarkEntered(pictureSide);
    categories_->SetFocusFlag(pictureSide);
}

void CataloguePanel::ShowNoCategory() {
    categories_->ForgetCurrentCategory();
    pictures_->ShowNoCategory();
    pane_->ClearPane();
}

}  // namespace vorkel::gui
