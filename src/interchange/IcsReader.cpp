/*
 * Reads .ics files in two passes without holding them whole in memory. scan() streams the device
 * once, checking each chunk for NUL bytes and valid UTF-8 and tracking the stack of open
 * components. For each top-level VEVENT it records an EventSpan (offset, length, UID and summary
 * bytes, any problem), and it parses VTIMEZONEs into one empty VCALENDAR per calendar. read() then
 * seeks to one span and rebuilds only the lines the import needs. It moves over-long texts aside
 * under random tokens, which ParsedEvent::text() maps back, and parses the result. read() relies
 * on the spans and m_utf8 that a successful scan() has set.
 */
#include "interchange/IcsReader.h"

#include "interchange/OwnEventReader.h"
#include "platform/InputFile.h"
#include "platform/TextCodec.h"

#include <QDate>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <functional>

namespace vk::ical {

namespace {

// Bytes read from the device per fill; the line buffer never holds more than this.
constexpr qint64 ChunkBytes = 1024 * 1024;
// Bytes kept of a line the first pass only looks at the start of.
constexpr qint64 PeekBytes = 1024;
// A line's name is looked for within these bytes; a line with no ';' or ':' in them is classed by
// all 256.
constexpr qsizetype NameBytes = 256;

QString notACalendar()
{
    return QStringLiteral("Il file non è un calendario iCalendar (.ics).");
}

// UTF-8 checked as the bytes stream past (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF).
class Utf8Check {
public:
    // Checking stops at the first error. m_need carries an open sequence across calls, so a
    // character split between chunks is still checked whole.
    void feed(const char *data, qsizetype size)
    {
        for (qsizetype i = 0; i < size && m_valid; ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            if (m_need == 0) {
                if (b < 0x80) {
                    // Runs of ASCII, eight bytes at a time.
                    while (i + 8 <= size) {
                        quint64 word;
                        memcpy(&word, data + i, sizeof word);
                        if (word & 0x8080808080808080ULL)
                            break;
                        i += 8;
                    }
                    // i stays on the last byte looked at: it steps back when that byte is
                    // non-ASCII, which the loop's ++i would otherwise skip unchecked.
                    if (i < size && static_cast<unsigned char>(data[i]) >= 0x80)
                        --i; // looked at again by the loop
                    continue;
                }
                // The lead byte narrows the first continuation byte. E0 needs A0..BF, ED 80..9F,
                // F0 90..BF and F4 80..8F; C0, C1, F5..FF and a stray continuation byte are
                // refused.
                m_lo = 0x80;
                m_hi = 0xBF;
                if (b >= 0xC2 && b <= 0xDF) {
                    m_need = 1;
                } else if (b >= 0xE0 && b <= 0xEF) {
                    m_need = 2;
                    if (b == 0xE0)
                        m_lo = 0xA0;
                    else if (b == 0xED)
                        m_hi = 0x9F;
                } else if (b >= 0xF0 && b <= 0xF4) {
                    m_need = 3;
                    if (b == 0xF0)
                        m_lo = 0x90;
                    else if (b == 0xF4)
                        m_hi = 0x8F;
                } else {
                    m_valid = false;
                }
                continue;
            }
            if (b < m_lo || b > m_hi) {
                m_valid = false;
                continue;
            }
            // Only the first continuation byte has a narrowed range; the later ones take the full
            // 80..BF.
            m_lo = 0x80;
            m_hi = 0xBF;
            --m_need;
        }
    }
    // A sequence still open at the end makes the text invalid.
    bool valid() const { return m_valid && m_need == 0; }

private:
    bool m_valid = true;
    int m_need = 0;
    unsigned char m_lo = 0x80, m_hi = 0xBF;
};

// The names of content lines the reader tells apart.
enum class Name : quint8 {
    Other, Begin, End, Uid, Summary, Description, Location, Dtstart, Dtend, Duration, Rrule, Rdate, Exdate,
    RecurrenceId, Status, Attach, Trigger
};

// The comparison is exact and case-sensitive; setName upper-cases the name before it gets here.
Name nameOf(QByteArrayView name)
{
    struct Entry {
        const char *text;
        qsizetype size;
        Name name;
    };
    static constexpr Entry Names[] = {
        {"BEGIN", 5, Name::Begin},       {"END", 3, Name::End},           {"UID", 3, Name::Uid},
        {"SUMMARY", 7, Name::Summary},   {"DESCRIPTION", 11, Name::Description},
        {"LOCATION", 8, Name::Location}, {"DTSTART", 7, Name::Dtstart},   {"DTEND", 5, Name::Dtend},
        {"DURATION", 8, Name::Duration}, {"RRULE", 5, Name::Rrule},       {"RDATE", 5, Name::Rdate},
        {"EXDATE", 6, Name::Exdate},     {"RECURRENCE-ID", 13, Name::RecurrenceId},
        {"STATUS", 6, Name::Status},     {"ATTACH", 6, Name::Attach},     {"TRIGGER", 7, Name::Trigger},
    };
    for (const Entry &e : Names)
        if (e.size == name.size() && memcmp(e.text, name.constData(), size_t(e.size)) == 0)
            return e.name;
    return Name::Other;
}

// One content line after unfolding: the kind of its name (up to the first
// ";" or ":"), the bytes kept of it (up to the limit its name gets) and its
// whole size.
struct LogicalLine {
    // Device position of the line's first byte, which becomes the EventSpan offset.
    qint64 offset = 0;
    qint64 end = 0;        // after its line break and its continuations
    Name kind = Name::Other; // of its name
    qsizetype nameEnd = 0; // where its name ends in kept
    QByteArray kept;
    qint64 size = 0;

