#include "support/ClipText.h"

namespace mera {

QString clipText(const QStringList& headings, int rows, int cols, const std::function<QString(int row, int col)>& cell)
{
    QString text;
    if (!headings.isEmpty())
        text = headings.join(u'\t');
    for (int row = 0; row < rows; ++row) {
        if (row > 0 || !headings.isEmpty())
            text += QStringLiteral("\r\n");
        for (int col = 0; col < cols; ++col) {
            if (col > 0)
                text += u'\t';
            text += cell(row, col);
        }
    }
    return text;
}

} // namespace mera
