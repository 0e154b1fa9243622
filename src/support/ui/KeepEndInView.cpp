#include "support/ui/KeepEndInView.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace mera {

KeepEndInView::KeepEndInView(QAbstractScrollArea* list)
    : QObject(list)
    , m_bar(list->verticalScrollBar())
{
    // A range change is signalled before the value is held within the new range, so m_atEnd still tells
    // where the list stood.
    connect(m_bar, &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (m_atEnd)
            m_bar->setValue(maximum);
    });
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int value) { m_atEnd = value >= m_bar->maximum(); });
}

} // namespace mera
