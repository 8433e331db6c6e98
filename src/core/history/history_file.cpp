#include "core/history/history_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/common/atomic_file.h"
#include "core/common/kept_copy.h"
#include "core/history/history_text.h"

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

QString HistoryFile::Read(std::vector<Entry>& entries) const {
    if (QFileInfo(path_).size() > kLargestFile) {
        return QStringLiteral("it is larger than %1 MB").arg(kLargestFile / (1024 * 1024));
    }
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        return file.errorString();
    }
    // Read no more than the limit, whatever the size said: the file may have grown since.
    const QByteArray text = file.read(kLargestFile + 1);
    if (file.error() != QFileDevice::NoError) {
        return file.errorString();
    }
    if (text.size() > kLargestFile) {
        return QStringLiteral("it is larger than %1 MB").arg(kLargestFile / (1024 * 1024));
    }
    ParsedHistory parsed = ParseHistory(text);
    entries = std::move(parsed.entries);
    return parsed.error;
}

QString HistoryFile::Load() {
    entries_.clear();
    cursors_.clear();
    keepFile_ = false;
    const QFileInfo info(path_);
    if (!info.exists()) {
        return {};
    }
    const auto cannotRead = [this](const QString& why) {
        return QStringLiteral("The history of the wallpapers shown, %1, cannot be read (%2).")
            .arg(path_, why);
    };
    // A folder, a pipe or a device: nothing to copy, and a pipe would hold the start.
    if (!info.isFile()) {
        keepFile_ = true;
        return cannotRead(info.isDir() ? QStringLiteral("it is a folder")
                                       : QStringLiteral("it is not a regular file")) +
               QStringLiteral(" The history starts empty; the file is left as it is.");
    }
    std::vector<Entry> entries;
    const QString why = Read(entries);
    if (why.isEmpty()) {
        for (Entry& entry : entries) {
            Append(std::move(entry));
        }
        return {};
    }
    QString copy;
    if (IoResult kept = KeepCopy(path_, {}, &copy); !kept) {
        keepFile_ = true;
        return cannotRead(why) +
               QStringLiteral(
                   " No copy of it could be kept (%1). The history starts empty; the "
                   "file is left as it is.")
                   .arg(kept.error);
    }
    return cannotRead(why) +
           QStringLiteral(" A copy of it was kept as %1, and the history starts empty.").arg(copy);
}

IoResult HistoryFile::Save() const {
    if (keepFile_) {
        return IoResult::Failure(
            QStringLiteral(
                "%1 was not read and no copy of it could be kept, so it is left as it is")
                .arg(path_));
    }
    QByteArray text(kHistoryHeader);
    text += '\n';
    for (const Kept& kept : entries_) {
        text += EntryLine(kept.entry);
        text += '\n';
    }
    return WriteFileAtomically(path_, text);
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
