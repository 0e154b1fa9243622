// The pickers' type-ahead: a list (the input's lines up to a blank line) and then key presses (the
// remaining bytes); the box's text, index and caret always stay consistent.
#include "FuzzCheck.h"
#include "entry/AutoComplete.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf("\n\n");
    const QByteArray listPart = split < 0 ? bytes : bytes.left(split);
    const QByteArray keys = split < 0 ? QByteArray() : bytes.mid(split + 2);
    const mera::AutoCompleteList list(QString::fromLatin1(listPart).split(u'\n'));

    QString text;
    qsizetype caret = 0;
    for (const char key : keys) {
        const mera::TypeAheadResult result = mera::AutoCompleteCombo(list, text, caret, uchar(key));
        if (!result.apply)
            continue;
        FUZZ_CHECK(result.index >= -1 && result.index < list.size());
        if (result.index >= 0)
            FUZZ_CHECK(result.text == list.entry(result.index));
        FUZZ_CHECK(result.caret >= 0 && result.caret <= result.text.size());
        FUZZ_CHECK(result.selStart >= 0 && result.selLength >= 0 &&
                   result.selStart + result.selLength <= result.text.size());
        text = result.text;
        caret = result.caret;
    }
    return 0;
}
