// Loading: reading the file and the one pass that indexes its lines where they lie.

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/ini/disk_stamp.h"
#include "core/ini/ini_store.h"
#include "core/ini/store_data.h"

namespace vorkel::ini {
namespace {

using internal::kByteOrderMark;
using internal::kMaxArena;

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

}  // namespace

namespace {

// A file saved as UTF-16 with its byte-order mark (as some editors write it) is read as the same
// text in UTF-8; the next save writes it as UTF-8.
void RecodeUtf16(internal::FileBuffer& buffer) {
    const std::string_view bytes(buffer.data(), buffer.size);
    QStringDecoder decoder;
    if (bytes.starts_with("\xFF\xFE")) {
        decoder = QStringDecoder(QStringDecoder::Utf16LE);
    } else if (bytes.starts_with("\xFE\xFF")) {
        decoder = QStringDecoder(QStringDecoder::Utf16BE);
    } else {
        return;
    }
    const QByteArray utf8 =
        QString(decoder.decode(QByteArrayView(bytes.data(), bytes.size()))).toUtf8();
    buffer.Allocate(static_cast<std::size_t>(utf8.size()));
    if (!utf8.isEmpty()) {
        std::memcpy(buffer.data(), utf8.constData(), static_cast<std::size_t>(utf8.size()));
    }
}

}  // namespace

// One pass over the file bytes; every name and value stays where it is in the buffer.
void IniStore::Data::Parse() {
    RecodeUtf16(fileBytes);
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

IoResult IniStore::LoadFile(const QString& filePath) {
    filePath_ = filePath;
    modified_ = false;
    stamp_.reset();
    auto fresh = std::make_unique<Data>();
    QFile file(filePath);
    if (!file.exists()) {
        d_ = std::move(fresh);
        stamp_ = DiskStamp{};
        return IoResult::Success();
    }
    // Only a regular file is read: opening a pipe would wait for a writer for ever, and a folder
    // or a device is no data file.
    if (!QFileInfo(filePath).isFile()) {
        d_ = std::move(fresh);
        return IoResult::Failure(
            QStringLiteral("Cannot read %1: it is not a regular file").arg(filePath));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        d_ = std::move(fresh);
        return IoResult::Failure(
            QStringLiteral("Cannot read %1: %2").arg(filePath, file.errorString()));
    }
    // Taken from the file that is read, so that a later change on disk shows as one.
    const DiskStamp stamp = internal::StampOfOpenFile(file.handle());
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
    stamp_ = stamp;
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
    // The bytes are not the file's: a save writes them.
    modified_ = true;
}

}  // namespace vorkel::ini
