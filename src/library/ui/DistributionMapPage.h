#pragma once

#include "library/Distribution.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace mera {

class SquareMapWidget;

// The distribution map of "My Records": the squares (10 km, tetrad or 1 km) where one species, or every
// species, was recorded in one year or in all, drawn by the program and saved as PNG or SVG.
class DistributionMapPage : public QWidget {
    Q_OBJECT
public:
    DistributionMapPage(const RecordLibrary& library, QWidget* parent = nullptr);

    // The library changed: the choices and the map follow, keeping what was chosen where it still exists.
    void follow();
    void showSpecies(int species);
    int squareSize() const;

Q_SIGNALS:
    void squareSizeChanged();

private:
    void draw();
    void save(bool svg);

    const RecordLibrary& m_library;
    QComboBox* mapSpecies = nullptr;
    QComboBox* mapYear = nullptr;
    QComboBox* mapSquares = nullptr;
    SquareMapWidget* map = nullptr;
    QLabel* mapCount = nullptr;
    QPushButton* saveMapPng = nullptr;
    QPushButton* saveMapSvg = nullptr;
};

// The map as an SVG drawing, as the widget draws it; written whole, then put in place.
bool saveMapSvgFile(const SquareMapWidget& map, const QString& path, const QString& title, int side = 800);

} // namespace mera
