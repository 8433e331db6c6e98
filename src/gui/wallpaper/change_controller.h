#pragma once

#include <QObject>
#include <QString>

#include "core/app/app_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTimer;
class QWidget;

namespace vorkel::app {
class Session;
}

namespace vorkel::gui {

class RefreshGate;

// The change controller: the change timer `ttChange`, "Switch NOW!" and the page "Common
// Options" (run at start-up, change period, sequence, asking). Each tick asks the session whether
// a change is due; the session chooses, composes and sets.
class ChangeController : public QObject {
    Q_OBJECT

  public:
    ChangeController(app::Session& session, RefreshGate& gate, QWidget* window);
    ~ChangeController() override;

    QWidget* page = nullptr;  // "tsCommonOptions"
    QCheckBox* cbStartup = nullptr;
    QComboBox* cbChangeEvery = nullptr;
    QComboBox* cbChangeSeq = nullptr;
    QComboBox* cbChangeAsk = nullptr;
    // "Same picture on every monitor" or "A different picture on each monitor".
    QComboBox* cbMonitorPictures = nullptr;
    // "Run after each change:": a program and its arguments (%f picture, %w wallpaper file,
    // %m monitor), stored when editing ends.
    QLineEdit* edChangeCommand = nullptr;
    QTimer* ttChange = nullptr;  // every 5,000 ms from the end of start-up

    // The boxes as the settings read at start-up say.
    void ApplyStartupSettings(const app::StartupSettings& read);

    void ttChangeTimer();
    // "Switch NOW!": a change at once; a failure is told (a timed change shows nothing).
    void SwitchNow1Click();
    // A new period is stored with the change time, so the count starts anew.
    void cbChangeEveryChange(int index);
    // "Run at StartUp" mirrors the autostart entry of this copy of the program.
    void CheckAutoRun();
    void cbStartupClick();
    void edChangeCommandDone();

    // One change by the sequence chosen; true when a wallpaper was set.
    bool ChangeWallpaper();
    // Why the last change failed; empty when it did not.
    const QString& LastChangeError() const { return lastChangeError_; }

  private:
    void BuildPage();

    app::Session& session_;
    RefreshGate& gate_;
    QWidget* window_;
    QString lastChangeError_;
    QString lastChosen_;            // the picture the last change chose
    bool lastAllExcluded_ = false;  // every picture of the last change is never to show
};

}  // namespace vorkel::gui
