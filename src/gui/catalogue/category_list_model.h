#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/app/catalogue_queries.h"
#include "gui/catalogue/row_table_model.h"

namespace vorkel::gui {

// The category list's rows: "Category name", "Type" ("0" Listed, "1" Monitoring; drawn as an
// icon), "Amount" and "Size" ("95K"). The name is the row's key, whole however long (the view
// shortens it on screen); only the name is editable. A row made for a category just created has
// no figures until the category is shown.
class CategoryListModel : public RowTableModel {
    Q_OBJECT

  public:
    enum Column { kName, kType, kAmount, kSize, kColumns };
    enum Role {
        NameRole = Qt::UserRole,  // the whole category name, in every column
        SortRole,                 // the number behind "95K" and "12"; the text elsewhere
    };
    struct Row {
        QString name;
        QString type;
        QString amount;
        QString size;
    };
    // A category's row: its figures as the list shows them ("12", "95K"); a figure the summary
    // does not hold is blank (the size "K").
    static Row FromSummary(const app::CategorySummary& category);

    explicit CategoryListModel(QObject* parent = nullptr);

    void SetRows(std::vector<Row> rows);
    // Appends a row without figures; its index.
    int AddRow(const QString& name);
    void RemoveRow(int row);
    // The row of `name` without regard to letter case (as the catalogue matches names), or -1.
    int RowOf(const QString& name) const;
    const QString& Name(int row) const { return rows_[static_cast<std::size_t>(row)].name; }
    const QString& Type(int row) const { return rows_[static_cast<std::size_t>(row)].type; }
    void SetName(int row, const QString& name);
    void SetFigures(int row, const QString& type, const QString& amount, const QString& size);
    QStringList Names() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edited name arrives here: a changed text is handed to `nameEdited`; the row keeps its
    // name until the handler sets the name actually used.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Names and types as text without regard to the case of a-z, amounts and sizes by their
    // numbers. Equal keys keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  Q_SIGNALS:
    // The in-place editor ended with `text` on the row of `name`.
    void nameEdited(const QString& name, const QString& text);

  private:
    QString Cell(const Row& row, int column) const;

    std::vector<Row> rows_;
};

}  // namespace vorkel::gui
