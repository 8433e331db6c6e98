#pragma once

#include <QDBusConnection>
#include <QDateTime>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/catalogue_edit.h"
#include "core/app/catalogue_queries.h"
#include "core/app/showing.h"
#include "core/common/io_result.h"
#include "core/compose/composer.h"
#include "core/desktop/change_command.h"
#include "core/desktop/desktop_notification.h"
#include "core/desktop/monitors.h"
#include "core/history/exclusion_list.h"
#include "core/history/history_file.h"
#include "core/imaging/bitmap32.h"
#include "core/ini/ini_store.h"
#include "core/schedule/change_wallpaper.h"
#include "core/schedule/clock.h"
#include "core/schedule/random_source.h"
#include "core/schedule/shuffle_round.h"

namespace vorkel::app {

// What a session is started with; the defaults are those of the real program. Tests give their
// own data folder, clock, random source, screen size and wallpaper sink.
struct SessionOptions {
    QString dataFolderPath;                          // empty: the user's data folder
    std::shared_ptr<schedule::Clock> clock;          // null: the system clock
    std::shared_ptr<schedule::RandomSource> random;  // null: the system's random numbers
    std::function<QSize()> screenSize;  // null: 1920x1080 (the window gives the screen's)
    // Makes a bitmap the desktop wallpaper; null: Vorkel.bmp in the data folder, handed to the
    // desktop (core/desktop).
    std::function<IoResult(const imaging::Bitmap32&)> setWallpaper;
    // The monitors at the time of a change; null or fewer than two: one composition of
    // screenSize(), exactly as with a single monitor. With several, each monitor gets its own
    // composition in one bitmap of the virtual desktop (see desktop::WallpaperSet).
    std::function<desktop::MonitorList()> monitors;
    // Where a failed change is also told as a desktop notification; none: the session bus.
    std::optional<QDBusConnection> notificationBus;

    // The options of the program on this desktop: the primary screen's size and the desktop's
    // monitors at the time of a change.
    static SessionOptions OfThisDesktop();
};

// The program a run at log-on starts: the `vorkel` launcher that started this program (its
// VORKEL_LAUNCHER), otherwise this program.
QString ProgramToStart();

// The sentence the window, the tray and the desktop notification tell a failed change with.
QString ChangeFailureSentence(const QString& reason);
// What a change asked for says when there is no picture to change to, or when the picture it
// chose is gone.
QString NothingToSwitchToSentence();
QString AllExcludedSentence();
QString PictureGoneSentence(const QString& path);

// A composition: the bitmap, whether the picture was drawn (false: the failure picture) and, when
// it was not, why ("damaged at byte 4113: ...", see imaging::PictureError::text).
struct Composition {
    imaging::Bitmap32 bitmap;
    bool composed = false;
    QString failure;
};

// The running program without its window: the two stores and their saving, the typed settings,
// the picture options in force, the composing for the screen and for the pane, and the change
// scheduler. The window asks it for every decision that needs no widget and listens to its
// signals. Everything runs on the caller's thread.
class Session : public QObject {
    Q_OBJECT

  public:
    explicit Session(SessionOptions options = {}, QObject* parent = nullptr);
    ~Session() override;

    // The start-up of the data side: the data folder (made when missing), the catalogue and the
    // settings file (a missing file is an empty store, an unreadable one an error, so that a later
    // save never replaces what could not be read), the settings by the read-or-initialise rule
    // with the window's designed values, the picture options and change settings they hold, the
    // next folder id (written as "directory_idfree") and the first save of the settings file.
    // On failure the reason; the session is then not to be used.
    [[nodiscard]] IoResult Start(const ControlValues& designed);
    // What Start read, for the window to put into its controls.
    const StartupSettings& StartupRead() const { return startupRead_; }
    // What the user should read once Start succeeded (a catalogue file that could not be read,
    // and where its copy was kept).
    const QStringList& StartupNotices() const { return startupNotices_; }

    const QString& DataFolderPath() const { return dataFolderPath_; }
    // The folder id the next folder added takes ("directory_idfree").
    int NextFolderId() const { return nextFolderId_; }

