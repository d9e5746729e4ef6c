/*
 * Collects styled lines and turns them into file bytes. Callers set a style and an alignment, then
 * add lines that take them. bytes() renders RTF or plain text, formatOf picks the format from the
 * file name, and save() passes the bytes to saveWhole, which writes through QSaveFile.
 */
#include "printing/DocumentBuffer.h"

#include "platform/TextCodec.h"

#include <QDir>
#include <QSaveFile>

namespace vk {

// Resets the style and the alignment as well as the lines, so a new document starts regular and
// left-aligned.
void DocumentBuffer::clear()
{
    m_lines.clear();
    m_style = Style::Regular;
    m_align = Align::Left;
}

void DocumentBuffer::line(const QString &text)
{
    // Every kind of line break becomes LF before the split. "a\nb" gives two lines, "a\n" gives
    // "a" and an empty line, and an empty text gives one empty line, which emptyLine relies on.
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList parts = t.split(QLatin1Char('\n'));
    for (const QString &part : parts)
        m_lines.push_back({part, m_style, m_align});
}

QString DocumentBuffer::plainText() const
{
    QString out;
    for (const Line &l : m_lines)
        out += l.text + QLatin1String("\r\n");
    return out;
}

QString rtfEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == u'\t') {
            out += QLatin1String("\\tab ");
        } else if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            // \u takes a signed 16-bit number; "?" is what readers without
            // Unicode show instead.
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
    return out;
}

QByteArray DocumentBuffer::rtf() const
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                                 "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
                                 "\\viewkind4\r\n");
    for (const Line &l : m_lines) {
        // Each line is its own paragraph. \pard and \plain reset the previous line's alignment and
        // bold or italic, and \fs20 is 10 points counted in half-points.
        out += QStringLiteral("\\pard");
        out += l.align == Align::Centre ? QStringLiteral("\\qc") : QStringLiteral("\\ql");
        out += QStringLiteral("\\plain\\f0\\fs20");
        if (l.style == Style::Bold)
            out += QStringLiteral("\\b");
        else if (l.style == Style::Italic)
            out += QStringLiteral("\\i");
        out += QLatin1Char(' ') + rtfEscaped(l.text) + QStringLiteral("\\par\r\n");
    }
    out += QStringLiteral("}\r\n");
    return out.toLatin1();
}

QByteArray DocumentBuffer::bytes(Format format) const
{
    if (format == Format::Rtf)
        return rtf();
    return textcodec::encode(plainText(), true);
}

DocumentBuffer::Format DocumentBuffer::formatOf(const QString &path)
{
    return path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ? Format::Text : Format::Rtf;
}

bool DocumentBuffer::save(const QString &path, Format format, QString *error) const
{
    return saveWhole(path, bytes(format), error);
}

bool saveWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // The steps short-circuit: a failed open or a short write skips commit. QSaveFile then
    // discards its temporary file and leaves any existing file at path as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("Impossibile scrivere il file %1:\n%2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

} // namespace vk
