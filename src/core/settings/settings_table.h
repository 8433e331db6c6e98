#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "core/compose/picture_options.h"
#include "core/ini/ini_store.h"
#include "core/settings/arrangement.h"

namespace vorkel::settings {

// The values of the controls and members that the start-up settings apply to. Its defaults are
// the window's design; the window puts in what its controls hold before the settings are read
// (the outer window size depends on the frame, so the design gives the client size here).
struct ControlValues {
    int fillColor = 0;
    int posVertSplitter = 193;  // width of pan_left
    int posGorSplitter = 115;   // height of pan_show
    int left = 220;
    int top = 131;
    int height = 603;
    int width = 733;
    int leftMini = 0;
    int topMini = 0;
    std::array<int, 4> catWidths{80, 50, 60, 50};
    std::array<int, 9> listWidths{150, 50, 50, 50, 50, 150, 250, 0, 0};
    int sizeItem = 92;
    int arrangement = 1;
    int autoArrange = 1;  // Boolean: 0 or 1
    int interpolation = 1;
    int changeEvery = 0;
    int changeSeq = 0;
    int changeAsk = 0;
    int justMini = 0;  // Boolean: 0 or 1
    // "Turn by camera orientation" in the picture options. Boolean: 0 or 1.
    int cameraOrientation = 1;
    int monitorPictures = 0;  // item of MonitorPicturesItems()
    int paused = 0;           // Boolean: 0 or 1
};

// The items of the monitor setting, by item index (the settings key "MonitorPictures").
enum class MonitorPictures : int { kSame = 0, kDifferent = 1 };

enum class Encoding { kColour, kInteger, kBoolean };

// One line of the start-up list: the key, how its value is stored, the value used when the
// stored text does not convert, and the control value it reads into or is initialised from.
struct StartupRow {
    QString key;
    Encoding encoding;
    int readDefault;
    int* value;
};

// The start-up list in reading order, bound to the fields of `values`.
std::vector<StartupRow> StartupTable(ControlValues& values);

// The read-or-initialise rule: a key that exists (even with an empty value) is read into the
// row's value with the row's read default; a missing key is written with the row's value.
void ReadOrInitialise(ini::IniStore& settings, const StartupRow& row);

// Everything the start-up sequence takes from the settings file, the range rules applied (each
// once, here).
struct StartupSettings {
    ControlValues values;  // as read or initialised; "list_width" 7 and 8 forced to 0
    ArrangementState arrangement;
    // The filter chosen ("interpolation", StoredFilter): nothing when none is.
    std::optional<compose::Filter> filter = compose::Filter::Linear;
    // The picture options the file holds: the arrangement as the buttons resolved it, the filter
    // chosen (none: Linear), no turn, "CameraOrientation".
    compose::PictureOptions options;
    // "MonitorPictures": an item outside the list is the same picture on every monitor.
    MonitorPictures monitorPictures = MonitorPictures::kSame;
    int changeEveryItem = 0;      // item of cbChangeEvery, -1 outside its list
    int changeSeqItem = 0;        // item of cbChangeSeq, -1 outside its list
    int changeAskItem = 0;        // item of cbChangeAsk, -1 outside its list
    int monitorPicturesItem = 0;  // item of cbMonitorPictures, -1 outside its list
    double lastChangeTime = 0;    // "LastChangeTimeF" as an OLE date; read only
};

// Applies the read-or-initialise rule to the start-up list in order, then reads
// "LastChangeTimeF". Missing keys are written into the store; the caller writes
// "directory_idfree" (WriteNextFolderId) and saves.
StartupSettings ReadStartupSettings(ini::IniStore& settings, ControlValues designed,
                                    const QLocale& locale = QLocale::system());

// --- the values kept besides the start-up list: each key is read and written here only -------

// "directory_idfree": the next folder id.
IoResult WriteNextFolderId(ini::IniStore& settings, int nextFolderId);

// "LastFileName" and "LastFilePosition": the picture set last and where it stood among the
// candidates (-1 when the position is missing or unreadable).
struct StoredPicture {
    QString path;
    int position = -1;
};
// Nothing when no picture was stored.
std::optional<StoredPicture> ReadLastPicture(const ini::IniStore& settings);
IoResult WriteLastPicture(ini::IniStore& settings, const StoredPicture& picture);
// Only "LastFileName" (the first candidate at a first change).
IoResult WriteLastPicturePath(ini::IniStore& settings, const QString& path);

// "LastChangeTimeF" as an OLE date; missing or unreadable is 0.
double ReadLastChangeTime(const ini::IniStore& settings, const QLocale& locale);
// The change time as "LastChangeTime" (an OLE date number) and "LastChangeTimeF" (date-time
// text).
IoResult WriteLastChangeTime(ini::IniStore& settings, double oleDate, const QLocale& locale);

// The item lists of the change boxes, in index order.
QStringList ChangeEveryItems();
QStringList ChangeSeqItems();
QStringList ChangeAskItems();
QStringList MonitorPicturesItems();

}  // namespace vorkel::settings
