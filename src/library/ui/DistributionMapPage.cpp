#include "library/ui/DistributionMapPage.h"

#include "gridref/ui/SquareMapWidget.h"
#include "library/ui/ChartsModule.h"
#include "library/ui/ComboItems.h"
#include "support/ui/FileDialog.h"
#include "support/ui/MessageBox.h"
#include "support/ui/Widgets.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace mera {

namespace {
constexpr int kSizes[] = {Precision10Km, PrecisionTetrad, Precision1Km};

QString counted(qsizetype n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}
} // namespace

bool saveMapSvgFile(const SquareMapWidget& map, const QString& path, const QString& title, int side)
{
    const ChartsModule* module = chartsModule();
    if (!module)
        return false;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool drawn = module->writeSvg(&buffer, side, title, QStringLiteral("Drawn by MERA Recorder"),
                                        [&](QPainter& painter) {
                                            painter.fillRect(QRectF(0, 0, side, side), Qt::white);
                                            map.render(painter, QRectF(0, 0, side, side));
                                        });
    if (!drawn)
        return false;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(buffer.data()) == buffer.data().size() && out.commit();
}

DistributionMapPage::DistributionMapPage(const RecordLibrary& library, QWidget* parent)
    : QWidget(parent)
    , m_library(library)
{
    auto* layout = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    mapSpecies = named(new QComboBox(this), "mapSpecies");
    mapSpecies->setMinimumContentsLength(24);
    mapYear = named(new QComboBox(this), "mapYear");
    mapSquares = named(new QComboBox(this), "mapSquares");
    mapSquares->addItems({QStringLiteral("10 km Squares"), QStringLiteral("Tetrads"), QStringLiteral("1 km Squares")});
    choices->addWidget(mapSpecies);
    choices->addWidget(mapYear);
    choices->addWidget(mapSquares);
    choices->addStretch(1);
    layout->addLayout(choices);
    map = named(new SquareMapWidget(this), "distributionMap");
    layout->addWidget(map, 1);
    auto* bottom = new QHBoxLayout;
    mapCount = named(new QLabel(this), "mapCount");
    mapCount->setWordWrap(true);
    saveMapPng = named(new QPushButton(QStringLiteral("Save as PNG..."), this), "saveMapPng");
    saveMapSvg = named(new QPushButton(QStringLiteral("Save as SVG..."), this), "saveMapSvg");
    bottom->addWidget(mapCount, 1);
    bottom->addWidget(saveMapPng);
    bottom->addWidget(saveMapSvg);
    layout->addLayout(bottom);

    for (QComboBox* box : {mapSpecies, mapYear, mapSquares})
        connect(box, &QComboBox::currentIndexChanged, this, &DistributionMapPage::draw);
    connect(mapSquares, &QComboBox::currentIndexChanged, this, &DistributionMapPage::squareSizeChanged);
    connect(saveMapPng, &QPushButton::clicked, this, [this] { save(false); });
    connect(saveMapSvg, &QPushButton::clicked, this, [this] { save(true); });
}

int DistributionMapPage::squareSize() const
{
    return kSizes[std::clamp(mapSquares->currentIndex(), 0, 2)];
}

void DistributionMapPage::follow()
{
    {
        const QSignalBlocker blockSpecies(mapSpecies);
        const QSignalBlocker blockYear(mapYear);
        QStringList names{QStringLiteral("All Species")};
        QList<int> ids{-1};
        std::vector<int> order;
        for (size_t s = 0; s < m_library.species().size(); ++s)
            order.push_back(int(s));
        const std::vector<int>& rank = m_library.speciesAlphaRank();
        std::sort(order.begin(), order.end(), [&](int a, int b) { return rank[size_t(a)] < rank[size_t(b)]; });
        for (int s : order) {
            names.append(m_library.species()[size_t(s)].name);
            ids.append(s);
        }
        if (!holdsItems(mapSpecies, names, &ids)) {
            const QVariant species = mapSpecies->currentData();
            mapSpecies->clear();
            for (qsizetype i = 0; i < names.size(); ++i)
                mapSpecies->addItem(names[i], ids[i]);
            mapSpecies->setCurrentIndex(std::max(0, mapSpecies->findData(species)));
        }
        QStringList years{QStringLiteral("All Years")};
        const QList<int> known = m_library.years();
        for (auto it = known.crbegin(); it != known.crend(); ++it)
            years.append(QString::number(*it));
        if (!holdsItems(mapYear, years)) {
            const QString year = mapYear->currentText();
            mapYear->clear();
            mapYear->addItems(years);
            mapYear->setCurrentIndex(std::max(0, mapYear->findText(year)));
        }
    }
    draw();
}

void DistributionMapPage::showSpecies(int species)
{
    mapSpecies->setCurrentIndex(std::max(0, mapSpecies->findData(species)));
}

void DistributionMapPage::draw()
{
    const QVariant species = mapSpecies->currentData();
    DistributionQuery query;
    query.species = species.isValid() ? species.toInt() : -1;
    query.year = mapYear->currentIndex() > 0 ? mapYear->currentText().toInt() : 0;
    query.squareSize = squareSize();
    const Distribution d = distribution(m_library, query);
    map->setSquares(d.squares);
    QString text = counted(d.squares.count(), "square", "squares") + QStringLiteral(" from ") +
                   counted(d.records, "record", "records");
    if (d.tooCoarse)
        text += QStringLiteral("; ") + counted(d.tooCoarse, "record", "records") +
                QStringLiteral(" too coarse for these squares");
    if (d.unusable)
        text += QStringLiteral("; ") + counted(d.unusable, "record", "records") +
                QStringLiteral(" without a grid reference of SK, SP or TF");
    mapCount->setText(text);
}

void DistributionMapPage::save(bool svg)
{
    QString name = mapSpecies->currentText() + QLatin1Char(' ') + mapYear->currentText();
    name.remove(QLatin1Char('*'));
    const QString extension = svg ? QStringLiteral("svg") : QStringLiteral("png");
    const QString path = ShowSaveDialog(QDir(m_library.folder()).filePath(name + QLatin1Char('.') + extension),
                                        svg ? QStringLiteral("SVG Pictures|*.svg") : QStringLiteral("PNG Pictures|*.png"));
    if (path.isEmpty())
        return;
    const bool saved = svg ? saveMapSvgFile(*map, path, name) : map->savePng(path);
    if (!saved)
        MsgBox(QStringLiteral("The map could not be saved to ") + QDir::toNativeSeparators(path), Buttons::Ok,
               QStringLiteral("Save Map"));
}

} // namespace mera
