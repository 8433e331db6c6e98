#include "core/app/app_settings.h"

#include "core/settings/keys.h"

namespace vorkel::app {

std::optional<ChangePeriod> PeriodOfItem(int item) {
    return item >= 0 && item < ChangeEveryItems().size()
               ? std::optional<ChangePeriod>(static_cast<ChangePeriod>(item))
               : std::nullopt;
}

std::optional<ChangeSequence> SequenceOfItem(int item) {
    return item >= 0 && item < ChangeSeqItems().size()
               ? std::optional<ChangeSequence>(static_cast<ChangeSequence>(item))
               : std::nullopt;
}

int ItemOf(std::optional<ChangePeriod> period) {
    return period ? static_cast<int>(*period) : -1;
}

int ItemOf(std::optional<ChangeSequence> sequence) {
    return sequence ? static_cast<int>(*sequence) : -1;
}

StartupSettings AppSettings::ReadAtStartUp(const ControlValues& designed, const QLocale& locale) {
    StartupSettings read = settings::ReadStartupSettings(store_, designed, locale);
    values_ = read.values;
    options_ = read.options;
    period_ = PeriodOfItem(read.changeEveryItem);
    sequence_ = SequenceOfItem(read.changeSeqItem);
    changeAsk_ = read.changeAskItem;
    monitorPictures_ = read.monitorPictures;
    return read;
}

void AppSettings::SetFilter(Filter filter) {
    options_.filter = filter;
    Set(&ControlValues::interpolation, static_cast<int>(filter));
}

void AppSettings::ChooseArrangementButton(Arrangement code) {
    settings::ChooseArrangementButton(options_, code);
    if (code != Arrangement::Auto) {
        Set(&ControlValues::arrangement, static_cast<int>(code));
    }
    Set(&ControlValues::autoArrange, options_.autoArrangement ? 1 : 0);
}

void AppSettings::ChooseArrangementItem(Arrangement code) {
    if (code != Arrangement::Auto) {
        ChooseArrangementButton(code);
        return;
    }
    settings::ChooseArrangementItem(options_, code);
    Set(&ControlValues::autoArrange, 1);
}

void AppSettings::ApplyTurnStep(TurnStep step) {
    settings::ApplyTurnStep(options_, step);
}

void AppSettings::SetCameraOrientation(bool on) {
    options_.cameraOrientation = on;
    Set(&ControlValues::cameraOrientation, on ? 1 : 0);
}

void AppSettings::SetFillColour(qint32 colour) {
    Set(&ControlValues::fillColor, colour);
}

void AppSettings::SetPeriod(std::optional<ChangePeriod> period) {
    period_ = period;
    Set(&ControlValues::changeEvery, ItemOf(period));
}

void AppSettings::SetSequence(std::optional<ChangeSequence> sequence) {
    sequence_ = sequence;
    Set(&ControlValues::changeSeq, ItemOf(sequence));
}

void AppSettings::SetChangeAsk(int askIndex) {
    changeAsk_ = askIndex;
    Set(&ControlValues::changeAsk, askIndex);
}

void AppSettings::SetPaused(bool on) {
    Set(&ControlValues::paused, on ? 1 : 0);
}

QString AppSettings::ChangeCommand() const {
    return store_.ReadString(settings::kSection, settings::kChangeCommand, {});
}

IoResult AppSettings::SetChangeCommand(const QString& command) {
    return store_.WriteString(settings::kSection, settings::kChangeCommand, command);
}

void AppSettings::SetMonitorPictures(MonitorPictures pictures) {
    monitorPictures_ = pictures;
    Set(&ControlValues::monitorPictures, static_cast<int>(pictures));
}

void AppSettings::SetWindowGeometry(QPoint corner, QSize outerSize) {
    Set(&ControlValues::left, corner.x());
    Set(&ControlValues::top, corner.y());
    Set(&ControlValues::height, outerSize.height());
    Set(&ControlValues::width, outerSize.width());
}

void AppSettings::SetCompactCorner(QPoint corner) {
    Set(&ControlValues::leftMini, corner.x());
    Set(&ControlValues::topMini, corner.y());
}

void AppSettings::SetCatalogueSplitter(int width) {
    Set(&ControlValues::posVertSplitter, width);
}

void AppSettings::SetPaneSplitter(int height) {
    Set(&ControlValues::posGorSplitter, height);
}

void AppSettings::SetJustMini(bool on) {
    Set(&ControlValues::justMini, on ? 1 : 0);
}

void AppSettings::Set(int ControlValues::*field, int value) {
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
