#include "support/ui/UniformRowHeader.h"

#include <QAbstractItemModel>

namespace mera {

UniformRowHeader::UniformRowHeader(QWidget* parent)
    : QHeaderView(Qt::Vertical, parent)
{
    // As the table view sets up its own row header.
    setSectionsClickable(true);
    setHighlightSections(true);
}

void UniformRowHeader::setModel(QAbstractItemModel* model)
{
    QObject::disconnect(m_removed);
    QHeaderView::setModel(model);
    if (!model)
        return;
    // Qt's header follows removals through its own slot; take that over only when it can be let go of.
    if (QObject::disconnect(model, SIGNAL(rowsRemoved(QModelIndex, int, int)), this,
                            SLOT(_q_sectionsRemoved(QModelIndex, int, int))))
        m_removed = connect(model, &QAbstractItemModel::rowsRemoved, this, &UniformRowHeader::rowsRemoved);
}

bool UniformRowHeader::uniform() const
{
    const ResizeMode mode = count() > 0 ? sectionResizeMode(0) : Interactive;
    return hiddenSectionCount() == 0 && !sectionsMoved() && !stretchLastSection() && stretchSectionCount() == 0 &&
           (mode == Interactive || mode == Fixed) && length() == qint64(count()) * defaultSectionSize();
}

void UniformRowHeader::rowsRemoved(const QModelIndex& parent, int first, int last)
{
    const int left = count() - (last - first + 1);
    if (parent != rootIndex() || first < 0 || last >= count() || left <= 0 || !uniform()) {
        QMetaObject::invokeMethod(this, "_q_sectionsRemoved", Qt::DirectConnection, Q_ARG(QModelIndex, parent),
                                  Q_ARG(int, first), Q_ARG(int, last));
        return;
    }
    // Rows of one height, none hidden or moved: the header of left rows is the first left of them.
    initializeSections(left - 1, left - 1);
}

} // namespace mera
