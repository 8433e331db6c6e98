/*
 * Serves a PictureTable's rows to Qt views as a nine-column flat list model. SetRows swaps in a
 * whole table under a model reset. data() builds each cell's text on demand from the row's numbers
 * and the table's text through TextView and Text, and also answers the custom id and path roles. A
 * row with negative sizeKB counts as having no description and shows only its name, type and
 * date-time. sort() orders the rows by one column through a stable permutation that it hands to
 * Reorder.
 */
#include "gui/catalogue/picture_list_model.h"

#include <algorithm>
#include <numeric>

#include "gui/catalogue/list_sorting.h"
#include "gui/widgets/icons.h"

namespace vorkel::gui {
namespace {

// The file name of a path without its folder.
QStringView FileName(QStringView path) {
    // lastIndexOf gives -1 when there is no '/', so +1 keeps the whole text: "/a/b.jpg" gives
    // "b.jpg", "b.jpg" stays "b.jpg".
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QStringView CaptionOf(QStringView path) {
    const QStringView name = FileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // The last dot decides: "b.jpg" gives "b", "x.tar.gz" gives "x.tar", "noext" stays whole,
    // ".hidden" gives an empty caption.
    return dot < 0 ? name : name.left(dot);
}

}  // namespace

PictureListModel::PictureListModel(QObject* parent) : RowTableModel(parent) {}

void PictureListModel::SetRows(PictureTable table) {
    // The reset bracket makes attached views drop all indexes and selections before the table is
    // swapped.
    beginResetModel();
    table_ = std::move(table);
    table_.Squeeze();
    endResetModel();
}

void PictureListModel::Clear() {
    // Emptying goes through the same reset path as a fill, with a default-built table.
    SetRows({});
}

int PictureListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(table_.rows().size());
}

int PictureListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QString PictureListModel::RowKey(int row) const {
    // The 0x1f separator keeps folder "a" with picture "bc" apart from folder "ab" with picture
    // "c".
    return FolderId(row) + u'\x1f' + PictureId(row);
}

QString PictureListModel::Caption(int row) const {
    return CaptionOf(table_.FullPath(RowAt(row))).toString();
}

QString PictureListModel::FullPath(int row) const {
    return table_.FullPath(RowAt(row)).toString();
}

QString PictureListModel::PictureId(int row) const {
    return table_.PictureId(RowAt(row)).toString();
}

QString PictureListModel::FolderId(int row) const {
    return table_.FolderId(RowAt(row));
}

bool PictureListModel::HasDescription(int row) const {
    // A negative sizeKB marks a record without description.
    return RowAt(row).sizeKB >= 0;
}

QStringView PictureListModel::TextView(const Row& row, int column) const {
    const bool described = row.sizeKB >= 0;
    switch (column) {
        case kName:
            return CaptionOf(table_.FullPath(row));
        case kType: {
            const QStringView name = FileName(table_.FullPath(row));
            const qsizetype dot = name.lastIndexOf(u'.');
            // "b.jpg" gives "jpg". A name without a dot gives an empty type, not the whole name.
            return dot < 0 ? QStringView() : name.mid(dot + 1);
        }
        case kDateTime:
            // The date-time is shown even for a row without description.
            return table_.DateTime(row);
        case kFullPath:
            // Full path, id and dir cells are blank for undescribed rows, though FullPath(),
            // PictureId() and the roles still return them.
            return described ? table_.FullPath(row) : QStringView();
        case kId:
            return described ? table_.PictureId(row) : QStringView();
        case kDir:
            return described ? QStringView(table_.FolderId(row)) : QStringView();
        default:
            return {};
    }
}

QString PictureListModel::Text(const Row& row, int column) const {
    const bool described = row.sizeKB >= 0;
    auto figure = [](qint32 value) {
        // kNotANumber shows as an empty cell rather than a number.
        return value == kNotANumber ? QString() : QString::number(value);
    };
    switch (column) {
        case kSize:
            // An undescribed row's size cell holds a single space, not an empty string.
            return described ? QString::number(row.sizeKB) + u'K' : QStringLiteral(" ");
        case kWidth:
            return described ? figure(row.width) : QString();
        case kHeight:
            return described ? figure(row.height) : QString();
        case kDir:
            // The folder id is kept once for all its rows: shared, not copied.
            return described ? table_.FolderId(row) : QString();
        default:
            return TextView(row, column).toString();
    }
}

QVariant PictureListModel::data(const QModelIndex& index, int role) const {
    // The row is checked against rowCount() before RowAt indexes the table, which does no bounds
    // check itself.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Row& row = RowAt(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return Text(row, index.column());
        case Qt::ToolTipRole:
            // The tooltip reads the table directly, so it shows the path even where the cell is
            // blank.
            return index.column() == kFullPath ? QVariant(table_.FullPath(row).toString())
                                               : QVariant();
        case Qt::DecorationRole: {
            // Every row carries picture 0 of ilList before its name.
            static const QIcon kRowIcon = ListIcon("ilList", 0);
            return index.column() == kName ? QVariant(kRowIcon) : QVariant();
        }
        case Qt::TextAlignmentRole:
            if (index.column() == kSize || index.column() == kWidth || index.column() == kHeight) {
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            }
            return {};
        // Numeric columns give the raw stored number, which can be negative or kNotANumber. sort()
        // below builds its own keys and does not read this role.
        case SortRole:
            switch (index.column()) {
                case kSize:
                    return row.sizeKB;
                case kWidth:
                    return row.width;
                case kHeight:
                    return row.height;
                default:
                    return Text(row, index.column());
            }
        case PictureIdRole:
            // These roles skip the description check.
            return table_.PictureId(row).toString();
        case FolderIdRole:
            return table_.FolderId(row);
        case FullPathRole:
            return table_.FullPath(row).toString();
        default:
            return {};
    }
}

