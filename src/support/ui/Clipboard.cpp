#include "support/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <utility>

namespace mera {

namespace {
ClipboardHandler& clipboardHandler()
{
    static ClipboardHandler handler;
    return handler;
}
} // namespace

void setClipboardText(const QString& text)
{
    if (const auto& handler = clipboardHandler()) {
        handler(text);
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

ClipboardHandler setClipboardHandler(ClipboardHandler handler)
{
    return std::exchange(clipboardHandler(), std::move(handler));
}

} // namespace mera
