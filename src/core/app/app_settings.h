#pragma once

#include <QLocale>

#include "core/common/io_result.h"
#include "core/ini/ini_store.h"
#include "core/settings/settings_table.h"

namespace vorkel::app {

// The settings file as typed values. Reads and writes both go through the one start-up table of
// core/settings, so a key and its encoding are spelt in one place. Every write goes into the
// store at once; Save() writes the file.
class AppSettings {
  public:
    explicit AppSettings(ini::IniStore& store) : store_(store) {}

    // The read-or-initialise rule over the whole table, with the window's designed values for the
    // keys that are missing (they are written into the store). The values read are kept.
    settings::StartupSettings ReadAtStartUp(const settings::ControlValues& designed,
                                            const QLocale& locale = QLocale::system());

    const settings::ControlValues& Values() const { return values_; }

    // Sets one value and writes it under its key with its encoding, for example
    // Set(&settings::ControlValues::left, 300).
    void Set(int settings::ControlValues::*field, int value);
    // "cat_width<column>" and "list_width<column>"; columns outside the table are ignored.
    void SetCategoryColumnWidth(int column, int width);
    void SetPictureColumnWidth(int column, int width);

    // Writes the settings file (atomically); on failure the store keeps the values and the next
    // save writes them.
    [[nodiscard]] IoResult Save() const;

  private:
    void Write(int* value, int newValue);

    ini::IniStore& store_;
    settings::ControlValues values_;
};

}  // namespace vorkel::app
