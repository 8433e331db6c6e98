#include "core/app/app_settings.h"

#include "core/settings/keys.h"

namespace vorkel::app {

settings::StartupSettings AppSettings::ReadAtStartUp(const settings::ControlValues& designed,
                                                     const QLocale& locale) {
    settings::StartupSettings read = settings::ReadStartupSettings(store_, designed, locale);
    values_ = read.values;
    return read;
}

void AppSettings::Set(int settings::ControlValues::*field, int value) {
    Write(&(values_.*field), value);
}

void AppSettings::SetCategoryColumnWidth(int column, int width) {
    if (column >= 0 && column < static_cast<int>(values_.catWidths.size())) {
        Write(&values_.catWidths[static_cast<std::size_t>(column)], width);
    }
}

void AppSettings::SetPictureColumnWidth(int column, int width) {
    if (column >= 0 && column < static_cast<int>(values_.listWidths.size())) {
        Write(&values_.listWidths[static_cast<std::size_t>(column)], width);
    }
}

void AppSettings::Write(int* value, int newValue) {
    for (const settings::StartupRow& row : settings::StartupTable(values_)) {
        if (row.value != value) {
            continue;
        }
        *value = newValue;
        // The keys are fixed names, so the store cannot refuse them.
        if (row.encoding == settings::Encoding::kBoolean) {
            (void)store_.WriteBool(settings::kSection, row.key, newValue != 0);
        } else {
            (void)store_.WriteInteger(settings::kSection, row.key, newValue);
        }
        return;
    }
}

IoResult AppSettings::Save() const {
    return store_.UpdateFile();
}

}  // namespace vorkel::app