    // True when bytes beyond the kept limit were dropped; size counts every byte of the line.
    bool cut() const { return size > kept.size(); }
    // The name: the first bytes of the line, blanks trimmed, in upper case.
    QByteArray name() const
    {
        QByteArrayView n = QByteArrayView(kept).first(qMin(nameEnd, kept.size()));
        return n.trimmed().toByteArray().toUpper();
    }
};

// Content lines of a range of a device, read in chunks: a line ends at CR
// LF, LF or CR; a line that starts with a blank or a tab continues the one
// before. A line of any length passes through a bounded buffer.
class LineReader {
public:
    using LimitOf = std::function<qint64(Name name)>;
    using OnChunk = std::function<void(const char *, qsizetype)>;

    LineReader(QIODevice &in, qint64 start, qint64 end, OnChunk onChunk = {})
        : m_in(in), m_pos(start), m_end(end), m_onChunk(std::move(onChunk))
    {
    }

    bool failed() const { return m_failed; }

    // Returns false only when input runs out before a non-empty line starts; failed() tells a read
    // error from the end. The limit is NameBytes until the name is known, and then limitOf(kind).
    bool next(LogicalLine &line, const LimitOf &limitOf)
    {
        // Empty lines carry nothing: skipped in one go.
        for (;;) {
            if (m_at >= m_buf.size() && !fill())
                return false;
            const char c = m_buf.at(m_at);
            if (c != '\r' && c != '\n')
                break;
            advance();
        }
        // The line's buffers are used again: most lines fit in what the
        // one before took.
        line.offset = m_pos;
        line.end = 0;
        line.size = 0;
        line.kept.resize(0);
        m_line = &line;
        // append() raises this limit once the line's kind is known.
        m_limit = NameBytes;
        m_limitOf = &limitOf;
        m_nameKnown = false;
        for (;;) {
            // The bytes up to the line break.
            for (;;) {
                if (m_at >= m_buf.size() && !fill())
                    break;
                const char *b = m_buf.constData() + m_at;
                const qsizetype n = m_buf.size() - m_at;
                // The bytes before a break are appended in one go; the loop fills again only when
                // the chunk ended without a break.
                const qsizetype len = lineBreak(b, n);
                append(b, len);
                m_at += len;
                m_pos += len;
                if (len < n)
                    break;
            }
            // CR LF counts as one break, and a lone CR or LF also ends the line. At the end of
            // input peek() gives -1 and nothing is consumed.
            const int c = peek();
            if (c == '\r') {
                advance();
                if (peek() == '\n')
                    advance();
            } else if (c == '\n') {
                advance();
            }
            const int d = peek();
            // Folding: the single blank that opens a continuation is dropped, and its bytes join
            // the same kept buffer.
            if (d == ' ' || d == '\t') {
                advance();
                continue;
            }
            break;
        }
        // A line without ';' or ':' in its kept bytes is classed by all of them.
        if (!m_nameKnown)
            setName(line, line.kept.size());
        line.end = m_pos;
        m_line = nullptr;
        return true;
    }

private:
    // Where the first CR or LF lies in n bytes (n when none does).
    static qsizetype lineBreak(const char *b, qsizetype n)
    {
        // LF is searched over the whole buffer, and CR only before it, so the earlier of the two
        // is found.
        const void *lf = memchr(b, '\n', size_t(n));
        const qsizetype upTo = lf ? static_cast<const char *>(lf) - b : n;
        const void *cr = memchr(b, '\r', size_t(upTo));
        return cr ? static_cast<const char *>(cr) - b : upTo;
    }

