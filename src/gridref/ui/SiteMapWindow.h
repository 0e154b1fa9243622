#pragma once

#include <QDialog>

class QLabel;

namespace mera {

class SquareMapWidget;

// The site map: the recording area with a site's square marked, and what its reference names.
class SiteMapWindow : public QDialog {
    Q_OBJECT
public:
    SiteMapWindow(const QString& siteName, const QString& gridRef, QWidget* parent = nullptr);

    // Shows the map modally until it is closed.
    static void showSite(const QString& siteName, const QString& gridRef, QWidget* parent = nullptr);

private:
    QLabel* lblSite;
    SquareMapWidget* picMap;
};

} // namespace mera
