#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTreeView>
#include <functional>
#include <memory>

#include "core/app/session.h"
#include "core/ini/ini_store.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_list.h"
#include "gui/catalogue/category_list_model.h"
#include "gui/catalogue/picture_list_model.h"
#include "gui/catalogue/picture_lists.h"
#include "gui/catalogue/picture_pane.h"
#include "gui/editing/catalogue_actions.h"
#include "gui/shell/main_window.h"
#include "gui/shell/tray.h"
#include "gui/wallpaper/change_controller.h"
#include "gui/wallpaper/picture_options_panel.h"

namespace vorkel::gui::test {

// Answers the next message box with `button` once it is open, after running `meanwhile`; its
// text lands in `text`.
void AnswerNextBox(QMessageBox::StandardButton button, QString* text,
                   std::function<void()> meanwhile = {});

// A main window started on a data folder of its own (and an autostart folder of its own), without
// a tray. Files can be written into the data folder before Start().
class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest();
    ~MainWindowTest() override;

    QString DataFolder() const { return home_.path() + QStringLiteral("/data/"); }
    void WriteDataFile(const QString& name, const QByteArray& content) const;
    // Creates and starts the window; expects start-up to succeed. With `setWallpaper`, wallpapers
    // go there instead of to the desktop.
    TForm_main& Start(std::function<IoResult(const imaging::Bitmap32&)> setWallpaper = {});
    // The settings file as it is on disk now.
    ini::IniStore SettingsOnDisk() const;
    QString SettingOnDisk(const QString& key) const;
    // The text of a cell of a list view, and whether a row of it is selected.
    static QString Cell(const QAbstractItemView* list, int row, int column);
    static bool IsRowSelected(const QAbstractItemView* list, int row);
    // Waits until the pane shows what it was last asked for (it is composed beside the window's
    // thread); false when it did not within 10 s.
    static bool WaitForPane(const CataloguePanel& panel);
    // The window's widget of that class and object name, found as a user's tools find it (the
    // panels keep their widgets to themselves); a failure when there is none.
    template <typename T = QWidget>
    T* Named(const char* name) const {
        T* found = window_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTreeView* CategoryView() const { return Named<QTreeView>("lvCategory"); }
    QTreeView* PictureView() const { return Named<QTreeView>("lvList"); }
    QTreeView* FolderView() const { return Named<QTreeView>("lvSpy"); }
    // The models behind the lists.
    CategoryListModel& CategoryModel() const;
    PictureListModel& PictureModel() const;

    QTemporaryDir home_;
    std::unique_ptr<TForm_main> window_;

  private:
    QByteArray oldConfigHome_;
};

}  // namespace vorkel::gui::test
