#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <limits>
#include <vector>

#include "core/app/catalogue_queries.h"

namespace vorkel::gui {

// The picture list's data in a compact form: a fixed record per picture and the texts that must
// stay (full path, picture id, date-time text) side by side in one buffer, so that a row costs
// its characters and a few figures, not a string object and an allocation per text. Folder ids
// are kept once each. Filled by a showing (as its PictureSink).
class PictureTable : public app::PictureSink {
  public:
    static constexpr qint32 kNotANumber = std::numeric_limits<qint32>::min();

    struct Row {
        qsizetype text = 0;  // where the full path begins; the id and the date-time follow it
        quint32 pathLength = 0;
        quint32 idLength = 0;
        quint32 dateTimeLength = 0;
        quint32 folder = 0;  // index into the folder ids
        qint64 sizeKB = -1;  // -1 without description
        qint32 width = 0;    // kNotANumber for a hand-edited text that is not a number
        qint32 height = 0;
    };

    void Reserve(std::size_t pictures) override;
    void Add(const app::ShownPicture& picture) override;
    // Gives back the memory kept for growth.
    void Squeeze();

    std::vector<Row>& rows() { return rows_; }
    const std::vector<Row>& rows() const { return rows_; }

    QStringView FullPath(const Row& row) const {
        return {text_.constData() + row.text, row.pathLength};
    }
    QStringView PictureId(const Row& row) const {
        return {text_.constData() + row.text + row.pathLength, row.idLength};
    }
    QStringView DateTime(const Row& row) const {
        return {text_.constData() + row.text + row.pathLength + row.idLength, row.dateTimeLength};
    }
    const QString& FolderId(const Row& row) const { return folderIds_[row.folder]; }

  private:
    std::vector<Row> rows_;
    QString text_;
    QStringList folderIds_;
};

}  // namespace vorkel::gui
