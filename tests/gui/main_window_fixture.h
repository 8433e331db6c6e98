#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/app/session.h"
#include "core/ini/ini_store.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/editing/catalogue_actions.h"
#include "gui/shell/main_window.h"
#include "gui/shell/tray.h"
#include "gui/wallpaper/change_controller.h"
#include "gui/wallpaper/picture_options_panel.h"

namespace vorkel::gui::test {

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

    QTemporaryDir home_;
    std::unique_ptr<TForm_main> window_;

  private:
    QByteArray oldConfigHome_;
};

}  // namespace vorkel::gui::test
