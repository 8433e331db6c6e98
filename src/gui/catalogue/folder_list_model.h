#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "core/app/catalogue_queries.h"
#include "gui/catalogue/row_table_model.h"

namespace vorkel::gui {

// The folder list's rows: the monitored folders of the shown Monitoring category, in the order of
// its folder references. Columns "Full paths of monitoring folders" (the path shortened to fit the
// column; the whole path in a role and the tool tip; a folder that cannot be listed now greyed,
// with " (not reachable)" and why in its tool tip), "Amount", "Total size" and the hidden "id".
class FolderListModel : public RowTableModel {
    Q_OBJECT

  public:
    enum Column { kPath, kAmount, kTotalSize, kId, kColumns };
    enum Role {
        FullPathRole = Qt::UserRole,  // the whole path
        FolderIdRole,
        UnreachableRole,  // why the folder cannot be listed now; empty when it can
    };

    explicit FolderListModel(QObject* parent = nullptr);

    void SetRows(std::vector<app::FolderRow> rows);
    void Clear();
    // What follows the caption of a folder that cannot be listed now.
    static QString NotReachableSuffix();
    // The captions anew: every path through `shorten`.
    void FitPaths(const std::function<QString(const QString& path)>& shorten);

    // The caption on screen (the shortened path).
    const QString& Caption(int row) const { return rows_[static_cast<std::size_t>(row)].shown; }
    const QString& FullPath(int row) const {
        return rows_[static_cast<std::size_t>(row)].folder.path;
    }
    const QString& FolderId(int row) const {
        return rows_[static_cast<std::size_t>(row)].folder.folderId;
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    struct Row {
        app::FolderRow folder;
        QString shown;
    };

    std::vector<Row> rows_;
};

}  // namespace vorkel::gui
