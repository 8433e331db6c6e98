#pragma once

#include <functional>

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "core/common/io_result.h"
#include "core/imaging/bitmap32.h"
#include "core/ini/ini_store.h"
#include "core/schedule/candidate_choice.h"
#include "core/schedule/clock.h"
#include "core/schedule/random_source.h"
#include "core/schedule/shuffle_round.h"

namespace vorkel::schedule {

// The wallpaper composed for a change, and which pictures did not load, with why, when the
// failure picture was drawn in their place ("<path>: <reason>"; empty when all were drawn).
struct ComposedWallpaper {
    imaging::Bitmap32 bitmap;
    QString failure;
};

// What a change needs from the composer and the desktop; the window wires the real ones.
struct WallpaperActions {
    // The validity probe: the file exists and loads (the composer called without a target).
    PictureProbe probe;
    // The pictures composed with the picture options in force: one per monitor, primary first;
    // a single picture goes on every monitor.
    std::function<ComposedWallpaper(const QStringList& paths)> compose;
    // Makes the bitmap the desktop wallpaper (written as Vorkel.bmp, then handed over).
    std::function<IoResult(const imaging::Bitmap32& wallpaper)> setWallpaper;
    // How many pictures a change takes (one per monitor when each gets its own), asked once at
    // the start of each change; null or below 1: one picture.
    std::function<int()> pictureCount;
    // The monitors a change draws for under "Random" with a fair shuffle, one name a picture
    // (asked after pictureCount); null or of another size: one round for all.
    std::function<QStringList()> monitorNames;
    // Whether a picture is never to be shown ("Never show this picture"); null: none is.
    std::function<bool(const QString& path)> excluded;
};

// What one change did.
struct ChangeOutcome {
    // A wallpaper was set and the change time stored.
    bool changed = false;
    // The picture chosen last (and written as "LastFileName"), or the chosen file that does not
    // exist; empty when there was no candidate.
    QString picture;
    // Every picture chosen, one per monitor in order (one when all monitors show the same).
    QStringList pictures;
    // There were candidates, but every one is never to be shown: nothing changed.
    bool allExcluded = false;
    // Why the change did not go as it should: a chosen picture absent or not loading (its path
    // and the reason; the failure picture was set then), a file that could not be written, the
    // wallpaper not set. Empty when all went well.
    QString error;
};

// The change scheduler's core: the last change time, the due test on the clock, and the change
// itself. Holds references to the two stores, the clock and the random source, which must outlive
// it. Everything runs on the caller's thread.
class ChangeScheduler {
  public:
    ChangeScheduler(const ini::IniStore& catalogue, ini::IniStore& settings, const Clock& clock,
                    RandomSource& random, WallpaperActions actions,
                    QLocale locale = QLocale::system());

    // Reads "LastChangeTimeF"; missing or unreadable is 30 December 1899, 00:00:00.
    void LoadLastChangeTime();
    // Sets it from a value read elsewhere (an invalid one counts as 30 December 1899).
    void SetLastChangeTime(const QDateTime& lastChangeTime);
    QDateTime LastChangeTime() const { return lastChangeTime_; }

    // Whether the period with item index `periodIndex` ("ChangeEvery") has passed (see
    // IsChangeDue) and, after failed changes, the pause before the next try (RetryPause) too.
    bool IsDue(int periodIndex) const;

    // Collects the candidates, chooses the next by the sequence with item index `sequenceIndex`
    // ("ChangeSeq") after "LastFileName" at "LastFilePosition" (written with the first candidate
    // when missing), writes the choice and its position as those two keys and saves the
    // settings; then, when the chosen file exists, composes it, sets it as the wallpaper and stores
    // the change time. With no candidates nothing is written. A chosen file that does not exist
    // or does not load leaves the wallpaper as it was (the failure picture is never set), and
    // neither that nor a wallpaper the desktop refused is recorded as a change: the period stays
    // due, and the next try waits RetryPause. When the change takes several pictures
    // (pictureCount), each is the next after the one before, the last is written as "LastFileName",
    // and a random sequence draws again (bounded) rather than show one picture twice while there
    // are enough candidates.
    ChangeOutcome ChangeWallpaper(int sequenceIndex);

    // Sets the last change time to now and writes it as "LastChangeTime" (an OLE date number)
    // and "LastChangeTimeF" (date-time text); saves the settings.
    IoResult StoreChangeTime();

    // The candidates of the last change, in their order.
    const QStringList& Candidates() const { return candidates_; }

    // "Random" as a fair shuffle (ShuffleRound): each monitor shows every candidate once before
    // any comes again. Null: each draw on its own. The round must outlive the scheduler.
    void SetShuffleRound(ShuffleRound* round) { round_ = round; }

  private:
    // One change, without the count of failures.
    ChangeOutcome Change(int sequenceIndex);
    // The index of the picture after `last`, not one of `taken` when a random draw can avoid it.
    int ChooseNext(const LastPicture& last, int sequenceIndex, const QStringList& taken);
    // The shuffle's draw of `count` pictures, one for each monitor; a picture that does not pass
    // the probe counts as shown in its round and another is drawn for that monitor.
    QList<int> DrawFromRound(int count);

    const ini::IniStore& catalogue_;
    ini::IniStore& settings_;
    const Clock& clock_;
    RandomSource& random_;
    WallpaperActions actions_;
    QLocale locale_;
    QDateTime lastChangeTime_;
    QStringList candidates_;
    ShuffleRound* round_ = nullptr;
    // Changes that failed one after the other, and when the last of them failed (since boot).
    int failuresInARow_ = 0;
    std::chrono::milliseconds failedAt_{0};
};

}  // namespace vorkel::schedule
