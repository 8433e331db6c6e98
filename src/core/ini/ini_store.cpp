/*
 * Implements IniStore's reads and writes over its Data. Writers check the text first and change
 * nothing on failure. They then encode names to UTF-8 and find sections and keys by FoldedHash.
 * Stored strings enter through Store and are released with Discard. Deleting a key or erasing a
 * section marks it and raises a counter instead of removing it, and the compaction helpers run
 * after that. Readers decode stored bytes with DecodeStoredText. Typed values go through
 * WriteString or are parsed from the raw value.
 */
#include "core/ini/ini_store.h"

#include <string_view>

#include "core/ini/case_fold.h"
#include "core/ini/date_time_text.h"
#include "core/ini/integer_text.h"
#include "core/ini/store_data.h"
#include "core/ini/utf8_text.h"

namespace vorkel::ini {
namespace {

using internal::Entry;
using internal::Kind;
using internal::kMaxArena;
using internal::Section;

QString CheckText(const QString& text, const char* what) {
    for (const QChar c : text) {
        // A line break would split the text over two lines of the file.
        if (c == u'\r' || c == u'\n') {
            return QStringLiteral("The %1 \"%2\" holds a line break")
                .arg(QLatin1StringView(what), text);
        }
    }
    // Any character up to U+0020 counts as a blank at either end, tabs and control characters
    // included, since loading trims every line.
    if (!text.isEmpty() && (text.front().unicode() <= ' ' || text.back().unicode() <= ' ')) {
        return QStringLiteral("The %1 \"%2\" begins or ends with a blank")
            .arg(QLatin1StringView(what), text);
    }
    return {};
}

}  // namespace

IniStore::IniStore() : d_(std::make_unique<Data>()) {}

IniStore::IniStore(const QString& filePath) : IniStore() {
    // A file that cannot be read leaves the store empty; LoadFile says why to callers who ask.
    (void)LoadFile(filePath);
}

IniStore::~IniStore() = default;
IniStore::IniStore(IniStore&&) noexcept = default;
IniStore& IniStore::operator=(IniStore&&) noexcept = default;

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
    // All three checks run before the loop. The first non-empty reason, in the order section, key,
    // value, is the one returned.
    for (const QString& reason : {CheckSectionName(section), CheckKey(key), CheckValue(value)}) {
        if (!reason.isEmpty()) {
            return IoResult::Failure(reason);
        }
    }
    // "[k=v]" would load as a section.
    if (key.startsWith(u'[') && (value.isEmpty() ? key.endsWith(u']') : value.endsWith(u']'))) {
        // Example: key "[a" with value "b]" would be written as "[a=b]".
        return IoResult::Failure(
            QStringLiteral("The entry \"%1=%2\" would read as a section").arg(key, value));
    }
    const Utf8Text sectionUtf8(section);
    const Utf8Text keyUtf8(key);
    const Utf8Text valueUtf8(value);
    const std::string_view sv = sectionUtf8.view();
    const std::string_view kv = keyUtf8.view();
    const std::string_view vv = valueUtf8.view();
    // All three lengths count even when the section or key already exists, so the limit is met
    // before anything is stored.
    if (d_->written.size() + sv.size() + kv.size() + vv.size() > kMaxArena) {
        return IoResult::Failure(QStringLiteral("The store is full"));
    }

    // The hash is of case-folded UTF-8, so "Main" and "MAIN" find the same section; a missing
    // section is appended at the end.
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
        modified_ = true;
        return IoResult::Success();
    }
    Entry& e = s.entries[static_cast<std::size_t>(ep)];
    // Writing the value a key already holds leaves modified_ as it was. Otherwise the old bytes
    // are discarded before the new ones are stored.
    if (d_->View(e.value) != vv) {
        d_->Discard(e.value);
        e.value = d_->Store(vv);
        modified_ = true;
    }
    const std::size_t hiddenBefore = s.hidden;
    // Later copies of the key are dropped, since reads return the first one. Dropping any of them
    // alone counts as a change.
    d_->DropHiddenCopies(s, kv, keyHash);
    modified_ = modified_ || s.hidden != hiddenBefore;
    d_->CompactWrittenIfWasteful();
    return IoResult::Success();
}

QStringList IniStore::ReadSection(const QString& section) const {
    QStringList keys;
    if (const Section* s = d_->SectionFor(section)) {
        keys.reserve(static_cast<qsizetype>(s->entries.size()));
        for (const Entry& e : s->entries) {
            // Entries of any other kind are skipped, so each key appears once.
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
        // Erased sections stay in the vector, skipped here, until compaction.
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
    // The section is only marked erased. Its strings go back through Discard, and swapping with an
    // empty vector frees the entries' memory, which clear() would keep.
    d_->Discard(s->name);
    for (const Entry& e : s->entries) {
        d_->Discard(e.key);
        d_->Discard(e.value);
    }
    s->erased = true;
    modified_ = true;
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
    // The entry is marked and not removed, so that positions in the section's hash index stay
    // valid until it is rebuilt.
    e.kind = Kind::kDeleted;
    modified_ = true;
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
    // An empty or unparsable value gives the default, just as a missing key does.
    return ParseIntegerText(d_->View(e->value)).value_or(defaultValue);
}

IoResult IniStore::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool IniStore::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    // The default passes through as 1 or 0. Any non-zero value read, such as "-1" or "$FF", is
    // true.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

IoResult IniStore::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double IniStore::ReadDateTime(const QString& section, const QString& key, double defaultValue,
                              const QLocale& locale) const {
    const QString text = ReadString(section, key);
    // A missing key and an empty value both give the default, since ReadString's default is empty.
    if (text.isEmpty()) {
        return defaultValue;
    }
    const std::optional<QDateTime> parsed = ParseDateTimeText(text, locale);
    return parsed ? OleDateFromDateTime(*parsed) : defaultValue;
}

IoResult IniStore::WriteDateTime(const QString& section, const QString& key, double oleDate,
                                 const QLocale& locale) {
    const QDateTime moment = DateTimeFromOleDate(oleDate);
    // A non-finite or out-of-range OLE date is refused before anything is written.
    if (!moment.isValid()) {
        return IoResult::Failure(QStringLiteral("%1 is not a date").arg(oleDate));
    }
    return WriteString(section, key, DateTimeText(moment, locale));
}

IoResult IniStore::WriteFloat(const QString& section, const QString& key, double value,
                              const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // With a comma as decimal separator, 1234.5 is written "1234,5".
    return WriteString(section, key, plain.toString(value, 'g', 15));
}

QString IniStore::CheckSectionName(const QString& name) {
    return CheckText(name, "section name");
}

QString IniStore::CheckKey(const QString& key) {
    QString reason = CheckText(key, "key");
    // Loading splits an entry at its first "=", so a key holding one would come back cut short.
    if (reason.isEmpty() && key.contains(u'=')) {
        reason = QStringLiteral("The key \"%1\" holds \"=\"").arg(key);
    }
    // A key starting with ";" would not load back as an entry.
    if (reason.isEmpty() && key.startsWith(u';')) {
        reason = QStringLiteral("The key \"%1\" begins with \";\"").arg(key);
    }
    return reason;
}

QString IniStore::CheckValue(const QString& value) {
    return CheckText(value, "value");
}

}  // namespace vorkel::ini