    // Saves the settings file; on failure the store keeps the values and the next save writes
    // them.
    [[nodiscard]] IoResult SaveSettings();

    // --- the desktop around the session ---------------------------------------------------------
    // Shows Vorkel's wallpaper again where the desktop forgets it between sessions (see
    // desktop::RestoreWallpaperAtStartup); the window calls it once its start-up is done.
    void RestoreWallpaper();
    // Whether Vorkel runs at log-on (its autostart entry starts this program).
    bool RunsAtLogOn() const;
    // Writes or deletes the autostart entry.
    [[nodiscard]] IoResult SetRunAtLogOn(bool on);

    // --- the catalogue ---------------------------------------------------------------------------
    // Every category, in file order, with its summary's figures.
    std::vector<CategorySummary> Categories() const;
    QStringList CategoryNames() const;
    bool CategoryExists(const QString& category) const;
    // kListed or kMonitoring; a missing category or a type that is not a number is Listed.
    int CategoryType(const QString& category) const;
    // Shows `category` as the picture list needs it, its pictures handed to `sink` one by one:
    // the folders of a Monitoring category that changed on disk rescanned, the summaries
    // rewritten and the catalogue saved (see catalogue::ShowCategory).
    CategoryView ShowCategory(const QString& category, const ScanContext& context,
                              PictureSink& sink);
    // The monitored folders of `category`, each looked at on disk for whether it can be listed.
    std::vector<FolderRow> MonitoredFolders(const QString& category) const;
    // Runs `edit`, stores the folder counter when it took folder ids, saves the catalogue (also
    // after an edit that changed nothing) and emits catalogueChanged with what changed.
    AppliedEdit Apply(const CatalogueEdit& edit, const ScanContext& context = {});
    // Renames a category by the unique-name rule, saved at once; a refused name changes nothing.
    AppliedRename RenameCategory(const QString& oldName, const QString& wanted);

    // --- the window's layout, as AppSettings stores it: written into the settings store at
    // once; SaveSettings writes the file (the window saves after a move, a splitter, closing).
    void SetWindowGeometry(QPoint corner, QSize outerSize);
    void SetCompactCorner(QPoint corner);
    void SetCatalogueSplitter(int width);
    void SetPaneSplitter(int height);
    void SetJustMini(bool on);
    void SetCategoryColumnWidth(int column, int width);
    void SetPictureColumnWidth(int column, int width);

    // --- picture options in force ---------------------------------------------------------
    const compose::PictureOptions& PictureOptions() const { return settings_->Options(); }
    qint32 FillColour() const { return settings_->FillColour(); }
    // The fill colour in the stored encoding: written as "fillcolor" and saved.
    [[nodiscard]] IoResult SetFillColour(qint32 colour);
    // An arrangement button (sb_posautoClick): "Auto" writes "autoarrange" = 1; a code writes
    // "arrangement" = code and "autoarrange" = 0; the settings file is saved.
    [[nodiscard]] IoResult ChooseArrangementButton(Arrangement code);
    // A pmArrange item (AutoClick): as the button, except that "Auto" keeps the code in memory.
    [[nodiscard]] IoResult ChooseArrangementItem(Arrangement code);
    // A turn step of the buttons, pmTurn or tbTurn's face; turns are never stored.
    void ApplyTurnStep(TurnStep step);
    // A filter chosen in rgInterpol: written as "interpolation" and saved.
    [[nodiscard]] IoResult SetFilter(Filter filter);
    // "Turn by camera orientation" (the "CameraOrientation" setting): written and saved.
    [[nodiscard]] IoResult SetCameraOrientation(bool on);

