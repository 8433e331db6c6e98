#include "core/ini/ini_store.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

#include <sys/mman.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <limits>

#include "core/common/atomic_file.h"
#include "core/ini/case_fold.h"
#include "core/ini/date_time_text.h"
#include "core/ini/integer_text.h"
#include "core/ini/utf8_text.h"

namespace vorkel::ini {
namespace {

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

// Open addressing with linear probing over positions in a vector. A slot holds the hash in its
// high half and position + 1 in its low half (0 is empty), so that probes compare hashes
// without touching the entries. Removed positions stay in the table and are skipped by the
// caller's match test until the next rebuild.
class HashIndex {
  public:
    template <class Match>
    std::int64_t Find(std::uint32_t hash, Match&& match) const {
        if (slots_.empty()) {
            return -1;
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = slots_[i];
            if (slot == 0) {
                return -1;
            }
            if (HashOf(slot) == hash && match(PositionOf(slot))) {
                return PositionOf(slot);
            }
        }
    }
    // Returns the matching position, or -1 after inserting `position`.
    template <class Match>
    std::int64_t FindOrInsert(std::uint32_t hash, std::uint32_t position, Match&& match) {
        if ((used_ + 1) * 2 > slots_.size()) {
            Resize(slots_.empty() ? 8 : slots_.size() * 2);
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = slots_[i];
            if (slot == 0) {
                slots_[i] = Slot(hash, position);
                ++used_;
                return -1;
            }
            if (HashOf(slot) == hash && match(PositionOf(slot))) {
                return PositionOf(slot);
            }
        }
    }
    // The caller has made sure that the key is not present.
    void Insert(std::uint32_t hash, std::uint32_t position) {
        if ((used_ + 1) * 2 > slots_.size()) {
            Resize(slots_.empty() ? 8 : slots_.size() * 2);
        }
        Place(Slot(hash, position));
        ++used_;
    }
    // Refills the table from positions 0 to count - 1 that keep(position) accepts.
    template <class HashAt, class Keep>
    void Rebuild(std::size_t count, HashAt&& hashAt, Keep&& keep) {
        slots_.assign(CapacityFor(count), 0);
        used_ = 0;
        for (std::size_t p = 0; p < count; ++p) {
            if (keep(p)) {
                Place(Slot(hashAt(p), static_cast<std::uint32_t>(p)));
                ++used_;
            }
        }
    }
    void Clear() {
        slots_.clear();
        used_ = 0;
    }
    // Sizes an empty index for `count` positions.
    void ReserveEmpty(std::size_t count) { slots_.assign(CapacityFor(count), 0); }

  private:
    static std::uint64_t Slot(std::uint32_t hash, std::uint32_t position) {
        return (std::uint64_t{hash} << 32) | (std::uint64_t{position} + 1);
    }
    static std::uint32_t HashOf(std::uint64_t slot) {
        return static_cast<std::uint32_t>(slot >> 32);
    }
    static std::uint32_t PositionOf(std::uint64_t slot) {
        return static_cast<std::uint32_t>(slot) - 1;
    }
    static std::size_t CapacityFor(std::size_t count) {
        std::size_t capacity = 8;
        while (capacity < count * 2 + 2) {
            capacity *= 2;
        }
        return capacity;
    }
    void Place(std::uint64_t slot) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = HashOf(slot) & mask;
        while (slots_[i] != 0) {
            i = (i + 1) & mask;
        }
        slots_[i] = slot;
    }
    void Resize(std::size_t capacity) {
        std::vector<std::uint64_t> old;
        old.swap(slots_);
        slots_.assign(capacity, 0);
        for (const std::uint64_t slot : old) {
            if (slot != 0) {
                Place(slot);
            }
        }
    }

    std::vector<std::uint64_t> slots_;
    std::size_t used_ = 0;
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

inline std::string_view Trimmed(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') {
        ++b;
    }
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') {
        --e;
    }
    return s.substr(b, e - b);
}

