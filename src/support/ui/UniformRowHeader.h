#pragma once

#include <QHeaderView>
#include <QMetaObject>

namespace mera {

// The row header of a grid whose rows all have the header's default height and are never hidden or
// moved (the record grids). Qt's header walks every row when one is removed; when every row looks the
// same, taking a row off the end is the same header at once. Any other state goes through Qt's own
// handling, so the header is right whatever is done to it.
class UniformRowHeader : public QHeaderView {
public:
    explicit UniformRowHeader(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

private:
    void rowsRemoved(const QModelIndex& parent, int first, int last);
    bool uniform() const;

    QMetaObject::Connection m_removed;
};

} // namespace mera
