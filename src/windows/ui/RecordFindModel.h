#pragma once

#include <QSortFilterProxyModel>

namespace mera {

class RecordTableModel;

// The viewer's grid shows the records through this: only the rows that hold the find text in one of the
// eight shown columns (any case), sorted by a column when one is chosen. Rows are never copied; the
// model maps row numbers onto the records.
class RecordFindModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit RecordFindModel(RecordTableModel* source, QObject* parent = nullptr);

    QString findText() const { return m_text; }
    // Empty text shows every row.
    void setFindText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    RecordTableModel* m_records;
    QString m_text;
};

} // namespace mera
