#include "export/RecordId.h"

#include "support/RuntimeLibrary.h"

#include <QByteArray>
#include <QCryptographicHash>

// SHA1_Init and its kin are deprecated in OpenSSL 3 in favour of EVP, whose set-up per digest costs more than a
// short line's hashing; they remain exported.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <array>
#include <cstring>

namespace mera {

namespace {
// Ours alone, fixed for good: changing it would change every ID already sent.
const QUuid kRecordNamespace(QStringLiteral("{3f6b2d94-8c1e-4a57-b0d3-6e29f4a18c75}"));

// Loaded once, on first use from any thread, by its SONAME; it stays loaded until the program ends.
struct LibCrypto {
    decltype(&SHA1_Init) init = nullptr;
    decltype(&SHA1_Update) update = nullptr;
    decltype(&SHA1_Final) final = nullptr;
    bool loaded = false;
    LibCrypto()
    {
        RuntimeLibrary library(QStringLiteral(MERA_CRYPTO_LIBRARY));
        library.resolve(init, "SHA1_Init");
        library.resolve(update, "SHA1_Update");
        library.resolve(final, "SHA1_Final");
        loaded = library.error().isEmpty();
    }
};

const LibCrypto& libCrypto()
{
    static const LibCrypto api;
    return api;
}
} // namespace

// SHA-1 of the namespace followed by a name: with libcrypto, its state after the namespace is kept and copied for
// each name.
struct RecordIdMaker::Hash {
    const LibCrypto* crypto = nullptr;
    SHA_CTX afterSpace{};
    QCryptographicHash qt{QCryptographicHash::Sha1};
    QByteArray space = kRecordNamespace.toRfc4122();

    void digest(QByteArrayView name, unsigned char* out)
    {
        if (crypto) {
            SHA_CTX context = afterSpace;
            crypto->update(&context, name.data(), size_t(name.size()));
            crypto->final(out, &context);
            return;
        }
        qt.reset();
        qt.addData(space);
        qt.addData(name);
        std::memcpy(out, qt.resultView().data(), 20);
    }
};

RecordIdMaker::RecordIdMaker(Sha1 sha1)
    : m_hash(std::make_unique<Hash>())
{
    if (sha1 == Sha1::Quick && hasLibCrypto()) {
        const LibCrypto& crypto = libCrypto();
        if (crypto.init(&m_hash->afterSpace) &&
            crypto.update(&m_hash->afterSpace, m_hash->space.constData(), size_t(m_hash->space.size())))
            m_hash->crypto = &crypto;
    }
}

RecordIdMaker::~RecordIdMaker() = default;

bool RecordIdMaker::hasLibCrypto()
{
    return libCrypto().loaded;
}

QUuid RecordIdMaker::id(QByteArrayView utf8Fields, int occurrence)
{
    if (occurrence > 1) {
        m_name = utf8Fields.toByteArray();
        m_name += '#' + QByteArray::number(occurrence);
        utf8Fields = m_name;
    }
    // A version 5 UUID: the namespace and the name hashed, the first sixteen bytes kept, version and variant set.
    unsigned char digest[20];
    m_hash->digest(utf8Fields, digest);
    QUuid uuid = QUuid::fromRfc4122(QByteArrayView(digest, 16));
    uuid.data3 = ushort((uuid.data3 & 0x0FFF) | (5 << 12));
    uuid.data4[0] = uchar((uuid.data4[0] & 0x3F) | 0x80);
    return uuid;
}

void RecordIdMaker::appendText(const QUuid& id, std::string& out)
{
    // Each byte's two hex digits, from a table.
    static const auto kPairs = [] {
        std::array<std::array<char, 2>, 256> pairs{};
        constexpr char kHex[] = "0123456789abcdef";
        for (size_t b = 0; b < pairs.size(); ++b)
            pairs[b] = {kHex[b >> 4], kHex[b & 0xF]};
        return pairs;
    }();
    const uchar bytes[16] = {uchar(id.data1 >> 24), uchar(id.data1 >> 16), uchar(id.data1 >> 8), uchar(id.data1),
                             uchar(id.data2 >> 8),  uchar(id.data2),       uchar(id.data3 >> 8), uchar(id.data3),
                             id.data4[0],           id.data4[1],           id.data4[2],          id.data4[3],
                             id.data4[4],           id.data4[5],           id.data4[6],          id.data4[7]};
    char text[36];
    char* at = text;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *at++ = '-';
        std::memcpy(at, kPairs[bytes[i]].data(), 2);
        at += 2;
    }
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
