#pragma once

// The store's inside, shared by its loading, saving and lookup files.

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ini/case_fold.h"
#include "core/ini/file_buffer.h"
#include "core/ini/hash_index.h"
#include "core/ini/ini_store.h"
#include "core/ini/utf8_text.h"

namespace vorkel::ini {
namespace internal {

// Text is kept as spans into one of two arenas: the loaded file's bytes, never changed, and an
// append-only buffer for text written later. The high bit of the offset names the arena.
constexpr std::uint32_t kWrittenArena = 0x80000000u;
constexpr std::size_t kMaxArena = 0x7FFFFFFFu;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Span {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

enum class Kind : std::uint8_t {
    kLive,     // an entry found by its key
    kHidden,   // a later copy of a key in the same section: kept for the file, never read
    kOpaque,   // a comment or a line without "=": kept for the file, never read
    kDeleted,  // removed; dropped when the section is compacted
};

struct Entry {
    Span key;  // for kOpaque, the whole line
    Span value;
    std::uint32_t hash = 0;
    Kind kind = Kind::kLive;
};

struct Section {
    Span name;
    std::uint32_t hash = 0;
    bool erased = false;
    std::vector<Entry> entries;
    HashIndex index;
    std::size_t hidden = 0;   // entries of kind kHidden
    std::size_t deleted = 0;  // entries of kind kDeleted
};

}  // namespace internal

struct IniStore::Data {
    using Span = internal::Span;
    using Entry = internal::Entry;
    using Section = internal::Section;
    using Kind = internal::Kind;
    using HashIndex = internal::HashIndex;
    using FileBuffer = internal::FileBuffer;
    static constexpr std::uint32_t kWrittenArena = internal::kWrittenArena;

    FileBuffer fileBytes;
    std::string written;
    std::size_t writtenGarbage = 0;
    std::vector<Span> preamble;  // lines before the first section
    std::vector<Section> sections;
    HashIndex sectionIndex;
    std::size_t erasedSections = 0;

    std::string_view View(Span s) const {
        if (s.offset & kWrittenArena) {
            return std::string_view(written).substr(s.offset & ~kWrittenArena, s.length);
        }
        return std::string_view(fileBytes.data() + s.offset, s.length);
    }
    Span FileSpan(const char* p, std::size_t length) const {
        return {static_cast<std::uint32_t>(p - fileBytes.data()),
                static_cast<std::uint32_t>(length)};
    }
    Span Store(std::string_view text) {
        const Span s{static_cast<std::uint32_t>(written.size()) | kWrittenArena,
                     static_cast<std::uint32_t>(text.size())};
        written.append(text);
        return s;
    }
    void Discard(Span s) {
        if (s.offset & kWrittenArena) {
            writtenGarbage += s.length;
        }
    }

    std::int64_t FindSection(std::string_view name, std::uint32_t hash) const {
        return sectionIndex.Find(hash, [&](std::uint32_t p) {
            const Section& s = sections[p];
            return !s.erased && FoldedEqual(View(s.name), name);
        });
    }
    const Section* SectionFor(const QString& name) const {
        const Utf8Text utf8(name);
        const std::string_view v = utf8.view();
        const std::int64_t p = FindSection(v, FoldedHash(v));
        return p < 0 ? nullptr : &sections[static_cast<std::size_t>(p)];
    }
    Section* SectionFor(const QString& name) {
        return const_cast<Section*>(std::as_const(*this).SectionFor(name));
    }
    std::size_t AddSection(Span name, std::uint32_t hash) {
        const auto p = static_cast<std::uint32_t>(sections.size());
        Section& s = sections.emplace_back();
        s.name = name;
        s.hash = hash;
        sectionIndex.Insert(hash, p);
        return p;
    }

    std::int64_t FindEntry(const Section& s, std::string_view key, std::uint32_t hash) const {
        return s.index.Find(hash, [&](std::uint32_t p) {
            const Entry& e = s.entries[p];
            return e.kind == Kind::kLive && FoldedEqual(View(e.key), key);
        });
    }
    const Entry* EntryFor(const Section* s, const QString& key) const {
        if (s == nullptr) {
            return nullptr;
        }
        const Utf8Text utf8(key);
        const std::string_view v = utf8.view();
        const std::int64_t p = FindEntry(*s, v, FoldedHash(v));
        return p < 0 ? nullptr : &s->entries[static_cast<std::size_t>(p)];
    }
    void AddEntry(Section& s, Span key, Span value, std::uint32_t hash) {
        const auto p = static_cast<std::uint32_t>(s.entries.size());
        s.entries.push_back({key, value, hash, Kind::kLive});
        s.index.Insert(hash, p);
    }
    // Marks the later copies of a key as deleted.
    void DropHiddenCopies(Section& s, std::string_view key, std::uint32_t hash) {
        if (s.hidden == 0) {
            return;
        }
        for (Entry& e : s.entries) {
            if (e.kind == Kind::kHidden && e.hash == hash && FoldedEqual(View(e.key), key)) {
                e.kind = Kind::kDeleted;
                Discard(e.key);
                Discard(e.value);
                --s.hidden;
                ++s.deleted;
            }
        }
    }
    void CompactSectionIfSparse(Section& s) {
        if (s.deleted < 16 || s.deleted * 2 < s.entries.size()) {
            return;
        }
        std::erase_if(s.entries, [](const Entry& e) { return e.kind == Kind::kDeleted; });
        s.deleted = 0;
        s.index.Rebuild(
            s.entries.size(), [&s](std::size_t p) { return s.entries[p].hash; },
            [&s](std::size_t p) { return s.entries[p].kind == Kind::kLive; });
    }
    void CompactSectionsIfSparse() {
        if (erasedSections < 16 || erasedSections * 2 < sections.size()) {
            return;
        }
        std::erase_if(sections, [](const Section& s) { return s.erased; });
        erasedSections = 0;
        sectionIndex.Rebuild(
            sections.size(), [this](std::size_t p) { return sections[p].hash; },
            [](std::size_t) { return true; });
    }
    // Copies the live text of the written arena into a fresh one when most of it is garbage.
    void CompactWrittenIfWasteful() {
        if (writtenGarbage < (1u << 20) || writtenGarbage * 2 < written.size()) {
            return;
        }
        std::string old;
        old.swap(written);
        written.reserve(old.size() - writtenGarbage);
        writtenGarbage = 0;
        auto move = [&](Span& s) {
            if (s.offset & kWrittenArena) {
                s = Store(std::string_view(old).substr(s.offset & ~kWrittenArena, s.length));
            }
        };
        for (Span& p : preamble) {
            move(p);
        }
        for (Section& s : sections) {
            if (s.erased) {
                continue;
            }
            move(s.name);
            for (Entry& e : s.entries) {
                if (e.kind != Kind::kDeleted) {
                    move(e.key);
                    move(e.value);
                }
            }
        }
    }

    void Parse();
    template <class Put>
    void Emit(Put&& put) const;
};

}  // namespace vorkel::ini