    // The kind of the name: the first bytes of the line, blanks trimmed,
    // in upper case.
    static void setName(LogicalLine &line, qsizetype length)
    {
        const char *b = line.kept.constData();
        auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; };
        qsizetype from = 0, to = qMin(length, line.kept.size());
        line.nameEnd = to;
        while (from < to && blank(b[from]))
            ++from;
        while (to > from && blank(b[to - 1]))
            --to;
        // No name the reader tells apart is longer than this.
        constexpr qsizetype Longest = 16;
        char upper[Longest];
        if (to - from > Longest) {
            line.kind = Name::Other;
            return;
        }
        for (qsizetype i = from; i < to; ++i)
            upper[i - from] = (b[i] >= 'a' && b[i] <= 'z') ? char(b[i] - 'a' + 'A') : b[i];
        line.kind = nameOf(QByteArrayView(upper, to - from));
    }

    int peek()
    {
        if (m_at >= m_buf.size() && !fill())
            return -1;
        return static_cast<unsigned char>(m_buf.at(m_at));
    }
    void advance()
    {
        ++m_at;
        ++m_pos;
    }
    bool fill()
    {
        m_buf.clear();
        m_at = 0;
        // m_end < 0 reads to the device's end; otherwise a fill never goes past the range.
        const qint64 want = m_end < 0 ? ChunkBytes : qMin(ChunkBytes, m_end - m_pos);
        if (want <= 0)
            return false;
        m_buf.resize(qsizetype(want));
        const qint64 got = m_in.read(m_buf.data(), want);
        // got 0 is the end of data; only a negative result marks a failure.
        if (got <= 0) {
            m_failed = got < 0;
            m_buf.clear();
            return false;
        }
        m_buf.resize(qsizetype(got));
        // Every byte consumed passes here once, in order, which is what scan's NUL and UTF-8
        // checks rely on.
        if (m_onChunk)
            m_onChunk(m_buf.constData(), m_buf.size());
        return true;
    }
    void append(const char *b, qsizetype len)
    {
        LogicalLine &line = *m_line;
        line.size += len;
        while (len > 0) {
            const qint64 room = m_limit - line.kept.size();
            if (room <= 0)
                return;
            const qsizetype take = qsizetype(qMin<qint64>(room, len));
            const qsizetype before = line.kept.size();
            line.kept.resize(before + take);
            memcpy(line.kept.data() + before, b, size_t(take));
            b += take;
            len -= take;
            if (m_nameKnown)
                continue;
            // Only the newly kept bytes are searched for the end of the name.
            qsizetype stop = -1;
            const char *kept = line.kept.constData();
            for (qsizetype i = before, n = line.kept.size(); i < n; ++i)
                if (kept[i] == ';' || kept[i] == ':') {
                    stop = i;
                    break;
                }
            if (stop >= 0 || line.kept.size() >= NameBytes) {
                setName(line, stop >= 0 ? stop : NameBytes);
                // Never below what is already kept, so nothing kept is lost when the kind's limit
                // is small.
                m_limit = qMax<qint64>((*m_limitOf)(line.kind), line.kept.size());
                m_nameKnown = true;
            }
        }
    }

