#include "export/FormulaGuard.h"

namespace mera {

namespace {
bool formulaLead(char16_t c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}
} // namespace

bool readsAsFormula(QStringView text)
{
    return !text.isEmpty() && formulaLead(text.front().unicode());
}

QString inertText(const QString& text)
{
    return readsAsFormula(text) ? QLatin1Char('\'') + text : text;
}

} // namespace mera
