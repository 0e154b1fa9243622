#pragma once

#include <QObject>

class QAbstractScrollArea;
class QScrollBar;

namespace mera {

// Keeps a list's last row wholly in view while the list is scrolled to its end: when rows are added, or
// the list gets shorter because a scroll bar or a status bar appeared, it scrolls on with them. A list
// the user has scrolled back up stays where it is. Made a child of the list it keeps.
class KeepEndInView : public QObject {
    Q_OBJECT
public:
    explicit KeepEndInView(QAbstractScrollArea* list);

private:
    QScrollBar* m_bar;
    bool m_atEnd = true; // an empty list is at its end
};

} // namespace mera
