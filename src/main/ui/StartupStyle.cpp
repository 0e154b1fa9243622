#include "main/ui/StartupStyle.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>
#include <qdrawutil.h>

#include <functional>
#include <memory>

namespace mera {

namespace {
// An icon made on first use and then answering as the icon it stands for would. Sizes are in device
// pixels here, as for any icon engine, so the made icon is asked at a ratio of 1.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make)
        : m_icon(std::make_shared<Made>())
    {
        m_icon->make = std::move(make);
    }

    // The rect is already fitted to the icon; QIcon::paint would fit it a second time.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QIconEngine* clone() const override { return new DeferredIconEngine(m_icon); }

private:
    struct Made {
        std::function<QIcon()> make;
        QIcon icon;
    };
    explicit DeferredIconEngine(std::shared_ptr<Made> icon)
        : m_icon(std::move(icon))
    {}
    const QIcon& icon()
    {
        if (m_icon->make)
            m_icon->icon = std::exchange(m_icon->make, nullptr)();
        return m_icon->icon;
    }

    std::shared_ptr<Made> m_icon; // shared with copies, so the icon is made once
};
// Fusion's space above a group box's frame, besides its title.
constexpr int kFusionGroupBoxTopMargin = 3;
} // namespace

QIcon StartupStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    if (standardIcon != SP_ToolBarHorizontalExtensionButton || option)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    const QStyle* base = baseStyle();
    return QIcon(new DeferredIconEngine([base, standardIcon, widget = QPointer<const QWidget>(widget)] {
        return base->standardIcon(standardIcon, nullptr, widget);
    }));
}

void StartupStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    const QStyle* base = baseStyle();
    if (element != PE_FrameGroupBox || base->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // As Fusion draws it, from the same picture.
    if (m_groupBoxFrame.isNull()) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"), "png");
        reader.setAutoDetectImageFormat(false);
        m_groupBoxFrame = QPixmap::fromImage(reader.read());
    }
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    const int top = box && !box->isCheckable() && box->title().isEmpty()
                        ? kFusionGroupBoxTopMargin
                        : qMax(base->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
                              kFusionGroupBoxTopMargin;
    qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), m_groupBoxFrame);
}

} // namespace mera
