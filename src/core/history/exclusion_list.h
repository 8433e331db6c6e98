#pragma once

#include <QSet>
#include <QString>

#include "core/common/io_result.h"

namespace vorkel::history {

// The pictures never to show ("Never show this picture"): kept by their full path in
// excluded.tsv in the data folder, apart from the catalogue, so that the catalogue keeps its
// format and a rescan of a folder keeps the exclusion. The record and the file stay; the changes
// only pass the picture over. Text as history.tsv: a first line naming the format, then one
// escaped path a line.
class ExclusionList {
  public:
    // A larger file is not one Vorkel wrote in any ordinary use; it is set aside unread.
    static constexpr qint64 kLargestFile = 256LL * 1024 * 1024;

    explicit ExclusionList(const QString& dataFolder);
    [[nodiscard]] const QString& Path() const { return path_; }

    // Reads the file; as HistoryFile::Load (a file that does not read is kept as a copy and the
    // list starts empty, with a sentence for the user; empty when it read or was absent).
    [[nodiscard]] QString Load();
    [[nodiscard]] IoResult Save() const;

    bool Contains(const QString& picture) const { return pictures_.contains(picture); }
    // True when the picture was not excluded before.
    bool Add(const QString& picture);
    // True when it was.
    bool Remove(const QString& picture);
    const QSet<QString>& Pictures() const { return pictures_; }

  private:
    QString path_;
    QSet<QString> pictures_;
    bool keepFile_ = false;  // not read and no copy kept: Save leaves it alone
};

}  // namespace vorkel::history