    QIODevice &m_in;
    QByteArray m_buf;
    qsizetype m_at = 0;
    qint64 m_pos;
    qint64 m_end;
    OnChunk m_onChunk;
    bool m_failed = false;
    LogicalLine *m_line = nullptr;
    qint64 m_limit = 0;
    const LimitOf *m_limitOf = nullptr;
    bool m_nameKnown = false;
};

// The component a BEGIN or END line names, in upper case (the usual ones
// shared, not copied).
QByteArray componentName(const LogicalLine &line)
{
    // Known names come back as these shared arrays, and others as upper-case copies. A line
    // without ':' gives an empty name.
    static const QByteArray Known[] = {"VCALENDAR", "VEVENT", "VALARM", "VTIMEZONE", "STANDARD", "DAYLIGHT"};
    const qsizetype colon = line.kept.indexOf(':');
    if (colon < 0)
        return {};
    const QByteArrayView v = QByteArrayView(line.kept).sliced(colon + 1).trimmed();
    for (const QByteArray &k : Known)
        if (v.size() == k.size() && qstrnicmp(v.data(), k.constData(), size_t(k.size())) == 0)
            return k;
    return v.toByteArray().toUpper();
}

bool isTextProperty(Name name)
{
    return name == Name::Summary || name == Name::Description || name == Name::Location;
}

// Lines without which an event's days cannot be known.
bool isEssential(Name name)
{
    static constexpr Name Essential[] = {Name::Begin, Name::End,   Name::Uid,   Name::Dtstart,
                                         Name::Dtend, Name::Duration, Name::Rrule, Name::Rdate,
                                         Name::Exdate, Name::RecurrenceId, Name::Status};
    return std::find(std::begin(Essential), std::end(Essential), name) != std::end(Essential);
}

// Lines the import reads of an event (of its alarms only TRIGGER): libical
// spends most of its time looking up each property's name, so the others
// (DTSTAMP, CATEGORIES, an alarm's ACTION and text, X- properties ...) are
// not handed to it.
bool isRead(Name name, bool inAlarm)
{
    if (name == Name::Begin || name == Name::End)
        return true;
    if (inAlarm)
        return name == Name::Trigger;
    // Inside an alarm only BEGIN, END and TRIGGER pass; in the event itself the essential lines,
    // the text lines and ATTACH pass.
    return isEssential(name) || isTextProperty(name) || name == Name::Attach;
}

// A TEXT value of iCalendar without its escapes.
QString unescaped(const QString &s)
{
    if (!s.contains(QLatin1Char('\\')))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A trailing lone backslash is dropped. "\n" and "\N" become line breaks, and any other
        // escaped character stands for itself, so "a\,b\;c" gives "a,b;c".
        if (c != QLatin1Char('\\') || i + 1 >= s.size()) {
            if (c != QLatin1Char('\\'))
                out.append(c);
            continue;
        }
        const QChar e = s.at(++i);
        out.append(e == QLatin1Char('n') || e == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : e);
    }
    return out;
}

// The first ":" that is not inside a quoted parameter value.
qsizetype valueStart(const QByteArray &line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // Quotes toggle, so in DESCRIPTION;ALTREP="cid:x":text the value starts after the colon
        // that follows the closing quote.
        if (line.at(i) == '"')
            quoted = !quoted;
        else if (line.at(i) == ':' && !quoted)
            return i;
    }
    return -1;
}

// Yearly and monthly zone changes pass; faster frequencies are refused with a reason, and any
// other value is refused as unreadable.
QString zoneRuleProblem(const icalrecurrencetype &rule)
{
    switch (rule.freq) {
    case ICAL_YEARLY_RECURRENCE:
    case ICAL_MONTHLY_RECURRENCE:
        return {};
    case ICAL_SECONDLY_RECURRENCE:
    case ICAL_MINUTELY_RECURRENCE:
    case ICAL_HOURLY_RECURRENCE:
        return QStringLiteral("cambia l'ora più volte al giorno (FREQ=%1)")
            .arg(QString::fromLatin1(icalrecur_freq_to_string(rule.freq)));
    case ICAL_DAILY_RECURRENCE:
    case ICAL_WEEKLY_RECURRENCE:
        return QStringLiteral("cambia l'ora troppo spesso (FREQ=%1)")
            .arg(QString::fromLatin1(icalrecur_freq_to_string(rule.freq)));
    default:
        return QStringLiteral("ha una regola che non si legge (RRULE)");
    }
}

} // namespace

QString ParsedEvent::text(const char *value) const
{
    const QString s = ical::text(value);
    // Only a value equal to a whole token is replaced; any other text passes through.
    if (!m_longTexts.isEmpty()) {
        const auto it = m_longTexts.constFind(s);
        if (it != m_longTexts.constEnd())
            return *it;
    }
    return s;
}

IcsReader::IcsReader()
{
    init();
    // A random base-36 number makes it unlikely that a file's own text contains the token prefix.
    m_token = "velmora-testo-lungo-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + '-';
}

IcsReader::~IcsReader() = default;

// Clears everything scan gathered, so a refused reader holds no events; it returns false so that
// callers can return it directly.
bool IcsReader::refuse(const QString &why)
{
    m_refusal = why;
    m_events.clear();
    m_texts.clear();
    m_problems.clear();
    m_calendars.clear();
    return false;
}

// The raw bytes are decoded with the file's encoding only when asked for, then unescaped and
// trimmed.
QString IcsReader::storedText(qint64 at, int size) const
{
    return unescaped(decoded(m_texts.mid(at, size))).trimmed();
}

QString IcsReader::uid(const EventSpan &span) const
{
    return storedText(span.uidAt, span.uidSize);
}

QString IcsReader::summary(const EventSpan &span) const
{
    return storedText(span.summaryAt, span.summarySize);
}