    // --- composing: the one place for the screen, the preview and the pane -----------------
    // The picture at the screen's size in physical pixels with every option in force and the
    // fill colour, as the wallpaper would be: for applying, for the full-screen preview and for a
    // scheduled change alike.
    Composition ComposeForScreen(const QString& picturePath);
    // The same for a screen of `size` physical pixels (the full-screen preview, shown on the
    // window's screen, which need not be the primary one); an empty size is ScreenSize().
    Composition ComposeForScreen(const QString& picturePath, QSize size);
    // ComposeForScreen as work to run later on any thread: the size, the options and the fill
    // colour are taken now, on the calling thread (the preview starts it beside the pane's).
    std::function<Composition()> ScreenCompositionWork(const QString& picturePath,
                                                       QSize size = {}) const;
    // The picture fitted into `size` for the small pane: never turned or arranged, with the
    // fill colour; with Nearest for this call when `nearest`, otherwise with the chosen filter
    // (the chosen filter stays as it was either way). An empty or unreadable path gives the
    // failure picture. A size beyond imaging::kMaxComposedSide is held to it, keeping its shape.
    Composition ComposeForPane(const QString& picturePath, QSize size, bool nearest);
    // ComposeForPane as work to run later on any thread: the options and the fill colour are
    // taken now, on the calling thread.
    std::function<Composition()> PaneCompositionWork(const QString& picturePath, QSize size,
                                                     bool nearest) const;
    // The primary screen's size in physical pixels.
    QSize ScreenSize() const;
    // Makes a picture applied by hand the desktop wallpaper (Vorkel.bmp, then the desktop), as a
    // scheduled change does: with one monitor `screenComposition` (its ComposeForScreen) as it
    // is, or composed anew at ScreenSize() when it has another size (a preview composed for
    // another screen); with several, the picture composed for each monitor at its size. The
    // reason when the file could not be written or the desktop refused.
    [[nodiscard]] IoResult SetWallpaper(const QString& picturePath,
                                        const imaging::Bitmap32& screenComposition);
    // A screen came, went or changed its size: when the monitors differ from those of the
    // wallpaper Vorkel set last, its pictures are composed for the monitors now and handed over
    // at once (changeFailed tells a failure). Nothing happens before Vorkel has set a wallpaper.
    void ScreensChanged();

    // "Monitors:" ("MonitorPictures"): written and saved.
    MonitorPictures Monitors() const { return settings_->Monitors(); }
    [[nodiscard]] IoResult SetMonitorPictures(MonitorPictures pictures);

    // "Ask for Change:" (item of "ChangeAsk"; any item but 0 asks): written and saved.
    bool AskBeforeChange() const { return settings_->AskBeforeChange(); }
    // "Paused": no scheduled change is due while paused; a change asked for ("Switch NOW!")
    // still happens. Written and saved, kept across a restart; pausedChanged tells it.
    bool Paused() const { return settings_->Paused(); }
    [[nodiscard]] IoResult SetPaused(bool on);
    [[nodiscard]] IoResult SetChangeAsk(int askIndex);

    // --- change scheduler ---------------------------------------------------------------------
    // "ChangeEvery" and "ChangeSeq"; none: a stored item outside the list.
    std::optional<ChangePeriod> Period() const { return settings_->Period(); }
    std::optional<ChangeSequence> Sequence() const { return settings_->Sequence(); }
    // A new period: written as "ChangeEvery" and the change time stored (the count starts anew).
    [[nodiscard]] IoResult SetPeriod(std::optional<ChangePeriod> period);
    // A new sequence: written as "ChangeSeq" and saved.
    [[nodiscard]] IoResult SetSequence(std::optional<ChangeSequence> sequence);
    // Whether the chosen period has passed since the last change.
    bool IsChangeDue() const;
    // One change by the chosen sequence (see ChangeScheduler::ChangeWallpaper). Emits
    // wallpaperChanged after a change, then changeFailed with the reason when the picture was
    // absent or did not load (the failure picture was set), a file could not be written or the
    // wallpaper not set.
    // With `monitor` (a name of ShownNow()) only that monitor gets a new picture; the others
    // keep theirs. A monitor that is not there changes nothing (an empty outcome).
    schedule::ChangeOutcome ChangeWallpaper(const QString& monitor = {});
    // Whether a change or a recomposition runs now (a change asked for meanwhile does nothing).
    bool Changing() const { return changing_; }
    // Stores now as the last change time and saves the settings file.
    [[nodiscard]] IoResult StoreChangeTime();
    // The candidates of the last change, in their order.
    QStringList Candidates() const;

