#pragma once

#include <QPixmap>
#include <QProxyStyle>

namespace mera {

// The platform's own style, without the image plug-ins at start. The style reads its picture files by
// guessing their format, and guessing loads every image plug-in (SVG, JPEG, GIF...) first: so the overflow
// icon every menu bar asks for when it is built is read only when it is first drawn, which is only when
// the menus do not fit; and the picture Fusion frames a group box with is read as the PNG it is.
class StartupStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QPixmap m_groupBoxFrame;
};

} // namespace mera
