#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace mera::test {

void whenModal(const QString& objectName, std::function<void(QWidget*)> action, int timeoutMs)
{
    auto* timer = new QTimer;
    const QDeadlineTimer deadline(timeoutMs);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, objectName, action, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == objectName) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            qWarning("whenModal: no modal window named %s appeared", qPrintable(objectName));
            if (modal)
                modal->close();
        }
    });
    timer->start();
}

void closeLeftoverModals()
{
    for (int i = 0; i < 10; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        modal->close();
        QApplication::processEvents();
    }
}

} // namespace mera::test
