#pragma once

#include <QLocale>
#include <QPoint>
#include <QSize>

#include <optional>

#include "core/common/io_result.h"
#include "core/compose/picture_options.h"
#include "core/ini/ini_store.h"
#include "core/schedule/candidate_choice.h"
#include "core/schedule/change_due.h"
#include "core/settings/picture_options.h"
#include "core/settings/settings_table.h"

namespace vorkel::app {

// The typed values of the settings as the window knows them: the window includes core/app only.
using compose::Arrangement;
using compose::Filter;
using compose::PictureOptions;
using compose::Turn;
using schedule::ChangePeriod;
using schedule::ChangeSequence;
using settings::ControlValues;
using settings::MonitorPictures;
using settings::StartupSettings;
using settings::TurnStep;
using settings::TurnStepOfTag;
// The item lists of the change boxes.
using settings::ChangeAskItems;
using settings::ChangeEveryItems;
using settings::ChangeSeqItems;
using settings::MonitorPicturesItems;

// The period and the sequence of a box item (the boxes list them in the enums' order); none for
// an item outside the list: the one range rule, also applied when the file is read.
std::optional<ChangePeriod> PeriodOfItem(int item);
std::optional<ChangeSequence> SequenceOfItem(int item);
// The box item of a period or sequence; -1 for none.
int ItemOf(std::optional<ChangePeriod> period);
int ItemOf(std::optional<ChangeSequence> sequence);

// The settings file as typed values: the one home of each setting. Reads and writes both go
// through the one start-up table of core/settings, so a key and its encoding are spelt in one
// place, and the range rules are applied once, when the file is read. Every write goes into the
// store at once; Save() writes the file.
class AppSettings {
  public:
    explicit AppSettings(ini::IniStore& store) : store_(store) {}

    // The read-or-initialise rule over the whole table, with the window's designed values for the
    // keys that are missing (they are written into the store). The values read are kept.
    StartupSettings ReadAtStartUp(const ControlValues& designed,
                                  const QLocale& locale = QLocale::system());

    // The window's layout as read and written ("Left", splitters, column widths...).
    const ControlValues& Values() const { return values_; }

    // --- the picture options in force ---------------------------------------------------------
    // The options the file holds, with the turn in force (turns are never stored).
    const PictureOptions& Options() const { return options_; }
    // "interpolation".
    void SetFilter(Filter filter);
    // An arrangement button: "Auto" writes "autoarrange" = 1; a code writes "arrangement" = code
    // and "autoarrange" = 0.
    void ChooseArrangementButton(Arrangement code);
    // A pmArrange item: as the button, except that "Auto" keeps the code in memory.
    void ChooseArrangementItem(Arrangement code);
    // Nothing is written.
    void ApplyTurnStep(TurnStep step);
    // "CameraOrientation".
    void SetCameraOrientation(bool on);
    // "fillcolor", in the stored encoding (settings/colour.h).
    qint32 FillColour() const { return values_.fillColor; }
    void SetFillColour(qint32 colour);

    // --- the change settings ------------------------------------------------------------------
    // "ChangeEvery" and "ChangeSeq": none when the stored item lies outside its list (the box
    // then shows no item).
    std::optional<ChangePeriod> Period() const { return period_; }
    void SetPeriod(std::optional<ChangePeriod> period);
    std::optional<ChangeSequence> Sequence() const { return sequence_; }
    void SetSequence(std::optional<ChangeSequence> sequence);
    // "ChangeAsk": any item but 0 asks.
    bool AskBeforeChange() const { return changeAsk_ != 0; }
    // "Paused": scheduled changes stop.
    bool Paused() const { return values_.paused != 0; }
    void SetPaused(bool on);
    void SetChangeAsk(int askIndex);
    // "ChangeCommand": the command line run after each change; empty: none. A text the file
    // cannot hold (a line break) is refused with the reason and changes nothing.
    QString ChangeCommand() const;
    [[nodiscard]] IoResult SetChangeCommand(const QString& command);
    // "MonitorPictures": written as the item of the monitor box.
    MonitorPictures Monitors() const { return monitorPictures_; }
    void SetMonitorPictures(MonitorPictures pictures);

    // --- the window's layout ------------------------------------------------------------------
    // "Left", "Top", "Width" and "Height": the full window's outer corner and size.
    void SetWindowGeometry(QPoint corner, QSize outerSize);
    // "LeftMini" and "TopMini": the compact window's corner.
    void SetCompactCorner(QPoint corner);
    // "pos_vert_splitter" (the left pane's width) and "pos_gor_splitter" (the small preview
    // pane's height).
    void SetCatalogueSplitter(int width);
    void SetPaneSplitter(int height);
    // "JustMini".
    void SetJustMini(bool on);
    // "cat_width<column>" and "list_width<column>"; columns outside the table are ignored.
    void SetCategoryColumnWidth(int column, int width);
    void SetPictureColumnWidth(int column, int width);

    // Writes the settings file (atomically); on failure the store keeps the values and the next
    // save writes them.
    [[nodiscard]] IoResult Save() const;

  private:
    // Sets one value and writes it under its key with its encoding.
    void Set(int ControlValues::*field, int value);
    void Write(int* value, int newValue);

    ini::IniStore& store_;
    ControlValues values_;
    PictureOptions options_;
    std::optional<ChangePeriod> period_ = ChangePeriod::Day;
    std::optional<ChangeSequence> sequence_ = ChangeSequence::Random;
    int changeAsk_ = 0;
    MonitorPictures monitorPictures_ = MonitorPictures::kSame;
};

}  // namespace vorkel::app