QString IcsReader::problem(const EventSpan &span) const
{
    return span.problem < 0 ? QString() : m_problems.value(span.problem);
}

QString IcsReader::decoded(const QByteArray &bytes) const
{
    return m_utf8 ? QString::fromUtf8(bytes) : textcodec::fromCp1252(bytes);
}

bool IcsReader::scan(QIODevice &in)
{
    m_refusal.clear();
    m_events.clear();
    m_texts.clear();
    m_problems.clear();
    m_calendars.clear();

    // From the device's start, wherever an earlier reading left it.
    if (!in.seek(0))
        return refuse(QStringLiteral("Non riesco a leggere il file."));
    qint64 start = 0;
    // The reader starts after a byte-order mark; every offset stays a device position.
    if (in.peek(3) == QByteArray("\xEF\xBB\xBF", 3))
        start = 3;
    if (!in.seek(start))
        return refuse(QStringLiteral("Non riesco a leggere il file."));
    bool binary = false;
    Utf8Check utf8;
    // Binary content is noticed per chunk but acted on after the next line, or at the end.
    LineReader reader(in, start, -1, [&](const char *data, qsizetype size) {
        if (!binary && memchr(data, '\0', size_t(size)))
            binary = true;
        utf8.feed(data, size);
    });

    QList<QByteArray> stack;        // the components open, outermost first
    int calendar = -1;
    bool inEvent = false, inZone = false;
    EventSpan span;
    int eventLines = 0;
    QByteArray rawUid, rawSummary;
    QByteArray zoneText;
    bool zoneCut = false;
    QList<QPair<int, QByteArray>> zones; // read once the file's encoding is known
    qint64 zoneBytes = 0;

    // Inside a VTIMEZONE whole lines are kept to rebuild its text. A UID keeps 16 bytes past its
    // maximum, so an over-long one is seen; other lines need only their start.
    const LineReader::LimitOf limitOf = [&](Name name) -> qint64 {
        if (inZone)
            return IcsLimits::MaxLineBytes;
        if (name == Name::Uid)
            return IcsLimits::MaxUidBytes + 16;
        return PeekBytes;
    };

    LogicalLine line;
    while (reader.next(line, limitOf)) {
        if (binary)
            return refuse(notACalendar());
        if (inEvent)
            ++eventLines;
        if (inZone) {
            // A cut line, or a text that grows too large, marks the zone as cut; it is refused
            // when the zone closes.
            if (line.cut() || zoneText.size() + line.kept.size() > IcsLimits::MaxZoneBytes)
                zoneCut = true;
            else if (!line.kept.isEmpty())
                zoneText += line.kept + "\r\n";
        }
        const bool begin = line.kind == Name::Begin;
        if (begin || line.kind == Name::End) {
            const QByteArray what = componentName(line);
            if (begin) {
                // The depth is counted before the push; one component too deep refuses the whole
                // file.
                if (stack.size() >= IcsLimits::MaxDepth)
                    return refuse(QStringLiteral("Il file ha componenti annidati troppo in profondità: non è un calendario valido."));
                if (stack.isEmpty()) {
                    // Only a VCALENDAR opens at top level; anything else there is neither pushed
                    // nor read.
                    if (what != "VCALENDAR")
                        continue; // text outside any calendar
                    ++calendar;
                    // One empty VCALENDAR per calendar collects its zones; calendar indexes it.
                    m_calendars.emplace_back(icalcomponent_new_vcalendar());
                } else if (stack.size() == 1 && stack.first() == "VCALENDAR") {
                    if (what == "VEVENT") {
                        if (m_events.size() >= IcsLimits::MaxEvents)
                            return refuse(QStringLiteral("Il file ha più di %1 eventi: non lo importo.")
                                              .arg(IcsLimits::MaxEvents));
                        inEvent = true;
                        span = EventSpan();
                        span.calendar = calendar;
                        span.offset = line.offset;
                        eventLines = 1;
                        rawUid.clear();
                        rawSummary.clear();
                    } else if (what == "VTIMEZONE") {
                        inZone = true;
                        zoneCut = line.cut();
                        zoneText = line.kept + "\r\n";
                    }
                }
                stack.append(what);
                continue;
            }
            // An END closes the innermost open component of its name. Components still open inside
            // it are dropped unless one is a VEVENT or VCALENDAR. For example, an END:VEVENT that
            // arrives while a VALARM is open closes that alarm silently.
            const qsizetype at = stack.lastIndexOf(what);
            if (at < 0)
                continue; // an END that closes nothing
            for (qsizetype i = stack.size() - 1; i > at; --i) {
                if (stack.at(i) == "VEVENT")
                    return refuse(QStringLiteral("Il file è incompleto: un evento non è chiuso (manca END:VEVENT)."));
                if (stack.at(i) == "VCALENDAR")
                    return refuse(QStringLiteral("Il file è incompleto: un calendario non è chiuso (manca END:VCALENDAR)."));
            }
            stack.resize(at);
            // A stack of size 1 after the resize means that this END closed a direct child of the
            // calendar.
            if (stack.size() == 1 && inEvent && what == "VEVENT") {
                inEvent = false;
                // The length runs to the end of the END line's break, so read() covers the whole
                // event.
                span.length = line.end - span.offset;
                // UID and summary bytes share the single m_texts buffer; the span keeps their
                // offsets and sizes.
                span.uidAt = m_texts.size();
                span.uidSize = int(rawUid.size());
                m_texts += rawUid;
                span.summaryAt = m_texts.size();
                span.summarySize = int(rawSummary.size());
                m_texts += rawSummary;
                QString problem;
                // An oversized event gets a problem instead of refusing the file; only the first
                // reason that applies is kept.
                if (span.length > IcsLimits::MaxEventBytes)
                    problem = QStringLiteral("l'evento è troppo grande (più di %1)")
                                  .arg(inputfile::sizeText(IcsLimits::MaxEventBytes));
                else if (eventLines > IcsLimits::MaxEventLines)
                    problem = QStringLiteral("l'evento ha troppe righe (più di %1)").arg(IcsLimits::MaxEventLines);
                else if (rawUid.size() > IcsLimits::MaxUidBytes)
                    problem = QStringLiteral("l'identificativo (UID) è troppo lungo");
                if (!problem.isEmpty()) {
                    span.problem = int(m_problems.size());
                    m_problems << problem;
                }
                m_events.append(span);
            } else if (stack.size() == 1 && inZone && what == "VTIMEZONE") {
                inZone = false;
                if (zoneCut)
                    return refuse(QStringLiteral("Un fuso orario del file (VTIMEZONE) è troppo grande (più di %1): "
                                                 "il calendario non è importato.")
                                      .arg(inputfile::sizeText(IcsLimits::MaxZoneBytes)));
                // The total is counted over all calendars: each zone stays within MaxZoneBytes,
                // and all of them together within sixteen times that.
                zoneBytes += zoneText.size();
                if (zones.size() >= IcsLimits::MaxZones || zoneBytes > IcsLimits::MaxZoneBytes * 16)
                    return refuse(QStringLiteral("Il file ha troppi fusi orari (VTIMEZONE): non lo importo."));
                zones.append({calendar, zoneText});
            }
            continue;
        }
        // Properties of the event itself (not of its alarms).
        if (inEvent && stack.size() == 2) {
            if (line.kind == Name::Uid) {
                const qsizetype colon = valueStart(line.kept);
                // A UID line without a value gives empty bytes.
                rawUid = colon < 0 ? QByteArray() : line.kept.mid(colon + 1);
                if (line.cut())
                    rawUid += QByteArray(IcsLimits::MaxUidBytes, 'x'); // marks it too long
            } else if (line.kind == Name::RecurrenceId) {
                span.changedOccurrence = true;
            } else if (line.kind == Name::Summary && !line.cut()) {
                const qsizetype colon = valueStart(line.kept);
                if (colon >= 0)
                    rawSummary = line.kept.mid(colon + 1);
            }
        }
    }
    if (reader.failed())
        return refuse(QStringLiteral("Non riesco a leggere il file."));
    if (binary)
        return refuse(notACalendar());
    // A component left open at the end: with a calendar open and no event, the calendar is
    // reported; otherwise the event is.
    if (!stack.isEmpty()) {
        if (stack.contains("VCALENDAR") && !stack.contains("VEVENT"))
            return refuse(QStringLiteral("Il file è incompleto: un calendario non è chiuso (manca END:VCALENDAR)."));
        return refuse(QStringLiteral("Il file è incompleto: un evento non è chiuso (manca END:VEVENT)."));
    }
    if (m_calendars.empty())
        return refuse(notACalendar());
    // The encoding is known only once every byte has passed, which is why zones waited until now.
    m_utf8 = utf8.valid();
    for (const auto &z : std::as_const(zones))
        if (!addZone(z.first, z.second))
            return false;
    // The outline stays while the events are read: no room to spare.
    m_events.squeeze();
    m_texts.squeeze();
    return true;
}

