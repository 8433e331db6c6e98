#include "gui/catalogue/picture_list_model.h"

#include <algorithm>
#include <numeric>

#include "gui/catalogue/list_sorting.h"

namespace vorkel::gui {
namespace {

// The file name of a path without its folder.
QStringView FileName(const QString& path) {
    return QStringView(path).mid(path.lastIndexOf(u'/') + 1);
}

qint32 Figure(const QString& text, qint32 notANumber) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : notANumber;
}

}  // namespace

PictureListModel::PictureListModel(QObject* parent) : QAbstractTableModel(parent) {}

void PictureListModel::SetRows(std::vector<catalogue::PictureRow> rows) {
    beginResetModel();
    rows_.clear();
    rows_.reserve(rows.size());
    for (catalogue::PictureRow& row : rows) {
        Row r;
        r.fullPath = std::move(row.fullPath);
        r.pictureId = std::move(row.pictureId);
        r.folderId = std::move(row.folderId);
        if (row.hasDescription) {
            r.dateTime = std::move(row.dateTime);
            r.sizeKB = CellFigure(row.size);
            r.width = Figure(row.width, kNotANumber);
            r.height = Figure(row.height, kNotANumber);
        }
        rows_.push_back(std::move(r));
    }
    rows_.shrink_to_fit();
    endResetModel();
}

void PictureListModel::Clear() {
    SetRows({});
}

int PictureListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PictureListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QString PictureListModel::Caption(int row) const {
    const QStringView name = FileName(rows_[static_cast<std::size_t>(row)].fullPath);
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot < 0 ? name : name.left(dot)).toString();
}

QString PictureListModel::FullPath(int row) const {
    return rows_[static_cast<std::size_t>(row)].fullPath;
}

QString PictureListModel::PictureId(int row) const {
    return rows_[static_cast<std::size_t>(row)].pictureId;
}

QString PictureListModel::FolderId(int row) const {
    return rows_[static_cast<std::size_t>(row)].folderId;
}

bool PictureListModel::HasDescription(int row) const {
    return rows_[static_cast<std::size_t>(row)].sizeKB >= 0;
}

QString PictureListModel::Text(const Row& row, int column) const {
    const bool described = row.sizeKB >= 0;
    auto figure = [](qint32 value) {
        return value == kNotANumber ? QString() : QString::number(value);
    };
    switch (column) {
        case kName: {
            const QStringView name = FileName(row.fullPath);
            const qsizetype dot = name.lastIndexOf(u'.');
            return (dot < 0 ? name : name.left(dot)).toString();
        }
        case kType: {
            const QStringView name = FileName(row.fullPath);
            const qsizetype dot = name.lastIndexOf(u'.');
            return dot < 0 ? QString() : name.mid(dot + 1).toString();
        }
        case kSize:
            return described ? QString::number(row.sizeKB) + u'K' : QStringLiteral(" ");
        case kWidth:
            return described ? figure(row.width) : QString();
        case kHeight:
            return described ? figure(row.height) : QString();
        case kDateTime:
            return row.dateTime;
        case kFullPath:
            return described ? row.fullPath : QString();
        case kId:
            return described ? row.pictureId : QString();
        case kDir:
            return described ? row.folderId : QString();
        default:
            return {};
    }
}

QVariant PictureListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return Text(row, index.column());
        case Qt::ToolTipRole:
            return index.column() == kFullPath ? QVariant(row.fullPath) : QVariant();
        case Qt::TextAlignmentRole:
            if (index.column() == kSize || index.column() == kWidth || index.column() == kHeight) {
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            }
            return {};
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
            return row.pictureId;
        case FolderIdRole:
            return row.folderId;
        case FullPathRole:
            return row.fullPath;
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
        return section >= 0 && section < kColumns ? tr(kCaptions[section]) : QString();
    }
    if (role == Qt::TextAlignmentRole &&
        (section == kSize || section == kWidth || section == kHeight)) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

void PictureListModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= kColumns) {
        return;
    }
    const bool numeric = column == kSize || column == kWidth || column == kHeight;
    std::vector<std::size_t> permutation(rows_.size());
    std::iota(permutation.begin(), permutation.end(), std::size_t{0});
    const int sign = order == Qt::AscendingOrder ? 1 : -1;
    if (numeric) {
        // Rows without description (or a hand-edited text) count as 0.
        std::vector<qint64> keys(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const Row& r = rows_[i];
            const qint64 value =
                column == kSize ? r.sizeKB : (column == kWidth ? r.width : r.height);
            keys[i] = r.sizeKB < 0 || value == kNotANumber ? 0 : value;
        }
        std::stable_sort(permutation.begin(), permutation.end(), [&](std::size_t a, std::size_t b) {
            return sign * (keys[a] < keys[b] ? -1 : (keys[a] > keys[b] ? 1 : 0)) < 0;
        });
    } else {
        std::vector<QString> keys(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            keys[i] = Text(rows_[i], column);
        }
        std::stable_sort(permutation.begin(), permutation.end(), [&](std::size_t a, std::size_t b) {
            return sign * CompareText(keys[a], keys[b]) < 0;
        });
    }
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> newRowOf(rows_.size());
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    for (std::size_t i = 0; i < permutation.size(); ++i) {
        newRowOf[permutation[i]] = static_cast<int>(i);
        sorted.push_back(std::move(rows_[permutation[i]]));
    }
    rows_ = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        after << this->index(newRowOf[static_cast<std::size_t>(index.row())], index.column());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace vorkel::gui
