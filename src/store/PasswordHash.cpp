/*
 * Turns passwords into self-describing PBKDF2-HMAC-SHA256 texts and checks typed texts against
 * them. hash() draws a fresh salt and formats "scheme$iterations$salt$key". verify() and isHash()
 * both go through parse(), which rejects any other shape. derive() is the one place the key is
 * computed, so hashing and checking always use the same normalized bytes. upgradeStored() turns a
 * clear-text password found in the settings row into such a hash.
 */
#include "store/PasswordHash.h"

#include "store/Settings.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace vk::password {

namespace {
const QLatin1String kScheme("pbkdf2-sha256");
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;
// The upper bound keeps a corrupt or hostile stored text from making one check run for hours.
constexpr int MaxIterations = 10000000;

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool parse(const QString &stored, Parsed &out)
{
    // Splitting on '$' must give exactly four fields. For example,
    // "pbkdf2-sha256$30000$<salt>$<key>" passes, while a clear password without '$' gives one
    // field and is rejected.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1 || out.iterations > MaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The salt must decode and be non-empty, and the key must be exactly 32 bytes, or the text is
    // not a hash.
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != KeyBytes)
        return false;
    out.salt = salt.decoded;
    out.key = key.decoded;
    return true;
}

// The bytes hashed: the text in one normal form, so that an accented letter
// typed as one character or as letter and accent is the same password.
QByteArray material(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C).toUtf8();
}

// PBKDF2 with HMAC-SHA256 (RFC 8018). The key is exactly one digest long,
// so one block: U1 = HMAC(salt || 00000001), Un = HMAC(Un-1), key = U1 ^ ... ^ Un.
QByteArray derive(const QString &text, const QByteArray &salt, int iterations)
{
    static_assert(KeyBytes == 32, "one SHA-256 block");
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, material(text));
    mac.addData(salt);
    mac.addData(QByteArray("\0\0\0\1", 4));
    QByteArray u = mac.result();
    QByteArray key = u;
    // Iteration 1 is U1 itself, so with iterations = 1 the key is U1. With 3, the key is U1 ^ U2 ^
    // U3, each U the HMAC of the one before.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int b = 0; b < KeyBytes; ++b)
            key[b] = static_cast<char>(key[b] ^ u[b]);
    }
    return key;
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences are ORed over every byte instead of returning at the first mismatch, so the time
    // taken does not depend on where the keys differ. Only the length check returns early.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

QString hash(const QString &text, int iterations)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // The 16 salt bytes are filled as SaltBytes / 4 = 4 random 32-bit words.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltBytes / 4);
    const QByteArray key = derive(text, salt, iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool verify(const QString &text, const QString &stored)
{
    Parsed p;
    if (!parse(stored, p))
        return false;
    return sameBytes(derive(text, p.salt, p.iterations), p.key);
}

bool isHash(const QString &stored)
{
    Parsed p;
    return parse(stored, p);
}

int length(const QString &text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    // Counts the grapheme boundaries after the start. For "ab" they are at 1 and 2, giving 2; a
    // letter followed by a combining accent has a single boundary after it, giving 1.
    while (graphemes.toNextBoundary() != -1)
        ++n;
    return n;
}

bool upgradeStored(SettingsStore &store)
{
    const QString stored = store.storedPassword();
    // An empty column means no password, and a text that already parses as a hash must not be
    // hashed again.
    if (stored.isEmpty() || isHash(stored))
        return false;
    store.set(&Settings::psw, hash(stored));
    return true;
}

} // namespace vk::password
