#pragma once

#include <QWidget>

class QLineEdit;

namespace mera {

// A pair of arrow buttons bound to a number box: up adds one, down takes one (not below 0).
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QLineEdit* buddy, QWidget* parent = nullptr);
    void stepBy(int delta);

private:
    QLineEdit* m_buddy;
};

} // namespace mera
