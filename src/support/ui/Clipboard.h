#pragma once

#include <QString>

#include <functional>

namespace mera {

// Empties the clipboard and puts the text on it. Every copy the program makes goes through here.
void setClipboardText(const QString& text);

// Tests take the text instead of the desktop's clipboard; returns the previous handler.
using ClipboardHandler = std::function<void(const QString& text)>;
ClipboardHandler setClipboardHandler(ClipboardHandler handler);

} // namespace mera