bool IcsReader::addZone(int calendar, const QByteArray &text)
{
    // Windows-1252 zone text is converted, because libical reads UTF-8.
    const QByteArray utf8 = m_utf8 ? text : textcodec::fromCp1252(text).toUtf8();
    Component zone(icalparser_parse_string(utf8.constData()));
    if (!zone || icalcomponent_isa(zone.get()) != ICAL_VTIMEZONE_COMPONENT)
        return true; // unreadable: its TZID is looked up among the system's zones
    icalproperty *tzidProp = icalcomponent_get_first_property(zone.get(), ICAL_TZID_PROPERTY);
    const QString tzid = tzidProp ? ical::text(icalproperty_get_tzid(tzidProp)) : QString();
    auto refuseZone = [&](const QString &why) {
        return refuse(QStringLiteral("Il fuso orario \u00AB%1\u00BB del file %2: il calendario non è importato.")
                          .arg(tzid.left(80), why));
    };
    int dates = 0;
    for (icalcomponent *part = icalcomponent_get_first_component(zone.get(), ICAL_ANY_COMPONENT); part;
         part = icalcomponent_get_next_component(zone.get(), ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(part);
        if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT)
            continue;
        icalproperty *startProp = icalcomponent_get_first_property(part, ICAL_DTSTART_PROPERTY);
        const icaltimetype start = startProp ? icalproperty_get_dtstart(startProp) : icaltime_null_time();
        if (!isRealTime(start))
            return refuseZone(QStringLiteral("ha una data d'inizio (DTSTART) non valida"));
        for (icalproperty *p = icalcomponent_get_first_property(part, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(part, ICAL_RDATE_PROPERTY))
            if (++dates > IcsLimits::MaxZoneDates)
                return refuseZone(QStringLiteral("elenca più di %1 cambi d'ora (RDATE)").arg(IcsLimits::MaxZoneDates));
        for (icalproperty *p = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY)) {
            icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (const QString why = zoneRuleProblem(rule); !why.isEmpty())
                return refuseZone(why);
            // Its changes over the first four years, a few per year at most.
            icaltimetype until = start;
            until.year += 4;
            if (icaltime_is_null_time(rule.until) || icaltime_compare(rule.until, until) > 0)
                rule.until = until;
            icalrecur_iterator *it = icalrecur_iterator_new(rule, start);
            if (!it)
                return refuseZone(QStringLiteral("ha una regola che non si legge (RRULE)"));
            int changes = 0;
            // Counting stops one past the limit, so even an endless rule costs at most
            // MaxZoneRuleChanges + 1 steps.
            while (changes <= IcsLimits::MaxZoneRuleChanges && !icaltime_is_null_time(icalrecur_iterator_next(it)))
                ++changes;
            icalrecur_iterator_free(it);
            if (changes > IcsLimits::MaxZoneRuleChanges)
                return refuseZone(QStringLiteral("cambia l'ora troppo spesso (più di %1 volte in quattro anni)")
                                      .arg(IcsLimits::MaxZoneRuleChanges));
        }
    }
    // Ownership passes to the calendar that the zone appeared in.
    icalcomponent_add_component(m_calendars.at(size_t(calendar)).get(), zone.release());
    return true;
}

