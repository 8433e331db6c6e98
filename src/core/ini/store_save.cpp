// Saving: the text of the whole store, as bytes or written atomically over the file.

#include <cstring>
#include <string>
#include <string_view>

#include "core/common/atomic_file.h"
#include "core/common/kept_copy.h"
#include "core/ini/disk_stamp.h"
#include "core/ini/ini_store.h"
#include "core/ini/store_data.h"

namespace vorkel::ini {

using internal::kByteOrderMark;

// Hands the whole file, piece by piece, to put(std::string_view).
template <class Put>
void IniStore::Data::Emit(Put&& put) const {
    constexpr std::string_view kEnd = "\r\n";
    // A first line that itself begins with a byte-order mark keeps it behind a real one, since
    // loading skips one; so does a first line that begins like a UTF-16 mark, since loading reads
    // a file that begins with one as UTF-16.
    if (!preamble.empty()) {
        const std::string_view first = View(preamble.front());
        if (first.starts_with(kByteOrderMark) || first.starts_with("\xFE\xFF") ||
            first.starts_with("\xFF\xFE")) {
            put(kByteOrderMark);
        }
    }
    for (const Span& line : preamble) {
        put(View(line));
        put(kEnd);
    }
    for (const Section& s : sections) {
        if (s.erased) {
            continue;
        }
        put("[");
        put(View(s.name));
        put("]");
        put(kEnd);
        for (const Entry& e : s.entries) {
            if (e.kind == Kind::kDeleted) {
                continue;
            }
            put(View(e.key));
            if (e.kind != Kind::kOpaque) {
                put("=");
                put(View(e.value));
            }
            put(kEnd);
        }
        put(kEnd);
    }
}

QByteArray IniStore::SaveToBytes() const {
    // Measure first, then copy into a buffer of the exact size.
    std::size_t total = 0;
    d_->Emit([&total](std::string_view text) { total += text.size(); });
    QByteArray out(static_cast<qsizetype>(total), Qt::Uninitialized);
    char* w = out.data();
    d_->Emit([&w](std::string_view text) {
        std::memcpy(w, text.data(), text.size());
        w += text.size();
    });
    return out;
}

namespace {

// Writes the whole store through the atomic writer; the text is streamed through a small buffer
// rather than built whole in memory.
template <class EmitAll>
IoResult WriteStore(const QString& path, EmitAll&& emitAll) {
    AtomicFileWriter file(path);
    if (IoResult opened = file.Open(); !opened) {
        return opened;
    }
    constexpr std::size_t kChunk = 1u << 18;
    std::string buffer;
    buffer.reserve(kChunk);
    auto flush = [&] {
        file.Write(buffer.data(), buffer.size());
        buffer.clear();
    };
    emitAll([&](std::string_view text) {
        if (buffer.size() + text.size() > kChunk) {
            flush();
        }
        if (text.size() > kChunk) {
            file.Write(text.data(), text.size());
        } else {
            buffer.append(text);
        }
    });
    flush();
    return file.Commit();
}

}  // namespace

void IniStore::TellOutsideEdit(const QString& sentence) const {
    if (outsideEditHandler_) {
        outsideEditHandler_(sentence);
    }
}

IoResult IniStore::UpdateFile() {
    if (filePath_.isEmpty()) {
        return IoResult::Failure(QStringLiteral("The store has no file name"));
    }
    const DiskStamp onDisk = internal::StampOfPath(filePath_);
    const bool changedOutside = stamp_ && onDisk.exists && onDisk != *stamp_;
    QString keptCopy;
    if (changedOutside && !modified_) {
        // Nothing of Vorkel's would be lost: the other program's version is taken.
        IniStore outside;
        if (IoResult loaded = outside.LoadFile(filePath_); !loaded) {
            return loaded;
        }
        d_ = std::move(outside.d_);
        stamp_ = outside.stamp_;
        TellOutsideEdit(QStringLiteral("%1 was changed by another program; Vorkel read it again.")
                            .arg(filePath_));
        return IoResult::Success();
    }
    if (changedOutside) {
        if (IoResult kept = KeepCopy(filePath_, QStringLiteral("outside"), &keptCopy); !kept) {
            return IoResult::Failure(
                QStringLiteral("%1 was changed by another program, and that version could not "
                               "be kept (%2): Vorkel did not save over it.")
                    .arg(filePath_, kept.error));
        }
    } else if (stamp_ && onDisk.exists && !modified_) {
        return IoResult::Success();  // the file holds everything already
    }
    if (IoResult written = WriteStore(filePath_, [this](auto&& put) { d_->Emit(put); }); !written) {
        return written;
    }
    modified_ = false;
    stamp_ = internal::StampOfPath(filePath_);
    if (!keptCopy.isEmpty()) {
        TellOutsideEdit(QStringLiteral("%1 was changed by another program while Vorkel had "
                                       "changes of its own. Vorkel saved its version; the other "
                                       "one was kept as %2.")
                            .arg(filePath_, keptCopy));
    }
    return IoResult::Success();
}

}  // namespace vorkel::ini
