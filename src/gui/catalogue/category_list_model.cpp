/*
 * A table model that holds the category rows as four strings each: name, type, amount and size.
 * Rows arrive all at once through SetRows, or one at a time through AddRow and RemoveRow. SetName
 * and SetFigures change cells in place and announce it through dataChanged. setData only reports a
 * name edit through nameEdited. sort reorders the rows themselves, so row numbers from RowOf hold
 * only until the next sort.
 */
#include "gui/catalogue/category_list_model.h"

#include <algorithm>
#include <numeric>

#include "gui/catalogue/list_sorting.h"

namespace vorkel::gui {

CategoryListModel::CategoryListModel(QObject* parent) : RowTableModel(parent) {}

// A missing amount or size gives an empty cell, but the size still gets its "K": 95 kilobytes
// becomes "95K", and no figure becomes "K".
CategoryListModel::Row CategoryListModel::FromSummary(const app::CategorySummary& category) {
    const auto figure = [](const std::optional<qint64>& value) {
        return value ? QString::number(*value) : QString();
    };
    return {category.name, QString::number(category.type), figure(category.amount),
            figure(category.kilobytes) + u'K'};
}

void CategoryListModel::SetRows(std::vector<Row> rows) {
    // The whole row set is replaced in one reset, so views lose their selection and current index;
    // callers block the selection signals around this.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// Appends a row with only the name; its type, amount and size stay empty until SetFigures. It
// returns the new row's index, which a later sort may move.
int CategoryListModel::AddRow(const QString& name) {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    rows_.push_back(Row{name, {}, {}, {}});
    endInsertRows();
    return row;
}

// Out-of-range rows are ignored, including the -1 that RowOf gives for an unknown name.
void CategoryListModel::RemoveRow(int row) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

// Returns the first row whose name matches without regard to letter case, or -1.
int CategoryListModel::RowOf(const QString& name) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// row must be an existing row; unlike RemoveRow, no range check is made here. Only the name cell
// is reported as changed.
void CategoryListModel::SetName(int row, const QString& name) {
    rows_[static_cast<std::size_t>(row)].name = name;
    Q_EMIT dataChanged(index(row, kName), index(row, kName));
}

void CategoryListModel::SetFigures(int row, const QString& type, const QString& amount,
                                   const QString& size) {
    Row& r = rows_[static_cast<std::size_t>(row)];
    r.type = type;
    r.amount = amount;
    r.size = size;
    Q_EMIT dataChanged(index(row, kType), index(row, kSize));
}

QStringList CategoryListModel::Names() const {
    QStringList names;
    names.reserve(static_cast<qsizetype>(rows_.size()));
    for (const Row& row : rows_) {
        names << row.name;
    }
    return names;
}

int CategoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CategoryListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QString CategoryListModel::Cell(const Row& row, int column) const {
    switch (column) {
        case kName:
            return row.name;
        case kType:
            return row.type;
        case kAmount:
            return row.amount;
        case kSize:
            return row.size;
        default:
            return {};
    }
}

QVariant CategoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return Cell(row, column);
        // Screen readers get a word for the type cell: 1 reads as Monitoring and any other number
        // as Listed. An empty type falls back to the raw cell.
        case Qt::AccessibleTextRole:
            if (column == kType && !row.type.isEmpty()) {
                return row.type.toInt() == 1 ? tr("Monitoring") : tr("Listed");
            }
            return Cell(row, column);
        case Qt::ToolTipRole:
            return column == kName ? QVariant(row.name) : QVariant();
        case Qt::TextAlignmentRole:
            if (column == kAmount || column == kSize) {
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            }
            return {};
        case NameRole:
            return row.name;
        // Amount and size sort by their CellFigure value rather than by their text.
        case SortRole:
            if (column == kAmount || column == kSize) {
                return CellFigure(Cell(row, column));
            }
            return Cell(row, column);
        default:
            return {};
    }
}

QVariant CategoryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        static const char* const kCaptions[kColumns] = {"Category name", "Type", "Amount", "Size"};
        return section >= 0 && section < kColumns ? tr(kCaptions[section]) : QString();
    }
    if (role == Qt::TextAlignmentRole && (section == kAmount || section == kSize)) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags CategoryListModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = RowTableModel::flags(index);
    return index.isValid() && index.column() == kName ? base | Qt::ItemIsEditable : base;
}

// Only an EditRole change that gives a different name is reported. The stored name stays as it was
// until the listener calls SetName, and true means only that the edit was passed on.
bool CategoryListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != kName) {
        return false;
    }
    const QString name = Name(index.row());
    const QString text = value.toString();
    if (text == name) {
        return false;  // unchanged text: nothing happens
    }
    Q_EMIT nameEdited(name, text);
    return true;
}

// Sorts a permutation of row indexes, which Reorder then applies to the rows. stable_sort keeps
// tied rows in their present order in both directions, because a tie gives 0 and sign * 0 is never
// below 0. Example: amounts "5" and "12" in ascending order give -1, so the 5 row comes first; in
// descending order the sign turns that into 1 and the 12 row leads.
void CategoryListModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= kColumns) {
        return;
    }
    const bool numeric = column == kAmount || column == kSize;
    const int sign = order == Qt::AscendingOrder ? 1 : -1;
    std::vector<std::size_t> permutation(rows_.size());
    std::iota(permutation.begin(), permutation.end(), std::size_t{0});
    std::stable_sort(permutation.begin(), permutation.end(), [&](std::size_t a, std::size_t b) {
        const QString x = Cell(rows_[a], column);
        const QString y = Cell(rows_[b], column);
        int result = 0;
        if (numeric) {
            const qint64 p = CellFigure(x);
            const qint64 q = CellFigure(y);
            result = p < q ? -1 : (p > q ? 1 : 0);
        } else {
            result = CompareText(x, y);
        }
        return sign * result < 0;
    });
    Reorder(rows_, permutation);
}

}  // namespace vorkel::gui
