#pragma once

#include <QLabel>

class QLineEdit;

namespace mera {

// The small read-only line beside a grid-reference box: the box's square, tetrad and position, or why its
// text names none. It only informs: the box's own checks decide, and the line never takes the focus.
class GridRefInfoLabel : public QLabel {
    Q_OBJECT
public:
    explicit GridRefInfoLabel(QLineEdit* box, QWidget* parent = nullptr);

private:
    void follow(const QString& text);
};

} // namespace mera
