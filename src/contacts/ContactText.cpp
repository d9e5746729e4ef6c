/*
 * Turns contact files into text and back, choosing between Windows code page 1252 and UTF-8 with a
 * byte-order mark. encode tries cp1252 one character at a time and switches the whole text to
 * UTF-8 at the first character the code page lacks. decode takes a mark, then valid non-ASCII
 * UTF-8, then cp1252 through the same table, so bytes that encode writes decode to the same
 * choice. readFile chains inputfile::readAll, looksBinary and decode, and lines cuts the result
 * for the readers.
 */
#include "contacts/ContactText.h"

#include "platform/InputFile.h"

#include <QFile>
#include <QStringDecoder>

namespace vk::contacttext {

namespace {
const QByteArray Bom("\xEF\xBB\xBF");

// The characters 0x80-0x9F of cp1252 (0 where the code page has a hole).
const char16_t Cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The cp1252 byte of a character; -1 when the code page lacks it. Written
// out so that the choice never depends on the converters the system has.
int cp1252Byte(char16_t c)
{
    // Below 0x80, and from 0xA0 to 0xFF, the code page agrees with the Unicode number, so the
    // character is its own byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] && Cp1252High[i] == c)
            return 0x80 + i;
    return -1;
}
} // namespace

QByteArray encode(const QString &text, Encoding *chosen)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const int b = cp1252Byte(ch.unicode());
        // One character outside the code page throws away the bytes gathered so far, and the whole
        // text goes out as UTF-8, never mixed: "Città €" stays cp1252, while "Łódź" becomes the
        // mark plus UTF-8.
        if (b < 0) {
            if (chosen)
                *chosen = Encoding::Utf8;
            return Bom + text.toUtf8();
        }
        out.append(char(b));
    }
    if (chosen)
        *chosen = Encoding::Cp1252;
    return out;
}

QString decode(const QByteArray &bytes, Encoding *chosen)
{
    if (bytes.startsWith(Bom)) {
        if (chosen)
            *chosen = Encoding::Utf8;
        return QString::fromUtf8(bytes.mid(Bom.size()));
    }
    // A pure ASCII text reads the same either way and is reported as cp1252.
    bool ascii = true;
    for (const char c : bytes)
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        // A lone byte such as 0xE8 (è in cp1252) is not valid UTF-8, so it sets the error and the
        // text goes to cp1252.
        if (!utf8.hasError()) {
            if (chosen)
                *chosen = Encoding::Utf8;
            return text;
        }
    }
    if (chosen)
        *chosen = Encoding::Cp1252;
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const uchar b = uchar(c);
        // The holes of the code page read as the control character of the
        // same number, as Windows does.
        text.append(b >= 0x80 && b < 0xA0 && Cp1252High[b - 0x80] ? QChar(Cp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

bool looksBinary(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return true;
    qsizetype control = 0;
    for (const char c : bytes) {
        const uchar b = uchar(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f')
            ++control;
    }
    // Other control characters must exceed one byte in twenty: 6 in 100 bytes is binary, 5 in 100
    // is not, and an empty file is not.
    return control * 20 > bytes.size(); // more than 5 %
}

bool readFile(const QString &path, QString &text, QString &error, Encoding *chosen, bool *badInput)
{
    QByteArray bytes;
    const inputfile::Problem problem = inputfile::readAll(path, MaxFileBytes, bytes);
    // Set before the error check, so it is false on success and for a missing or unreadable file;
    // the text check below may still turn it true.
    if (badInput)
        *badInput = problem == inputfile::Problem::Folder || problem == inputfile::Problem::NotRegular
                    || problem == inputfile::Problem::TooLarge;
    if (problem != inputfile::Problem::None) {
        error = inputfile::message(problem, path, MaxFileBytes);
        return false;
    }
    if (looksBinary(bytes)) {
        if (badInput)
            *badInput = true;
        error = QStringLiteral("Il file \"%1\" non è un file di testo.").arg(path);
        return false;
    }
    text = decode(bytes, chosen);
    return true;
}

QStringList lines(const QString &text)
{
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        out << text.mid(start, i - start);
        // CR LF counts as one break: "a\r\n\r\nb" gives "a", "" and "b".
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        out << text.mid(start);
    return out;
}

} // namespace vk::contacttext
