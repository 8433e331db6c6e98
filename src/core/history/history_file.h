#pragma once

#include <QHash>
#include <QString>

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "core/common/io_result.h"
#include "core/history/entry.h"

namespace vorkel::history {

// What was shown, the last kCapacity changes (the oldest dropped first), kept in history.tsv in
// the data folder (history_text.h), with a walk back and forward per monitor as a browser's.
//
// The walk of a monitor "A" is every entry of "A" and every whole-desktop entry (empty monitor):
// a whole-desktop picture showed on "A" too. The walk of the whole desktop ("") is its own
// entries only. Each walk has a cursor, the entry its monitor shows now; at first, and after
// every Record for that monitor, it is the walk's newest entry. The cursor is not saved: after a
// restart each walk is at its newest entry, so that the first Back brings the picture shown
// before it.
class HistoryFile {
  public:
    static constexpr int kCapacity = 1000;
    // A larger file is not a history Vorkel wrote (1,000 entries of ordinary paths take some
    // hundred kilobytes); it is set aside without being read whole.
    static constexpr qint64 kLargestFile = 16 * 1024 * 1024;

    // The history of the data folder `dataFolder`, empty until Load.
    explicit HistoryFile(const QString& dataFolder);

    [[nodiscard]] const QString& Path() const { return path_; }

    // Reads the file, replacing what is held. A missing file is an empty history. A file that does
    // not read (see ParseHistory, or larger than kLargestFile, or not readable at all) gives an
    // empty history and a sentence for the user saying why and where a copy of it was kept
    // (KeepCopy: "history.tsv.bak", or "history.tsv.<n>.bak" beside an older copy of other
    // content). A folder, a pipe or a device in the file's place is not opened, and when no copy
    // can be kept the file is left as it is: Save then refuses to replace it.
    // Returns the sentence, empty when the file read or was absent. Never fails the start.
    [[nodiscard]] QString Load();
    // Writes the whole history atomically.
    [[nodiscard]] IoResult Save() const;

    // A change shown now. When the walk of entry.monitor had gone back, the entries of that
    // monitor after its cursor are dropped first, as a browser drops its forward pages (the
    // whole-desktop entries there stay: they are in every monitor's walk). The walk of
    // entry.monitor is then at the new entry; a whole-desktop entry puts every walk at its newest.
    // An entry without a valid time is not recorded (false): it could not be written.
    [[nodiscard]] bool Record(Entry entry);
    // The entry before the cursor in the walk of `monitor`, the cursor moved to it; nothing (the
    // cursor unmoved) at the walk's oldest entry or in an empty walk.
    std::optional<Entry> Back(const QString& monitor);
    // The entry after the cursor, the cursor moved to it; nothing at the walk's newest entry (the
    // caller then draws a new picture and records it).
    std::optional<Entry> Forward(const QString& monitor);

    // Every entry, newest first, each with whether its picture file is missing now.
    [[nodiscard]] std::vector<ListedEntry> Entries() const;
    [[nodiscard]] int Size() const { return static_cast<int>(entries_.size()); }

  private:
    struct Kept {
        Entry entry;
        quint64 serial;  // in the order of recording; a cursor names the serial of its entry
    };
    using Index = std::ptrdiff_t;

    void Append(Entry entry);
    // The entry the walk of `monitor` is at, or -1 when the walk is empty.
    [[nodiscard]] Index Current(const QString& monitor) const;
    // The next entry of the walk of `monitor` from `from` on, going by `step` (-1 or 1); -1 when
    // there is none.
    [[nodiscard]] Index Step(const QString& monitor, Index from, Index step) const;
    [[nodiscard]] Index IndexOf(quint64 serial) const;

    QString path_;
    std::deque<Kept> entries_;         // oldest first
    QHash<QString, quint64> cursors_;  // only for walks that went back from their newest entry
    quint64 nextSerial_ = 0;
    bool keepFile_ = false;  // the file did not read and no copy of it could be kept
};

}  // namespace vorkel::history
