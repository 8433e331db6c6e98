/*
 * Holds the monitored-folder rows, each with a caption that starts as the full path and is
 * replaced by FitPaths. `data` serves the caption, figures, tool tip and greying by role, and a
 * folder counts as unreachable when its `unreachable` text is non-empty. SetRows resets the whole
 * model, while FitPaths only reports a change in the path column.
 */
#include "gui/catalogue/folder_list_model.h"

#include <QPalette>

namespace vorkel::gui {

FolderListModel::FolderListModel(QObject* parent) : RowTableModel(parent) {}

void FolderListModel::SetRows(std::vector<app::FolderRow> rows) {
    beginResetModel();
    rows_.clear();
    rows_.reserve(rows.size());
    for (app::FolderRow& folder : rows) {
        // The caption is copied before the FolderRow is moved into the row, since the moved-from
        // path is no longer usable.
        const QString shown = folder.path;
        rows_.push_back(Row{std::move(folder), shown});
    }
    endResetModel();
}

// Done as a reset with no rows, so attached views reset as well.
void FolderListModel::Clear() {
    SetRows({});
}

// Each pass shortens the full path, not the earlier caption, so a wider column gets more of the
// path back. The empty case is skipped because index(-1, kPath) would be invalid.
void FolderListModel::FitPaths(const std::function<QString(const QString& path)>& shorten) {
    for (Row& row : rows_) {
        row.shown = shorten(row.folder.path);
    }
    if (!rows_.empty()) {
        Q_EMIT dataChanged(index(0, kPath), index(rowCount() - 1, kPath));
    }
}

// A valid parent gets no rows, which keeps the model a flat list.
int FolderListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FolderListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const bool reachable = row.folder.unreachable.isEmpty();
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case kPath:
                    // The suffix follows the shortened caption, such as "/media/…/pics (not
                    // reachable)".
                    return reachable ? row.shown : row.shown + NotReachableSuffix();
                case kAmount:
                    return row.folder.amount;
                case kTotalSize:
                    return row.folder.totalSize;
                case kId:
                    return row.folder.folderId;
                default:
                    return {};
            }
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            if (index.column() != kPath) {
                return {};
            }
            return reachable
                       ? row.folder.path
                       : tr("%1 — not reachable: %2").arg(row.folder.path, row.folder.unreachable);
        // The brush is the Disabled text colour of a default-constructed palette.
        case Qt::ForegroundRole:
            // Greyed while it cannot be listed: what the catalogue holds of it is kept.
            return reachable ? QVariant()
                             : QVariant(QPalette().brush(QPalette::Disabled, QPalette::Text));
        case UnreachableRole:
            return row.folder.unreachable;
        // Amount and total size are right-aligned, as their headers are.
        case Qt::TextAlignmentRole:
            if (index.column() == kAmount || index.column() == kTotalSize) {
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            }
            return {};
        case FullPathRole:
            return row.folder.path;
        case FolderIdRole:
            return row.folder.folderId;
        default:
            return {};
    }
}

QString FolderListModel::NotReachableSuffix() {
    return tr(" (not reachable)");
}

QVariant FolderListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        // The captions are indexed by Column and translated when asked for; a section out of range
        // gives an empty caption.
        static const char* const kCaptions[kColumns] = {"Full paths of monitoring folders",
                                                        "Amount", "Total size", "id"};
        return section >= 0 && section < kColumns ? tr(kCaptions[section]) : QString();
    }
    if (role == Qt::TextAlignmentRole && (section == kAmount || section == kTotalSize)) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

}  // namespace vorkel::gui
