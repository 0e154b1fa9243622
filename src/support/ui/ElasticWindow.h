#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace mera {

// What layouts leave to us when a window is resized: it may not be made smaller than half its starting
// height or width (each on its own), and no font in it goes below 8 points. The window's layouts place
// and stretch the controls. Call Init once the window has its starting size; until then nothing happens.
class ElasticWindow : public QObject {
public:
    static constexpr double kMinimumPointSize = 8.0;

    explicit ElasticWindow(QWidget* window);

    // Records the window's present size as its starting size; calling it again starts afresh.
    void Init();
    QSize startSize() const { return m_start; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void raiseSmallFonts();

    QWidget* m_window;
    QSize m_start;
};

} // namespace mera
