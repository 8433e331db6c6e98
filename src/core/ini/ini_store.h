#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/io_result.h"

namespace vorkel::ini {
namespace internal {
struct Section;
}

// An in-memory copy of an INI file: sections of "key=value" entries.
//
// - Section names and keys compare without regard to case, for every letter (UTF-8 text);
//   lookups are hashed. Bytes that are not valid UTF-8 (an old ANSI file) read as
//   Windows-1252 characters and are saved back as they were.
// - Sections keep file order and entries keep section order; a new key is appended to its
//   section, a changed key is rewritten in place, a new section is appended to the file.
// - Loading trims every line, skips empty lines, takes "[name]" as a section and splits entries
//   at the first "="; CR LF, LF and CR line ends are read and a UTF-8 byte-order mark is skipped.
//   A file in UTF-16 with its byte-order mark (either byte order) is read as its text, and saved
//   as UTF-8.
// - Saving writes each section as "[name]", its entries, and an empty line, with CR LF ends; the
//   file is replaced atomically.
// - Hand-edited oddities lose nothing: lines before the first section, comments and lines
//   without "=" are kept and written back, but are not entries. A key that appears twice in a
//   section reads as its first value; writing or deleting that key drops the later copies. A
//   section that appears twice (in any letter case) is merged into the first.
// - Writers refuse, with the reason, a section name, key or value that would not load back
//   unchanged (a line break, leading or trailing blanks, a key with "=" or starting with ";",
//   an entry that would read as "[section]"), and change nothing then. Whatever was loaded can
//   be written back.
class IniStore {
  public:
    IniStore();
    // Loads the file; a missing or unreadable file gives an empty store (see LoadFile).
    explicit IniStore(const QString& filePath);
    ~IniStore();
    IniStore(IniStore&&) noexcept;
    IniStore& operator=(IniStore&&) noexcept;
    IniStore(const IniStore&) = delete;
    IniStore& operator=(const IniStore&) = delete;

    // The file that UpdateFile writes.
    const QString& FileName() const { return filePath_; }
    void SetFileName(const QString& filePath) { filePath_ = filePath; }

    // Sets the file name and loads it. A missing file is an empty store and a success; a file
    // that cannot be read, or is not a regular file (a pipe, a folder: never opened), is a
    // failure with the reason, and the store then holds nothing.
    IoResult LoadFile(const QString& filePath);
    // Replaces the contents with the given file bytes.
    void LoadFromBytes(std::string_view bytes);
    // The whole file as UpdateFile writes it.
    QByteArray SaveToBytes() const;
    // Writes the whole store to FileName() atomically. On failure the old file and the store
    // are untouched and the result says why. A file that another program changed since it was
    // loaded or saved here is never overwritten silently:
    //  - the store holds no change of its own: the file is loaded again and nothing is written;
    //  - it does: the other version is kept beside it first ("<file>.outside.bak", an older
    //    copy never replaced, see KeepCopy), then the store is written; when no copy can be
    //    kept nothing is written and the result says why.
    // Either way the outside-edit handler is told in a sentence. A store without changes whose
    // file is as it was writes nothing; a missing file is always written.
    IoResult UpdateFile();
    // Whether the store holds changes that its file does not (since LoadFile or the last save).
    // A write of the value a key already holds is no change.
    bool Modified() const { return modified_; }
    // Called with a sentence for the user whenever UpdateFile met a file changed by another
    // program (reloaded, or kept beside it).
    void SetOutsideEditHandler(std::function<void(const QString& sentence)> handler) {
        outsideEditHandler_ = std::move(handler);
    }

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    IoResult WriteString(const QString& section, const QString& key, const QString& value);
    // The section's keys in order (each key once); empty for a missing section.
    QStringList ReadSection(const QString& section) const;
    // The section's keys with their values, in order.
    std::vector<std::pair<QString, QString>> ReadSectionEntries(const QString& section) const;
    // All section names in file order.
    QStringList ReadSections() const;
    bool SectionExists(const QString& section) const;
    // A key whose value is empty exists.
    bool ValueExists(const QString& section, const QString& key) const;
    // Neither fails when the section or key is absent.
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // Decimal; "0x", "0X" or "$" hexadecimal (32-bit, so "$FFFFFFFF" is -1) and a leading sign
    // are read too. An empty value or one that does not convert gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    IoResult WriteInteger(const QString& section, const QString& key, int value);
    // Read as an integer, non-zero is true; written as "1" or "0".
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    IoResult WriteBool(const QString& section, const QString& key, bool value);
    // OLE dates (days since 30 Dec 1899) stored as date-time text (see date_time_text.h).
    double ReadDateTime(const QString& section, const QString& key, double defaultValue,
                        const QLocale& locale = QLocale::system()) const;
    IoResult WriteDateTime(const QString& section, const QString& key, double oleDate,
                           const QLocale& locale = QLocale::system());
    // Up to 15 significant digits with the locale's decimal separator, no group separators.
    IoResult WriteFloat(const QString& section, const QString& key, double value,
                        const QLocale& locale = QLocale::system());

    // Why a section name, key or value cannot be written; empty when it can.
    static QString CheckSectionName(const QString& name);
    static QString CheckKey(const QString& key);
    static QString CheckValue(const QString& value);

  private:
    struct Data;

  public:
    // One section's entries as stored bytes (UTF-8; decode with DecodeStoredText), for walks over
    // large sections without a copy per entry. Valid while the store is not changed.
    class SectionReader {
      public:
        bool exists() const { return section_ != nullptr; }
        // The keys of the section (each key once), as ReadSection counts them.
        std::size_t KeyCount() const;
        // Calls visit(key, value) for each key of the section in order, as ReadSectionEntries.
        void ForEachEntry(
            const std::function<void(std::string_view key, std::string_view value)>& visit) const;
        // The value of a key (given as UTF-8 or stored bytes; letter case ignored); nothing when
        // the key is absent. During ForEachEntry the entry after the one visited is tried first,
        // as records that belong together are written together.
        std::optional<std::string_view> Value(std::string_view key) const;

      private:
        friend class IniStore;
        SectionReader(const Data* data, const internal::Section* section)
            : data_(data), section_(section) {}
        const Data* data_;
        const internal::Section* section_;
        mutable std::size_t next_ = 0;  // the position after the entry being visited
    };
    // The reader of `section`; one that does not exist when the section is absent.
    SectionReader ReadSectionBytes(const QString& section) const;

  public:
    // What identifies the file's contents on disk without reading them.
    struct DiskStamp {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0;
        bool operator==(const DiskStamp&) const = default;
    };

  private:
    void TellOutsideEdit(const QString& sentence) const;

    QString filePath_;
    std::unique_ptr<Data> d_;
    bool modified_ = false;
    // The file as it was when loaded or saved here; unknown before either.
    std::optional<DiskStamp> stamp_;
    std::function<void(const QString&)> outsideEditHandler_;
};

}  // namespace vorkel::ini
