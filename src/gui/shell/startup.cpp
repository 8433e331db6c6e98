// The start-up sequence: data folder, the two stores, the settings, the first save, the
// run-at-log-on check, the category list, the status bar, the change timer and the tray icon.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "core/catalogue/records.h"
#include "core/desktop/data_folder.h"
#include "core/desktop/wallpaper_setter.h"
#include "core/ini/date_time_text.h"
#include "core/ini/ini_store.h"
#include "core/schedule/change_wallpaper.h"
#include "core/settings/keys.h"
#include "core/settings/settings_table.h"
#include "gui/shell/colour_box.h"
#include "gui/shell/main_window.h"

namespace vorkel::gui {
namespace {

// Opens a store on `path`; a missing file is an empty store, an unreadable one an error (so that
// a later save never replaces a file that could not be read).
IoResult OpenStore(std::unique_ptr<ini::IniStore>& store, const QString& path) {
    store = std::make_unique<ini::IniStore>();
    return store->LoadFile(path);
}

void SetColumnWidths(QTreeWidget* list, const int* widths, int count) {
    for (int i = 0; i < count; ++i) {
        list->setColumnWidth(i, widths[i]);
    }
}

}  // namespace

IoResult TForm_main::StartUp() {
    // Initial state.
    currentPicturePath.clear();
    currentCategory.clear();
    selectedPictureCaption.clear();
    pictureToSelect.clear();
    refreshGate = true;
    startupComplete = false;
    closingForGood = false;
    mainHidden = true;
    compactMode = false;
    justMini = false;
    leftMini = 0;
    topMini = 0;
    fullLeft = x();
    fullTop = y();
    pcMain->setCurrentIndex(0);
    sb_posauto->setChecked(true);
    arrangementCode = 1;
    ShowNormalLayout();

    // Data folder and stores.
    dataFolderPath =
        options_.dataFolderPath.isEmpty() ? desktop::DataFolderPath() : options_.dataFolderPath;
    desktop::CreateDataFolder(dataFolderPath);  // a failure shows at the first save
    if (IoResult r = OpenStore(catalogueIni, dataFolderPath + QStringLiteral("main.wpi")); !r) {
        return r;
    }
    if (IoResult r = OpenStore(settingsIni, dataFolderPath + QStringLiteral("parameters.wpi"));
        !r) {
        return r;
    }

    ReadSettings();
    scheduler = std::make_unique<schedule::ChangeScheduler>(
        *catalogueIni, *settingsIni, *options_.clock, *random_, SchedulerActions());
    scheduler->SetLastChangeTime(DateTimeFromOleDate(lastChangeTimeRead_));

    nextFolderId = catalogue::NextFolderId(*catalogueIni);
    settings::WriteNextFolderId(*settingsIni, nextFolderId);
    if (IoResult saved = settingsIni->UpdateFile(); !saved) {
        return saved;
    }

    CheckAutoRun();
    for (ColourBox* box : {cb_fon, tbcbFon}) {
        box->setSelectedColour(fillColor);
        box->setDefaultColour(fillColor);
    }

    FillCategoryList();
    LayOutStatusBar();
    SetMonitorTabs(currentType);

    desktop::RestoreWallpaperAtStartup(dataFolderPath);
    startupComplete = true;
    refreshGate = false;
    ttChange->start();
    if (options_.useTray) {
        SetUpTray();
    }
    return IoResult::Success();
}

void TForm_main::ReadSettings() {
    settings::ControlValues designed;
    designed.fillColor = fillColor;
    designed.posVertSplitter = PanLeftWidth();
    designed.posGorSplitter = PanShowHeight();
    designed.left = x();
    designed.top = y();
    designed.height = frameGeometry().height();
    designed.width = frameGeometry().width();
    for (int i = 0; i < 4; ++i) {
        designed.catWidths[static_cast<std::size_t>(i)] = lvCategory->columnWidth(i);
    }
    for (int i = 0; i < 9; ++i) {
        designed.listWidths[static_cast<std::size_t>(i)] = lvList->columnWidth(i);
    }
    designed.justMini = 0;

    const settings::StartupSettings read = settings::ReadStartupSettings(*settingsIni, designed);
    const settings::ControlValues& v = read.values;

    fillColor = v.fillColor;
    move(v.left, v.top);
    ApplyOuterSize(v.width, v.height);
    fullLeft = v.left;
    fullTop = v.top;
    SetPanLeftWidth(v.posVertSplitter);
    SetPanShowHeight(v.posGorSplitter);
    leftMini = v.leftMini;
    topMini = v.topMini;
    SetColumnWidths(lvCategory, v.catWidths.data(), 4);
    SetColumnWidths(lvList, v.listWidths.data(), 9);
    lvList->setColumnWidth(7, 0);
    lvList->setColumnWidth(8, 0);
    sizeItem = v.sizeItem;

    const settings::ArrangementState& arrangement = read.arrangement;
    if (QAbstractButton* code = arrangeGroup->button(arrangement.codeButton);
        code != nullptr && arrangement.codeButton > 0) {
        code->setChecked(true);
    }
    if (arrangement.autoDown) {
        sb_posauto->setChecked(true);
    }
    arrangementCode = arrangement.codeInForce;
    if (QAction* item = pmArrange->actions().value(arrangement.arrangeMenuIndex)) {
        tbArrange->setIcon(item->icon());
        tbArrange->setText(item->text());
        tbArrange->setToolTip(item->toolTip());
    }

    if (QAbstractButton* radio = interpolGroup->button(read.interpolationItem)) {
        radio->setChecked(true);
    }
    interpolationIndex = read.interpolationItem;
    cbChangeEvery->setCurrentIndex(read.changeEveryItem);
    cbChangeSeq->setCurrentIndex(read.changeSeqItem);
    cbChangeAsk->setCurrentIndex(read.changeAskItem);
    justMini = v.justMini != 0;
    lastChangeTimeRead_ = read.lastChangeTime;
}

void TForm_main::WriteInteger(const QString& key, int value) {
    settingsIni->WriteInteger(settings::kSection, key, value);
}

void TForm_main::SaveSettings() {
    if (IoResult saved = settingsIni->UpdateFile(); !saved) {
        // The store keeps the change; the next save writes it.
        QMessageBox::critical(this, QStringLiteral("Vorkel"), saved.error);
    }
}

}  // namespace vorkel::gui
