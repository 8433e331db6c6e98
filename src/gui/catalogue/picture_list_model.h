#pragma once

#include <QAbstractTableModel>
#include <limits>
#include <vector>

#include "core/catalogue/category_view.h"

namespace vorkel::gui {

// The picture list's rows: the pictures of the shown category in the catalogue's order until a
// header is clicked. Nine columns: "Name", "Type", "Size", "Width", "Height", "Date and Time of
// addition", "Full path" and the hidden "id" and "dir". A row keeps the full path (shared with
// the catalogue), the ids and the date-time text; names, types and figures are made when a cell
// is drawn, so a row costs what its visible cells cost.
class PictureListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { kName, kType, kSize, kWidth, kHeight, kDateTime, kFullPath, kId, kDir, kColumns };
    enum Role {
        SortRole = Qt::UserRole + 1,  // the number behind "95K", "800"; the text elsewhere
        PictureIdRole,                // always set, also for a record without description
        FolderIdRole,                 // " " for a picture of a Listed category
        FullPathRole,                 // always set
    };

    explicit PictureListModel(QObject* parent = nullptr);

    // The rows of a showing, in the catalogue's order.
    void SetRows(std::vector<catalogue::PictureRow> rows);
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Sorts by one column with its rule (text without regard to a-z case; sizes, widths and
    // heights by number; the date-time as text). Equal keys keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The caption ("Name") of a row: the file name without its extension.
    QString Caption(int row) const;
    QString FullPath(int row) const;
    QString PictureId(int row) const;
    QString FolderId(int row) const;
    bool HasDescription(int row) const;

  private:
    struct Row {
        QString fullPath;  // shared with the catalogue's value for a Listed picture
        QString pictureId;
        QString folderId;
        QString dateTime;
        qint64 sizeKB = -1;  // -1 without description
        qint32 width = 0;    // kNotANumber for a hand-edited text that is not a number
        qint32 height = 0;
    };

    static constexpr qint32 kNotANumber = std::numeric_limits<qint32>::min();

    QString Text(const Row& row, int column) const;

    std::vector<Row> rows_;
};

}  // namespace vorkel::gui
