// Reading one section as stored bytes, for walks over large sections.

#include "core/ini/case_fold.h"
#include "core/ini/ini_store.h"
#include "core/ini/store_data.h"

namespace vorkel::ini {

// The reader holds a null section when the name is not found, and every query on it then answers
// empty.
IniStore::SectionReader IniStore::ReadSectionBytes(const QString& section) const {
    return SectionReader(d_.get(), d_->SectionFor(section));
}

// Hidden copies, opaque lines and deleted entries are not counted.
std::size_t IniStore::SectionReader::KeyCount() const {
    if (section_ == nullptr) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(section_->entries.begin(), section_->entries.end(),
                      [](const internal::Entry& e) { return e.kind == internal::Kind::kLive; }));
}

void IniStore::SectionReader::ForEachEntry(
    const std::function<void(std::string_view key, std::string_view value)>& visit) const {
    if (section_ == nullptr) {
        return;
    }
    const std::vector<internal::Entry>& entries = section_->entries;
    for (std::size_t p = 0; p < entries.size(); ++p) {
        if (entries[p].kind == internal::Kind::kLive) {
            // Records the index after the visited entry, so a Value call made inside visit can
            // match the next entry without a hash lookup.
            next_ = p + 1;
            visit(data_->View(entries[p].key), data_->View(entries[p].value));
        }
    }
    // Cleared after the walk, so Value calls outside a walk skip the neighbour shortcut.
    next_ = 0;
}

std::optional<std::string_view> IniStore::SectionReader::Value(std::string_view key) const {
    if (section_ == nullptr) {
        return std::nullopt;
    }
    // Live entries hold each key once, so a live neighbour with the key is the one.
    if (next_ > 0 && next_ < section_->entries.size()) {
        const internal::Entry& e = section_->entries[next_];
        if (e.kind == internal::Kind::kLive && FoldedEqual(data_->View(e.key), key)) {
            return data_->View(e.value);
        }
    }
    // Falls back to the section's hash index, which matches only live entries.
    const std::int64_t p = data_->FindEntry(*section_, key, FoldedHash(key));
    if (p < 0) {
        return std::nullopt;
    }
    return data_->View(section_->entries[static_cast<std::size_t>(p)].value);
}

}  // namespace vorkel::ini