// The end of the line that starts at p (its first CR or LF, or the end of the text) and its
// first "=" (nullptr when it has none), found in one pass.
struct LineScan {
    const char* end;
    const char* equals;
};

LineScan ScanLine(const char* p, const char* end) {
    const char* equals = nullptr;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i eq = _mm_set1_epi8('=');
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto ends = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr))));
        if (equals == nullptr) {
            const auto eqs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, eq)));
            // An "=" counts only before the line end.
            const unsigned before = ends == 0 ? eqs : eqs & ((ends & (0u - ends)) - 1);
            if (before != 0) {
                equals = p + __builtin_ctz(before);
            }
        }
        if (ends != 0) {
            return {p + __builtin_ctz(ends), equals};
        }
        p += 16;
    }
#endif
    for (; p < end && *p != '\n' && *p != '\r'; ++p) {
        if (equals == nullptr && *p == '=') {
            equals = p;
        }
    }
    return {p, equals};
}

QString CheckText(const QString& text, const char* what) {
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n') {
            return QStringLiteral("The %1 \"%2\" holds a line break")
                .arg(QLatin1StringView(what), text);
        }
    }
    if (!text.isEmpty() && (text.front().unicode() <= ' ' || text.back().unicode() <= ' ')) {
        return QStringLiteral("The %1 \"%2\" begins or ends with a blank")
            .arg(QLatin1StringView(what), text);
    }
    return {};
}

// The loaded file: allocated without being cleared, since the read fills it.
// Large buffers are mapped on their own and asked for huge pages, which the read then fills
// with a few page faults instead of one for every 4 KiB.
class FileBuffer {
  public:
    FileBuffer() = default;
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;
    ~FileBuffer() { Release(); }

    void Allocate(std::size_t n) {
        Release();
        size = n;
        if (n >= kMapThreshold) {
            const std::size_t length = n + kHugePage;
            void* base =
                mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (base != MAP_FAILED) {
                mapBase_ = base;
                mapLength_ = length;
                const auto address = reinterpret_cast<std::uintptr_t>(base);
                bytes_ = reinterpret_cast<char*>((address + kHugePage - 1) & ~(kHugePage - 1));
#if defined(MADV_HUGEPAGE)
                madvise(bytes_, n, MADV_HUGEPAGE);
#endif
                return;
            }
        }
        bytes_ = new char[n == 0 ? 1 : n];
    }
    const char* data() const {
        return bytes_;
    }
    char* data() {
        return bytes_;
    }
    std::size_t size = 0;

  private:
    static constexpr std::size_t kMapThreshold = 1u << 20;
    static constexpr std::size_t kHugePage = 2u << 20;
    void Release() {
        if (mapBase_ != nullptr) {
            munmap(mapBase_, mapLength_);
        } else {
            delete[] bytes_;
        }
        bytes_ = nullptr;
        mapBase_ = nullptr;
        mapLength_ = 0;
    }
    char* bytes_ = nullptr;
    void* mapBase_ = nullptr;
    std::size_t mapLength_ = 0;
};

}  // namespace

