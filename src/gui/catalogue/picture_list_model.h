#pragma once

#include "gui/catalogue/picture_table.h"
#include "gui/catalogue/row_table_model.h"

namespace vorkel::gui {

// The picture list's rows: the pictures of the shown category in the catalogue's order until a
// header is clicked. Nine columns: "Name", "Type", "Size", "Width", "Height", "Date and Time of
// addition", "Full path" and the hidden "id" and "dir". The rows are a PictureTable (the full path,
// the picture id and the date-time text in one buffer, the figures as numbers); names, types and
// figure texts are made when a cell is drawn, so a row costs what its visible cells cost.
class PictureListModel : public RowTableModel {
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
    void SetRows(PictureTable table);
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
    // What tells a row from every other row of the showing: its folder id and picture id (two
    // files of one name in two folders share a caption; one file listed twice shares a path).
    QString RowKey(int row) const;

  private:
    using Row = PictureTable::Row;
    static constexpr qint32 kNotANumber = PictureTable::kNotANumber;

    // The text of a cell of the columns that sort as text, without a copy.
    QStringView TextView(const Row& row, int column) const;
    QString Text(const Row& row, int column) const;
    const Row& RowAt(int row) const { return table_.rows()[static_cast<std::size_t>(row)]; }

    PictureTable table_;
};

}  // namespace vorkel::gui