ParsedEvent IcsReader::read(QIODevice &in, const EventSpan &span) const
{
    ParsedEvent ev;
    // A span flagged during scan is not read at all.
    if (span.problem >= 0) {
        ev.problem = problem(span);
        return ev;
    }
    // Events read in the file's order follow each other: no seek between.
    if (in.pos() != span.offset && !in.seek(span.offset)) {
        ev.problem = QStringLiteral("non riesco a leggere l'evento");
        return ev;
    }
    LineReader reader(in, span.offset, span.offset + span.length);
    // A text keeps room for its parameters besides its value.
    const LineReader::LimitOf limitOf = [](Name name) -> qint64 {
        // MaxLineBytes is the room for the name and parameters, and MaxTextBytes that for the
        // value.
        return isTextProperty(name) ? IcsLimits::MaxTextBytes + IcsLimits::MaxLineBytes + 1 : IcsLimits::MaxLineBytes;
    };
    QByteArray text;
    text.reserve(qsizetype(qMin<qint64>(span.length, IcsLimits::MaxLineBytes * 4)) + 64);
    // An event without UID is known by all its text: it goes to libical whole.
    const bool whole = uid(span).isEmpty();
    int depth = 0;          // of the components open, the event's own 1
    bool inAlarm = false;   // a VALARM of the event itself
    bool inOther = false;   // another component inside the event
    LogicalLine line;
    while (reader.next(line, limitOf)) {
        if (line.kept.isEmpty())
            continue;
        if (line.kind == Name::Begin) {
            ++depth;
            // Only components directly inside the event set a flag: a VALARM filters its lines
            // down to TRIGGER, while any other nested component keeps all of its lines.
            if (depth == 2)
                (componentName(line) == "VALARM" ? inAlarm : inOther) = true;
        } else if (line.kind == Name::End) {
            if (depth == 2)
                inAlarm = inOther = false;
            --depth;
        }
        // Lines within the limit are copied as kept; longer ones never go on whole.
        if (line.size <= IcsLimits::MaxLineBytes) {
            // Lines are filtered only when the event has a UID and the line lies outside other
            // nested components.
            if (!whole && !inOther && !isRead(line.kind, inAlarm))
                continue;
            // UTF-8 lines are copied with one resize and two memcpy calls; Windows-1252 lines are
            // converted first.
            if (m_utf8) {
                const qsizetype at = text.size();
                text.resize(at + line.kept.size() + 2);
                char *to = text.data() + at;
                memcpy(to, line.kept.constData(), size_t(line.kept.size()));
                memcpy(to + line.kept.size(), "\r\n", 2);
            } else {
                text += textcodec::fromCp1252(line.kept).toUtf8();
                text += "\r\n";
            }
            continue;
        }
        // The name is limited to 40 bytes for the messages.
        const QString name = QString::fromLatin1(line.name().left(40));
        const qsizetype colon = valueStart(line.kept);
        // The colon must fall within MaxLineBytes, so the name and parameters themselves fit a
        // normal line.
        if (isTextProperty(line.kind) && colon >= 0 && colon <= IcsLimits::MaxLineBytes) {
            // The long text waits aside; libical reads a short stand-in.
            QByteArray raw = line.kept.mid(colon + 1);
            // For example, a value of MaxTextBytes + 1 bytes is cut to MaxTextBytes and noted as
            // truncated.
            const bool cut = line.cut() || raw.size() > IcsLimits::MaxTextBytes;
            raw.truncate(qsizetype(IcsLimits::MaxTextBytes));
            QString value = decoded(raw);
            if (cut) {
                // A cut in the middle of a character leaves replacement characters, and a cut in
                // the middle of an escape leaves a lone backslash; both are dropped.
                while (value.endsWith(QChar::ReplacementCharacter))
                    value.chop(1);
                if (value.endsWith(QLatin1Char('\\')))
                    value.chop(1);
                ev.remarks << QStringLiteral("il testo %1 supera %2 ed è stato troncato")
                                  .arg(name, inputfile::sizeText(IcsLimits::MaxTextBytes));
            }
            // Tokens are numbered per event: the first long text gets suffix 0 and the next 1.
            // text() maps each token back to its value.
            const QByteArray token = m_token + QByteArray::number(ev.m_longTexts.size());
            ev.m_longTexts.insert(QString::fromLatin1(token), unescaped(value));
            const QByteArray head = line.kept.left(colon);
            // The property's name and parameters are kept; only the value is swapped for the
            // token.
            text += (m_utf8 ? head : textcodec::fromCp1252(head).toUtf8()) + ':' + token + "\r\n";
        } else if (isEssential(line.kind)) {
            // An essential line that is too long fails the event, because its days depend on that
            // line.
            ev.problem = QStringLiteral("la riga %1 è troppo lunga (più di %2)")
                             .arg(name, inputfile::sizeText(IcsLimits::MaxLineBytes));
            return ev;
        } else {
            ev.remarks << QStringLiteral("la riga %1 supera %2 ed è stata tralasciata")
                              .arg(name, inputfile::sizeText(IcsLimits::MaxLineBytes));
        }
    }
    if (reader.failed()) {
        ev.problem = QStringLiteral("non riesco a leggere l'evento");
        return ev;
    }
    // The lines of this program's own shapes are read straight into the
    // component; any other goes through libical's parser.
    if (!whole && m_ownShapes) {
        // A null result from readOwnEvent leaves the same text for libical's parser.
        ev.m_component = readOwnEvent(text);
        ev.ownShape = bool(ev.m_component);
    }
    if (!ev.m_component)
        ev.m_component.reset(icalparser_parse_string(text.constData()));
    // Any other component kind at the root counts as unreadable.
    if (!ev.m_component || icalcomponent_isa(ev.m_component.get()) != ICAL_VEVENT_COMPONENT) {
        ev.m_component.reset();
        ev.problem = QStringLiteral("l'evento non si legge");
    }
    return ev;
}

} // namespace vk::ical
