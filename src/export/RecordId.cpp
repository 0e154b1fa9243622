#include "export/RecordId.h"

#include <QByteArray>

namespace mera {

namespace {
// Ours alone, fixed for good: changing it would change every ID already sent.
const QUuid kRecordNamespace(QStringLiteral("{3f6b2d94-8c1e-4a57-b0d3-6e29f4a18c75}"));
} // namespace

RecordIdMaker::RecordIdMaker()
    : m_hash(QCryptographicHash::Sha1)
{
}

QUuid RecordIdMaker::id(QByteArrayView utf8Fields, int occurrence)
{
    if (occurrence > 1) {
        m_name = utf8Fields.toByteArray();
        m_name += '#' + QByteArray::number(occurrence);
        utf8Fields = m_name;
    }
    // A version 5 UUID: the namespace and the name hashed, the first sixteen bytes kept, version and variant set.
    static const QByteArray space = kRecordNamespace.toRfc4122();
    m_hash.reset();
    m_hash.addData(space);
    m_hash.addData(utf8Fields);
    QUuid uuid = QUuid::fromRfc4122(m_hash.resultView().first(16));
    uuid.data3 = ushort((uuid.data3 & 0x0FFF) | (5 << 12));
    uuid.data4[0] = uchar((uuid.data4[0] & 0x3F) | 0x80);
    return uuid;
}

void RecordIdMaker::appendText(const QUuid& id, std::string& out)
{
    static constexpr char kHex[] = "0123456789abcdef";
    char text[36];
    int at = 0;
    const auto put = [&](quint64 value, int digits) {
        for (int d = digits - 1; d >= 0; --d)
            text[at++] = kHex[(value >> (4 * d)) & 0xF];
    };
    put(id.data1, 8);
    text[at++] = '-';
    put(id.data2, 4);
    text[at++] = '-';
    put(id.data3, 4);
    text[at++] = '-';
    put(quint64(id.data4[0]) << 8 | id.data4[1], 4);
    text[at++] = '-';
    for (int i = 2; i < 8; ++i)
        put(id.data4[i], 2);
    out.append(text, sizeof text);
}

QString recordId(QByteArrayView utf8Fields, int occurrence)
{
    RecordIdMaker maker;
    std::string text;
    RecordIdMaker::appendText(maker.id(utf8Fields, occurrence), text);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace mera