    // --- what shows, and the changes asked from outside the window ---------------------------
    // Every monitor of the desktop now, primary first, with what Vorkel showed there; before
    // Vorkel set a wallpaper in this run, the picture of the last change ("LastFileName").
    QList<Showing> ShownNow() const;
    // The category a picture is offered by (catalogue::CategoryOfPicture); empty for none.
    QString CategoryOf(const QString& picturePath) const;
    // When the next scheduled change falls due (schedule::NextChangeTime); none while paused,
    // under "Never" and under "System start".
    std::optional<QDateTime> NextChange() const;
    // Makes `picturePath` (any readable picture, in the catalogue or not) the wallpaper of every
    // monitor now, with the picture options in force. Refused, the wallpaper unchanged, when the
    // picture does not load ("<name>: <reason>") or the desktop refuses.
    [[nodiscard]] IoResult ApplyPicture(const QString& picturePath);
    // Back to the wallpaper shown before the present one, by the history of what was shown
    // (history.tsv, kept across restarts): on `monitor` only when given, otherwise on every
    // monitor (each its own walk when each shows its own picture). A step is not recorded.
    // Refused when the history holds nothing earlier, or while a change runs.
    [[nodiscard]] IoResult ShowPrevious(const QString& monitor = {});
    // After steps back, a step forward again through the history, as a browser's forward; none
    // when the walk is at its newest (the caller then changes as ever). `monitor` as above.
    std::optional<IoResult> StepForward(const QString& monitor = {});
    // "Never show this picture": kept in excluded.tsv, apart from the catalogue; the record and
    // the file stay, the changes pass the picture over. Saved at once; exclusionsChanged tells it.
    bool IsExcluded(const QString& picturePath) const;
    [[nodiscard]] IoResult SetExcluded(const QString& picturePath, bool excluded);
    // Every picture showing now never to be shown again (`vorkel --exclude-current`).
    [[nodiscard]] IoResult ExcludeShownPictures();
    // "ChangeCommand": run after each change that showed new pictures (desktop::ChangeCommand),
    // once per monitor; changeCommandFailed tells a failure.
    QString ChangeCommand() const { return settings_->ChangeCommand(); }
    [[nodiscard]] IoResult SetChangeCommand(const QString& command);

  Q_SIGNALS:
    // The catalogue was changed and saved, or read again after another program changed it.
    void catalogueChanged(const vorkel::app::CatalogueChange& change);
    // A picture option or the fill colour changed.
    void pictureOptionsChanged();
    // The scheduler set a new wallpaper.
    void wallpaperChanged(const QString& picturePath);
    // Scheduled changes stopped (true) or go on (false).
    void pausedChanged(bool paused);
    // What ShownNow() or NextChange() report may have changed: a wallpaper set, a new period.
    void shownChanged();
    // A picture was excluded or shown again.
    void exclusionsChanged();
    // The command after a change failed; `reason` says why (not found, its exit, the time-out).
    void changeCommandFailed(const QString& reason);
    // A change could not be completed; `reason` says why.
    void changeFailed(const QString& reason);
    // A save met main.wpi or parameters.wpi changed by another program: read again, or saved
    // over with the other version kept beside it; `sentence` says which and where.
    void fileChangedOutside(const QString& sentence);

