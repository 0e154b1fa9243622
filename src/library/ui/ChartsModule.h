#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
class QPainter;
class QWidget;

namespace mera {

// A bar chart as the module draws it.
struct BarChartData {
    QString title;
    QString setName; // what the bars count
    QStringList categories;
    QList<qreal> values;
};

// What My Records draws with Qt Charts and Qt Svg. They live in a module of their own (module/MeraCharts.cpp),
// loaded when My Records first needs it, so that the program starts without those libraries and the
// OpenGL ones Qt Charts brings.
struct ChartsModule {
    static constexpr int kVersion = 1;
    int version;
    // A chart view (a QChartView), empty until showBars.
    QWidget* (*newChartView)(QWidget* parent);
    // Puts a chart of data in a view made by newChartView, in place of the one it showed.
    void (*showBars)(QWidget* view, const BarChartData& data);
    // Writes an SVG document of side × side pixels drawn by paint to out; false when it could not.
    bool (*writeSvg)(QIODevice* out, int side, const QString& title, const QString& description,
                     const std::function<void(QPainter&)>& paint);
};

// The module, loaded at the first call; null when it cannot be loaded, with the reason in why.
const ChartsModule* chartsModule(QString* why = nullptr);

// The module's file name, and where the program looks for it: beside the program in the build, in the
// package's library folder once installed.
QString chartsModulePath();
// For the tests, whose programs are not beside the module.
void setChartsModuleDir(const QString& dir);

} // namespace mera
