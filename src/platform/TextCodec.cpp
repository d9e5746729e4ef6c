/*
 * Converts text files between bytes and QString. decode() prefers UTF-8 and falls back to cp1252,
 * while encode() prefers cp1252 and falls back to UTF-8. Both use one table for the bytes 0x80 to
 * 0x9F. withCrLf() writes every line break as CR LF.
 */
#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace vk::textcodec {

namespace {
const QByteArray Bom("\xEF\xBB\xBF", 3);

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The 27 characters that cp1252 puts in 0x80..0x9F; the rest of the code page
// is Latin-1 (0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned).
const char16_t HighRow[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                              0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The cp1252 byte of a character, or -1 when it has none.
int cp1252Byte(char16_t c)
{
    // ASCII and 0xA0..0xFF share their codes with Latin-1, so the character value is the byte;
    // only 0x80..0x9F needs the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (HighRow[i] == c && c != 0)
            return 0x80 + i;
    return -1;
}
} // namespace

Decoded decode(const QByteArray &bytes)
{
    if (bytes.startsWith(Bom))
        return {QString::fromUtf8(bytes.mid(3)), Encoding::Utf8Bom};
    // Pure ASCII skips the UTF-8 attempt, since cp1252 gives the same text.
    if (!isAscii(bytes)) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        // A stateless decoder reports any invalid sequence through hasError once the whole input
        // is decoded, so text with a stray high byte falls through to cp1252.
        if (!utf8.hasError())
            return {text, Encoding::Utf8};
    }
    return {fromCp1252(bytes), Encoding::Cp1252};
}

QString fromCp1252(const QByteArray &bytes)
{
    // Each byte becomes exactly one character, so the string is sized up front and filled through
    // its data pointer.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // An unassigned byte keeps its Latin-1 value rather than vanishing.
        *out++ = QChar(u >= 0x80 && u < 0xA0 && HighRow[u - 0x80] ? HighRow[u - 0x80] : char16_t(u));
    }
    return text;
}

bool fitsCp1252(const QString &text)
{
    for (const QChar c : text)
        if (cp1252Byte(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray encode(const QString &text, bool utf8Bom, Encoding *used)
{
    if (fitsCp1252(text)) {
        QByteArray out(text.size(), Qt::Uninitialized);
        char *p = out.data();
        for (const QChar c : text)
            *p++ = char(cp1252Byte(c.unicode()));
        if (used)
            *used = Encoding::Cp1252;
        return out;
    }
    if (used)
        *used = utf8Bom ? Encoding::Utf8Bom : Encoding::Utf8;
    // UTF-8 is chosen only when some character is outside cp1252.
    return (utf8Bom ? Bom : QByteArray()) + text.toUtf8();
}

QString withCrLf(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 20 + 2);
    const qsizetype n = text.size();
    // Traced: "a\r\nb\rc\n" gives "a\r\nb\r\nc\r\n"; skipping the LF after a CR keeps a CR LF pair
    // from doubling.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("\r\n");
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace vk::textcodec
