#pragma once

#include <QProxyStyle>

namespace mera {

// The platform's own style, but the overflow icon every menu bar asks for when it is built is read only
// when it is first drawn, which is only when the menus do not fit. The style reads its icon files by
// guessing their format, and guessing loads every image plug-in (SVG, JPEG, GIF...) before the first
// window can show.
class StartupStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace mera
