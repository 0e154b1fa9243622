#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;

namespace mera {

// The About box: the program's picture, title, version and platform. A click or any key closes it.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Shows the box over the main window and waits until it is closed.
    static void showAbout(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Controls are private: tests reach them by objectName.
    QGroupBox* Frame1 = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblCompanyProduct = nullptr;

    void Form_Load();
};

} // namespace mera
