#include "entry/TextCheck.h"

#include <QFile>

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

UserNameFault userNameFault(const QString& name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"\\/:*?\"<>|").contains(c))
            return UserNameFault::Character;
    }
    // The name never ends a file name ("_March_2012.tsv" follows it), so only its start matters.
    if (name.startsWith(u'.'))
        return UserNameFault::Ends;
    // Most file systems allow 255 bytes for a name. The longest month file adds "_September_2012.tsv"
    // to the user name, and a save writes first to that name plus "." and six letters; the rest is room
    // to spare for copies kept beside it.
    constexpr qsizetype kLongestName = 255;
    constexpr qsizetype kRoom = 64;
    if (QFile::encodeName(name).size() > kLongestName - kRoom || name.size() > kLongestName - kRoom)
        return UserNameFault::TooLong;
    return UserNameFault::None;
}

} // namespace mera
