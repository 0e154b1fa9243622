#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;

namespace mera {

// What a window's layouts do not give it: the window cannot be made smaller than half the size it was set
// up with (height and width each on its own), and no font in it falls below 8 points. The layouts still
// place the controls and grow them with the window.
class ElasticWindow : public QObject {
    Q_OBJECT
public:
    explicit ElasticWindow(QObject* parent = nullptr);

    // Records the window's present size as its reference and arms the first-resize skip: the first resize
    // that follows is the window's own showing. nWindState is not used.
    void Init(QWidget* frm, int nWindState = 0);
    // From the window's resize event, once the window is set up.
    void FormResize(QWidget* frm);

    QSize recordedSize() const { return m_recorded; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's minimum: half the recorded size, or more when the layouts cannot fit in that.
    void holdMinimum();

    QPointer<QWidget> m_frm;
    QSize m_recorded;
    bool m_bFirstResize = false;
};

} // namespace mera
