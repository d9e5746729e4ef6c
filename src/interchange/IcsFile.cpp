/*
 * Reads a whole .ics file held in memory into libical components, or refuses it with a message
 * when it is not a calendar or has been cut short. read() rejects NUL bytes, converts the text to
 * UTF-8, and checks that the BEGIN and END lines of VCALENDAR and VEVENT balance before parsing.
 * The parsed root is owned by m_root, and calendars() points into it.
 */
#include "interchange/IcsFile.h"

#include <QStringDecoder>

namespace vk::ical {

namespace {
QString notACalendar()
{
    return QStringLiteral("Il file non è un calendario iCalendar (.ics).");
}

// The text in UTF-8 as libical reads it; Windows-1252 when the bytes are not UTF-8.
QByteArray asUtf8(const QByteArray &data)
{
    // A UTF-8 byte-order mark is dropped and never reaches libical.
    QByteArray bytes = data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // Only the decoder's error flag is used: valid bytes go on unchanged, and otherwise every byte
    // is re-encoded from Windows-1252.
    if (!utf8.hasError())
        return bytes;
    QStringDecoder cp1252("windows-1252");
    return QString(cp1252.decode(bytes)).toUtf8();
}

// Begin and end lines of a component kind, counted on unfolded line starts.
int countLines(const QByteArray &text, const QByteArray &line)
{
    int n = 0;
    qsizetype at = 0;
    while ((at = text.indexOf(line, at)) >= 0) {
        // Only a whole line counts: at the start of the text or after a break, and followed by a
        // break, the end of the text or a space. So "BEGIN:VEVENTX" or a mention inside a text
        // value is not counted.
        const bool lineStart = at == 0 || text.at(at - 1) == '\n' || text.at(at - 1) == '\r';
        const qsizetype after = at + line.size();
        const bool lineEnd = after >= text.size() || text.at(after) == '\r' || text.at(after) == '\n'
                             || text.at(after) == ' ';
        if (lineStart && lineEnd)
            ++n;
        at = after;
    }
    return n;
}
} // namespace

IcsFile IcsFile::read(const QByteArray &data)
{
    init();
    IcsFile f;
    if (data.contains('\0')) {
        f.m_refusal = notACalendar();
        return f;
    }
    const QByteArray text = asUtf8(data);
    // Counted on an upper-case copy, so "begin:vcalendar" counts too.
    const QByteArray upper = text.toUpper();
    const int calendarsOpened = countLines(upper, "BEGIN:VCALENDAR");
    if (calendarsOpened == 0) {
        f.m_refusal = notACalendar();
        return f;
    }
    if (countLines(upper, "END:VCALENDAR") != calendarsOpened) {
        f.m_refusal = QStringLiteral("Il file è incompleto: un calendario non è chiuso (manca END:VCALENDAR).");
        return f;
    }
    if (countLines(upper, "BEGIN:VEVENT") != countLines(upper, "END:VEVENT")) {
        f.m_refusal = QStringLiteral("Il file è incompleto: un evento non è chiuso (manca END:VEVENT).");
        return f;
    }
    f.m_root.reset(icalparser_parse_string(text.constData()));
    if (!f.m_root) {
        f.m_refusal = notACalendar();
        return f;
    }
    icalcomponent *root = f.m_root.get();
    // Otherwise the root's VCALENDAR children are taken, in file order.
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        f.m_calendars << root;
    } else {
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
            f.m_calendars << c;
    }
    if (f.m_calendars.isEmpty())
        f.m_refusal = notACalendar();
    return f;
}

} // namespace vk::ical
