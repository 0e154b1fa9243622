#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;

namespace mera {

// What a window's layouts do not give it: the window cannot be made smaller than half the size it was set
// up with (height and width each on its own), and no font in it falls below 8 points. The layouts still
// place the controls and grow them with the window. One instance per window, made by the window; the
// window calls Init once it has its starting size, then FormResize from its resize event.
class ElasticWindow : public QObject {
    Q_OBJECT
public:
    static constexpr double kMinimumPointSize = 8.0;

    explicit ElasticWindow(QObject* parent = nullptr);

    // Records the window's present size as its starting size and arms the first-resize skip: the first
    // resize that follows is the window's own showing. Calling it again starts afresh. nWindState is not
    // used.
    void Init(QWidget* frm, int nWindState = 0);
    // From the window's resize event, once the window is set up: holds the half-size minimum and raises
    // any font below 8 points (a font made smaller since, by a style change or a menu command).
    void FormResize(QWidget* frm);

    // Raises every font of the window below 8 points now, for an owner that must not show one even
    // before its first rescale (the viewer, opened over a desktop with small fonts).
    void raiseSmallFonts();

    QSize startSize() const { return m_start; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's minimum: half the starting size, or more when the layouts cannot fit in that.
    void holdMinimum();

    QPointer<QWidget> m_frm;
    QSize m_start;
    bool m_bFirstResize = false;
};

} // namespace mera
