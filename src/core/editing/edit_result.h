#pragma once

#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/common/io_result.h"
#include "core/ini/ini_store.h"

// What a catalogue edit gives back: its outcome, every section it changed as it stood before
// (enough to undo it), and what the window shows afterwards.
namespace vorkel::editing {

// A section as it stood before an edit first touched it.
struct SectionBefore {
    QString section;
    bool existed = false;
    std::vector<std::pair<QString, QString>> entries;
};

// Records the state of each section the first time an edit is about to write or erase it.
class ChangeLog {
  public:
    explicit ChangeLog(const ini::IniStore& store) : store_(store) {}
    // Call before the first write to or erasure of `section` (a full section name).
    void Touch(const QString& section);
    std::vector<SectionBefore> Take() { return std::move(before_); }
    bool Empty() const { return before_.empty(); }

  private:
    const ini::IniStore& store_;
    std::vector<SectionBefore> before_;
};

// The summary figures of a category as the category list shows them.
struct CategoryFigures {
    qint64 amount = 0;
    qint64 kilobytes = 0;
    int type = 0;
};

struct [[nodiscard]] EditResult {
    // A failure says why; what the edit changed before it failed is still listed in `changes`
    // (most edits refuse before they change anything).
    IoResult result;
    // Every section written or erased, as it stood before, in the order first touched.
    std::vector<SectionBefore> changes;
    // The category to show anew and make current afterwards; empty when none remains.
    QString category;
    int categoryType = 0;
    // The figures of `category` after the edit (before it is shown anew).
    CategoryFigures figures;
    // The last picture file recorded, for the picture list to select.
    QString pictureToSelect;
    // Folder ids were taken: "directory_idfree" must follow the counter.
    bool folderIdsTaken = false;
    // Pictures that the catalogue cannot hold (see catalogue::ScanOutcome).
    QStringList skippedNames;
    // The scan context asked to stop; what was recorded before is complete and kept.
    bool stopped = false;

    bool Changed() const { return !changes.empty(); }
};

// Puts every section of `changes` back as it stood (in reverse order of touching). Sections
// that were new are erased. Positions in the file may differ from before.
void RestoreSections(ini::IniStore& store, const std::vector<SectionBefore>& changes);

// The figures of a category from the catalogue: for a Listed category its picture records and
// their rounded kilobytes; for a Monitoring one the sums of its folder sections' summaries.
CategoryFigures FiguresOf(const ini::IniStore& store, const QString& category);

}  // namespace vorkel::editing