struct IniStore::Data {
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

// One pass over the file bytes; every name and value stays where it is in the buffer.
void IniStore::Data::Parse() {
    const char* p = fileBytes.data();
    const char* const end = p + fileBytes.size;
    if (std::string_view(p, static_cast<std::size_t>(end - p)).starts_with(kByteOrderMark)) {
        p += kByteOrderMark.size();
    }
    Section* current = nullptr;
    while (p < end) {
        const LineScan scan = ScanLine(p, end);
        const std::string_view line =
            Trimmed(std::string_view(p, static_cast<std::size_t>(scan.end - p)));
        p = scan.end;
        if (p < end) {
            p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
        }
        if (line.empty()) {
            continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            const std::string_view name = Trimmed(line.substr(1, line.size() - 2));
            const std::uint32_t hash = FoldedHash(name);
            std::int64_t found = FindSection(name, hash);
            if (found < 0) {
                // Sections of one file tend to be alike: size the new one as the last.
                const std::size_t expected = current != nullptr ? current->entries.size() : 0;
                found =
                    static_cast<std::int64_t>(AddSection(FileSpan(name.data(), name.size()), hash));
                Section& fresh = sections[static_cast<std::size_t>(found)];
                fresh.entries.reserve(expected);
                fresh.index.ReserveEmpty(expected);
            }
            current = &sections[static_cast<std::size_t>(found)];
            continue;
        }
        const Span whole = FileSpan(line.data(), line.size());
        if (current == nullptr) {
            preamble.push_back(whole);
            continue;
        }
        if (scan.equals == nullptr || line.front() == ';') {
            current->entries.push_back({whole, {}, 0, Kind::kOpaque});
            continue;
        }
        const auto eq = static_cast<std::size_t>(scan.equals - line.data());
        const std::string_view key = Trimmed(line.substr(0, eq));
        const std::string_view value = Trimmed(line.substr(eq + 1));
        const Span keySpan = FileSpan(key.data(), key.size());
        const Span valueSpan = FileSpan(value.data(), value.size());
        const std::uint32_t hash = FoldedHash(key);
        Section& in = *current;
        const std::int64_t earlier = in.index.FindOrInsert(
            hash, static_cast<std::uint32_t>(in.entries.size()), [&](std::uint32_t q) {
                const Entry& e = in.entries[q];
                return e.kind == Kind::kLive && FoldedEqual(View(e.key), key);
            });
        // A later copy of a key is kept for the file but never read.
        in.entries.push_back(
            {keySpan, valueSpan, hash, earlier >= 0 ? Kind::kHidden : Kind::kLive});
        if (earlier >= 0) {
            ++in.hidden;
        }
    }
}

IniStore::IniStore() : d_(std::make_unique<Data>()) {}

IniStore::IniStore(const QString& filePath) : IniStore() {
    LoadFile(filePath);
}

IniStore::~IniStore() = default;
IniStore::IniStore(IniStore&&) noexcept = default;
IniStore& IniStore::operator=(IniStore&&) noexcept = default;

IoResult IniStore::LoadFile(const QString& filePath) {
    filePath_ = filePath;
    auto fresh = std::make_unique<Data>();
    QFile file(filePath);
    if (!file.exists()) {
        d_ = std::move(fresh);
        return IoResult::Success();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        d_ = std::move(fresh);
        return IoResult::Failure(
            QStringLiteral("Cannot read %1: %2").arg(filePath, file.errorString()));
    }
    const qint64 size = file.size();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxArena) {
        d_ = std::move(fresh);
        return IoResult::Failure(
            QStringLiteral("Cannot read %1: the file is too large").arg(filePath));
    }
    fresh->fileBytes.Allocate(static_cast<std::size_t>(size));
    const qint64 got = size == 0 ? 0 : file.read(fresh->fileBytes.data(), size);
    if (got != size) {
        d_ = std::make_unique<Data>();
        return IoResult::Failure(
            QStringLiteral("Cannot read %1: %2").arg(filePath, file.errorString()));
    }
    fresh->Parse();
    d_ = std::move(fresh);
    return IoResult::Success();
}

void IniStore::LoadFromBytes(std::string_view bytes) {
    auto fresh = std::make_unique<Data>();
    bytes = bytes.substr(0, kMaxArena);
    fresh->fileBytes.Allocate(bytes.size());
    if (!bytes.empty()) {
        std::memcpy(fresh->fileBytes.data(), bytes.data(), bytes.size());
    }
    fresh->Parse();
    d_ = std::move(fresh);
}

