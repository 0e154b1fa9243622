#pragma once

#include <QApplication>
#include <QMainWindow>

namespace mera {

class formData : public QMainWindow {
    Q_OBJECT
public:
    explicit formData(QWidget* parent = nullptr);
};

int runProgram();

} // namespace mera