QVariant PictureListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        static const char* const kCaptions[kColumns] = {
            "Name",      "Type", "Size", "Width", "Height", "Date and Time of addition",
            "Full path", "id",   "dir"};
        // Captions are translated on each call, and a section out of range gets an empty caption.
        return section >= 0 && section < kColumns ? tr(kCaptions[section]) : QString();
    }
    if (role == Qt::TextAlignmentRole &&
        (section == kSize || section == kWidth || section == kHeight)) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

void PictureListModel::sort(int column, Qt::SortOrder order) {
    // An out-of-range column leaves the order unchanged.
    if (column < 0 || column >= kColumns) {
        return;
    }
    std::vector<Row>& rows = table_.rows();
    const bool numeric = column == kSize || column == kWidth || column == kHeight;
    // Indices are sorted instead of rows, and the rows are moved once at the end.
    std::vector<std::size_t> permutation(rows.size());
    std::iota(permutation.begin(), permutation.end(), std::size_t{0});
    const int sign = order == Qt::AscendingOrder ? 1 : -1;
    if (numeric) {
        // Rows without description (or a hand-edited text) count as 0.
        std::vector<qint64> keys(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const qint64 value =
                column == kSize ? r.sizeKB : (column == kWidth ? r.width : r.height);
            // An undescribed row or a missing figure sorts as 0: a width of kNotANumber ranks with
            // real zeros.
            keys[i] = r.sizeKB < 0 || value == kNotANumber ? 0 : value;
        }
        std::stable_sort(permutation.begin(), permutation.end(), [&](std::size_t a, std::size_t b) {
            // With sign -1 a larger key compares below a smaller one. Equal keys give 0, which is
            // never below 0, so ties keep their order in both directions.
            return sign * (keys[a] < keys[b] ? -1 : (keys[a] > keys[b] ? 1 : 0)) < 0;
        });
    } else {
        // Views into the table's text: sorting copies no text.
        std::vector<QStringView> keys(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // These keys are views into table_'s text and substrings of it, so no text is copied.
            keys[i] = TextView(rows[i], column);
        }
        std::stable_sort(permutation.begin(), permutation.end(), [&](std::size_t a, std::size_t b) {
            return sign * CompareText(keys[a], keys[b]) < 0;
        });
    }
    // The permutation lists the old row indices in their new order.
    Reorder(rows, permutation);
}

}  // namespace vorkel::gui