  private:
    // After an edit took folder ids (Apply): the counter, written as "directory_idfree", and the
    // settings file saved.
    [[nodiscard]] IoResult StoreNextFolderId(int nextFolderId);
    // A failed change told as a desktop notification too; the next change clears it.
    void WatchChangesForTheDesktop();
    // Tells the listeners of an outside edit of a store; for the catalogue, that it may have
    // changed too (after the save that met it has returned).
    void WatchOutsideEdits(ini::IniStore& store, bool catalogue);
    schedule::WallpaperActions SchedulerActions();
    // How many pictures a change chooses: one per monitor with "A different picture on each
    // monitor" ("MonitorPictures"), otherwise one. Takes the monitors of the change.
    int PicturesForChange();
    // After a picture option changed: the listeners are told and the settings file saved.
    IoResult PictureOptionSet();
    // The monitors when there are several, otherwise none (the single screen's composition).
    desktop::MonitorList SeveralMonitors() const;
    // `paths` composed for `monitors` (one per monitor, the last repeated for the rest), or the
    // first for the screen when there are none. `failure`, when given, says which pictures did
    // not load and why ("<path>: <reason>", joined by "; "); empty when all were drawn.
    imaging::Bitmap32 ComposeFor(const desktop::MonitorList& monitors, const QStringList& paths,
                                 QString* failure = nullptr);
    // Hands a composition for `monitors` (none: the screen's) to the desktop; on success keeps
    // what it was made of for ScreensChanged.
    IoResult HandOver(const desktop::MonitorList& monitors, const imaging::Bitmap32& wallpaper,
                      const QStringList& paths);
    // `paths` composed for the monitors now and handed over; refused, nothing handed over, when
    // a picture does not load.
    IoResult ShowPictures(const QStringList& paths);
    // The monitors of the desktop now, one (the screen) at least.
    desktop::MonitorList AllMonitors() const;
    // The picture each of `count` monitors shows, by the rule of ComposeFor; empty before any.
    QStringList PicturesPerMonitor(qsizetype count) const;
    // After a wallpaper was set: each monitor whose picture differs from what it showed `before`
    // recorded in the history (unless the change was a step through it), shownChanged, and the
    // command after a change for each of them.
    void TellShown(const QList<Showing>& before, bool record = true);
    // The monitors of a change that showed new pictures, in the history: one whole-desktop entry
    // when one picture went on all `monitorCount` monitors, otherwise one entry a monitor.
    void RecordInHistory(const QList<Showing>& changed, int monitorCount);
    // One step of the history's walk (back, or forward); none when the walk has no step there.
    std::optional<IoResult> Walk(const QString& monitor, bool back);
    static IoResult RefusedWhileChanging();

    // Set while a change or a recomposition for new screens runs (they compose beside the
    // caller's thread, which goes on with its events meanwhile).
    bool changing_ = false;
    struct ChangeGuard {
        explicit ChangeGuard(bool& flag) : flag_(flag) { flag_ = true; }
        ~ChangeGuard() { flag_ = false; }
        ChangeGuard(const ChangeGuard&) = delete;
        ChangeGuard& operator=(const ChangeGuard&) = delete;
        bool& flag_;
    };
    desktop::MonitorList changeMonitors_;  // the monitors of the change being made
    QStringList changePictures_;           // and its pictures
    // The monitor a change is made for alone (its index in changeMonitors_); -1: every one.
    qsizetype changeOnly_ = -1;
    // What was shown, for the steps back and forward; made at Start.
    std::unique_ptr<history::HistoryFile> history_;
    // The pictures never to show; made at Start.
    std::unique_ptr<history::ExclusionList> exclusions_;
    // "Random" as a fair shuffle, kept in round.bin beside the catalogue.
    schedule::ShuffleRound round_;
    QString RoundPath() const { return dataFolderPath_ + QStringLiteral("round.bin"); }
    desktop::ChangeCommand* changeCommand_ = nullptr;
    bool perMonitorFiles_ = false;  // the desktop was given a file per monitor
    // What the wallpaper Vorkel set last was made for and of.
    desktop::MonitorList wallpaperMonitors_;
    QSize wallpaperScreenSize_;
    QStringList wallpaperPictures_;
    SessionOptions sessionOptions_;
    // A failed change told on the desktop, once per cause; cleared by the next change.
    desktop::DesktopNotice* changeNotice_ = nullptr;
    QString dataFolderPath_;
    std::unique_ptr<ini::IniStore> catalogue_;
    std::unique_ptr<ini::IniStore> settingsStore_;
    std::unique_ptr<AppSettings> settings_;
    std::unique_ptr<schedule::ChangeScheduler> scheduler_;
    StartupSettings startupRead_;
    QStringList startupNotices_;
    int nextFolderId_ = 1;
};

}  // namespace vorkel::app