// Hands the whole file, piece by piece, to put(std::string_view).
template <class Put>
void IniStore::Data::Emit(Put&& put) const {
    constexpr std::string_view kEnd = "\r\n";
    // A first line that itself begins with a byte-order mark keeps it behind a real one, since
    // loading skips one.
    if (!preamble.empty() && View(preamble.front()).starts_with(kByteOrderMark)) {
        put(kByteOrderMark);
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

IoResult IniStore::UpdateFile() const {
    if (filePath_.isEmpty()) {
        return IoResult::Failure(QStringLiteral("The store has no file name"));
    }
    // A temporary file in the same folder, renamed over the old file only when every byte is on
    // disk. The text is streamed through a small buffer rather than built whole in memory.
    AtomicFileWriter file(filePath_);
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
    d_->Emit([&](std::string_view text) {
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

QString IniStore::ReadString(const QString& section, const QString& key,
                             const QString& defaultValue) const {
    const Entry* e = d_->EntryFor(d_->SectionFor(section), key);
    if (e == nullptr) {
        return defaultValue;
    }
    const std::string_view v = d_->View(e->value);
    return DecodeStoredText(v);
}

IoResult IniStore::WriteString(const QString& section, const QString& key, const QString& value) {
    for (const QString& reason : {CheckSectionName(section), CheckKey(key), CheckValue(value)}) {
        if (!reason.isEmpty()) {
            return IoResult::Failure(reason);
        }
    }
    // "[k=v]" would load as a section.
    if (key.startsWith(u'[') && (value.isEmpty() ? key.endsWith(u']') : value.endsWith(u']'))) {
        return IoResult::Failure(
            QStringLiteral("The entry \"%1=%2\" would read as a section").arg(key, value));
    }
    const Utf8Text sectionUtf8(section);
    const Utf8Text keyUtf8(key);
    const Utf8Text valueUtf8(value);
    const std::string_view sv = sectionUtf8.view();
    const std::string_view kv = keyUtf8.view();
    const std::string_view vv = valueUtf8.view();
    if (d_->written.size() + sv.size() + kv.size() + vv.size() > kMaxArena) {
        return IoResult::Failure(QStringLiteral("The store is full"));
    }

    const std::uint32_t sectionHash = FoldedHash(sv);
    std::int64_t sp = d_->FindSection(sv, sectionHash);
    if (sp < 0) {
        sp = static_cast<std::int64_t>(d_->AddSection(d_->Store(sv), sectionHash));
    }
    Section& s = d_->sections[static_cast<std::size_t>(sp)];
    const std::uint32_t keyHash = FoldedHash(kv);
    const std::int64_t ep = d_->FindEntry(s, kv, keyHash);
    if (ep < 0) {
        d_->AddEntry(s, d_->Store(kv), d_->Store(vv), keyHash);
        return IoResult::Success();
    }
    Entry& e = s.entries[static_cast<std::size_t>(ep)];
    if (d_->View(e.value) != vv) {
        d_->Discard(e.value);
        e.value = d_->Store(vv);
    }
    d_->DropHiddenCopies(s, kv, keyHash);
    d_->CompactWrittenIfWasteful();
    return IoResult::Success();
}

QStringList IniStore::ReadSection(const QString& section) const {
    QStringList keys;
    if (const Section* s = d_->SectionFor(section)) {
        keys.reserve(static_cast<qsizetype>(s->entries.size()));
        for (const Entry& e : s->entries) {
            if (e.kind == Kind::kLive) {
                const std::string_view k = d_->View(e.key);
                keys.append(DecodeStoredText(k));
            }
        }
    }
    return keys;
}

std::vector<std::pair<QString, QString>> IniStore::ReadSectionEntries(
    const QString& section) const {
    std::vector<std::pair<QString, QString>> entries;
    if (const Section* s = d_->SectionFor(section)) {
        for (const Entry& e : s->entries) {
            if (e.kind == Kind::kLive) {
                const std::string_view k = d_->View(e.key);
                const std::string_view v = d_->View(e.value);
                entries.emplace_back(DecodeStoredText(k), DecodeStoredText(v));
            }
        }
    }
    return entries;
}

QStringList IniStore::ReadSections() const {
    QStringList names;
    for (const Section& s : d_->sections) {
        if (!s.erased) {
            const std::string_view n = d_->View(s.name);
            names.append(DecodeStoredText(n));
        }
    }
    return names;
}

bool IniStore::SectionExists(const QString& section) const {
    return d_->SectionFor(section) != nullptr;
}

bool IniStore::ValueExists(const QString& section, const QString& key) const {
    return d_->EntryFor(d_->SectionFor(section), key) != nullptr;
}

void IniStore::EraseSection(const QString& section) {
    Section* s = d_->SectionFor(section);
    if (s == nullptr) {
        return;
    }
    d_->Discard(s->name);
    for (const Entry& e : s->entries) {
        d_->Discard(e.key);
        d_->Discard(e.value);
    }
    s->erased = true;
    std::vector<Entry>().swap(s->entries);
    s->index.Clear();
    ++d_->erasedSections;
    d_->CompactSectionsIfSparse();
    d_->CompactWrittenIfWasteful();
}

void IniStore::DeleteKey(const QString& section, const QString& key) {
    Section* s = d_->SectionFor(section);
    if (s == nullptr) {
        return;
    }
    const Utf8Text utf8(key);
    const std::string_view kv = utf8.view();
    const std::uint32_t hash = FoldedHash(kv);
    const std::int64_t p = d_->FindEntry(*s, kv, hash);
    if (p < 0) {
        return;
    }
    Entry& e = s->entries[static_cast<std::size_t>(p)];
    e.kind = Kind::kDeleted;
    d_->Discard(e.key);
    d_->Discard(e.value);
    ++s->deleted;
    d_->DropHiddenCopies(*s, kv, hash);
    d_->CompactSectionIfSparse(*s);
    d_->CompactWrittenIfWasteful();
}

int IniStore::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const Entry* e = d_->EntryFor(d_->SectionFor(section), key);
    if (e == nullptr) {
        return defaultValue;
    }
    return ParseIntegerText(d_->View(e->value)).value_or(defaultValue);
}

IoResult IniStore::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool IniStore::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

IoResult IniStore::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double IniStore::ReadDateTime(const QString& section, const QString& key, double defaultValue,
                              const QLocale& locale) const {
    const QString text = ReadString(section, key);
    if (text.isEmpty()) {
        return defaultValue;
    }
    const std::optional<QDateTime> parsed = ParseDateTimeText(text, locale);
    return parsed ? OleDateFromDateTime(*parsed) : defaultValue;
}

IoResult IniStore::WriteDateTime(const QString& section, const QString& key, double oleDate,
                                 const QLocale& locale) {
    const QDateTime moment = DateTimeFromOleDate(oleDate);
    if (!moment.isValid()) {
        return IoResult::Failure(QStringLiteral("%1 is not a date").arg(oleDate));
    }
    return WriteString(section, key, DateTimeText(moment, locale));
}

IoResult IniStore::WriteFloat(const QString& section, const QString& key, double value,
                              const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return WriteString(section, key, plain.toString(value, 'g', 15));
}

QString IniStore::CheckSectionName(const QString& name) {
    return CheckText(name, "section name");
}

QString IniStore::CheckKey(const QString& key) {
    QString reason = CheckText(key, "key");
    if (reason.isEmpty() && key.contains(u'=')) {
        reason = QStringLiteral("The key \"%1\" holds \"=\"").arg(key);
    }
    if (reason.isEmpty() && key.startsWith(u';')) {
        reason = QStringLiteral("The key \"%1\" begins with \";\"").arg(key);
    }
    return reason;
}

QString IniStore::CheckValue(const QString& value) {
    return CheckText(value, "value");
}

}  // namespace vorkel::ini
