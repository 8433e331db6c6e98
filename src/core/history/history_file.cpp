#include "core/history/history_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/history/history_text.h"
#include "core/history/memory_file.h"

namespace vorkel::history {
namespace {

// Whether an entry of `entryMonitor` showed on `monitor`: its own, and on a monitor a
// whole-desktop entry too.
bool InWalk(const QString& entryMonitor, const QString& monitor) {
    return entryMonitor == monitor || (entryMonitor.isEmpty() && !monitor.isEmpty());
}

}  // namespace

HistoryFile::HistoryFile(const QString& dataFolder)
    : path_(QDir(dataFolder).filePath(QStringLiteral("history.tsv"))) {}

QString HistoryFile::Load() {
    entries_.clear();
    cursors_.clear();
    std::vector<Entry> entries;
    const MemoryFileRead read =
        ReadMemoryFile(path_, QStringLiteral("The history of the wallpapers shown"),
                       QStringLiteral("history"), kLargestFile, [&entries](const QByteArray& text) {
                           ParsedHistory parsed = ParseHistory(text);
                           entries = std::move(parsed.entries);
                           return parsed.error;
                       });
    keepFile_ = read.leaveAlone;
    if (read.sentence.isEmpty()) {
        for (Entry& entry : entries) {
            Append(std::move(entry));
        }
    }
    return read.sentence;
}

IoResult HistoryFile::Save() const {
    QByteArray text(kHistoryHeader);
    text += '\n';
    for (const Kept& kept : entries_) {
        text += EntryLine(kept.entry);
        text += '\n';
    }
    return WriteMemoryFile(path_, keepFile_, text);
}

bool HistoryFile::Record(Entry entry) {
    if (!entry.time.isValid()) {
        return false;
    }
    const QString monitor = entry.monitor;
    if (const auto cursor = cursors_.constFind(monitor); cursor != cursors_.cend()) {
        // The walk went back: its forward part goes, as a browser's does.
        const auto forward = entries_.begin() + IndexOf(*cursor) + 1;
        entries_.erase(
            std::remove_if(forward, entries_.end(),
                           [&](const Kept& kept) { return kept.entry.monitor == monitor; }),
            entries_.end());
    }
    Append(std::move(entry));
    if (monitor.isEmpty()) {
        cursors_.clear();  // the one picture shows on every monitor
    } else {
        cursors_.remove(monitor);
    }
    return true;
}

void HistoryFile::Append(Entry entry) {
    entries_.push_back(Kept{std::move(entry), nextSerial_++});
    while (entries_.size() > static_cast<std::size_t>(kCapacity)) {
        entries_.pop_front();
    }
    // A walk whose cursor was on a dropped entry is at the oldest entry it still has.
    const quint64 oldest = entries_.front().serial;
    for (auto cursor = cursors_.begin(); cursor != cursors_.end();) {
        if (*cursor >= oldest) {
            ++cursor;
            continue;
        }
        const Index first = Step(cursor.key(), -1, 1);
        if (first < 0) {
            cursor = cursors_.erase(cursor);
        } else {
            *cursor = entries_[static_cast<std::size_t>(first)].serial;
            ++cursor;
        }
    }
}

HistoryFile::Index HistoryFile::IndexOf(quint64 serial) const {
    const auto found =
        std::lower_bound(entries_.begin(), entries_.end(), serial,
                         [](const Kept& kept, quint64 wanted) { return kept.serial < wanted; });
    return found - entries_.begin();
}

HistoryFile::Index HistoryFile::Step(const QString& monitor, Index from, Index step) const {
    const auto size = static_cast<Index>(entries_.size());
    for (Index i = from + step; i >= 0 && i < size; i += step) {
        if (InWalk(entries_[static_cast<std::size_t>(i)].entry.monitor, monitor)) {
            return i;
        }
    }
    return -1;
}

HistoryFile::Index HistoryFile::Current(const QString& monitor) const {
    if (const auto cursor = cursors_.constFind(monitor); cursor != cursors_.cend()) {
        return IndexOf(*cursor);
    }
    return Step(monitor, static_cast<Index>(entries_.size()), -1);
}

std::optional<Entry> HistoryFile::Back(const QString& monitor) {
    const Index current = Current(monitor);
    const Index before = current < 0 ? -1 : Step(monitor, current, -1);
    if (before < 0) {
        return std::nullopt;
    }
    const Kept& kept = entries_[static_cast<std::size_t>(before)];
    cursors_.insert(monitor, kept.serial);
    return kept.entry;
}

std::optional<Entry> HistoryFile::Forward(const QString& monitor) {
    const auto cursor = cursors_.find(monitor);
    if (cursor == cursors_.end()) {
        return std::nullopt;  // at the newest entry
    }
    const Index after = Step(monitor, IndexOf(*cursor), 1);
    if (after < 0) {
        cursors_.erase(cursor);
        return std::nullopt;
    }
    const Kept& kept = entries_[static_cast<std::size_t>(after)];
    if (Step(monitor, after, 1) < 0) {
        cursors_.erase(cursor);  // the newest again
    } else {
        *cursor = kept.serial;
    }
    return kept.entry;
}

std::vector<ListedEntry> HistoryFile::Entries() const {
    std::vector<ListedEntry> listed;
    listed.reserve(entries_.size());
    for (auto kept = entries_.rbegin(); kept != entries_.rend(); ++kept) {
        listed.push_back(ListedEntry{kept->entry, !QFileInfo::exists(kept->entry.picture)});
    }
    return listed;
}

}  // namespace vorkel::history
