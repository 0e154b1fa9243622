#include "entry/TextCheck.h"

namespace mera {

bool CheckText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ' ||
                        c == u'&' || c == u'\'' || c == u'(' || c == u')' || c == u'-' || c == u'/';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace mera
