#pragma once

#include <QByteArray>
#include <QString>

namespace mera {

// A spreadsheet reads a cell that starts with one of these as a formula (or, for tab and CR, strips
// them and looks again): "=", "+", "-", "@", tab, CR.
bool readsAsFormula(QStringView text);
// Inline: the exports ask it of every field.
inline bool readsAsFormula(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    const char c = text.front();
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// The text made inert for a text cell: a leading apostrophe when it would read as a formula (the form
// spreadsheets themselves use to keep a typed "=" as text), otherwise the text unchanged.
QString inertText(const QString& text);

} // namespace mera
