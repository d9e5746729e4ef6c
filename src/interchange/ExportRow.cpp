/*
 * Reads appointment rows for export and turns each into a Row, then into the iCalendar Shape of
 * its kind's rule. statement() and uidStatement() give the SQL. Reader::read() maps a result row,
 * resolving the optional column positions on its first call. shapeOf() chooses frequency,
 * interval, end and the last day of a multi-day event. isSimple() decides which shapes EventText
 * may write, and calendarDays() lists the days such a shape produces in a range, without libical.
 */
#include "interchange/ExportRow.h"

#include "interchange/CalendarExport.h"
#include "agenda/TimeText.h"
#include "store/RowView.h"

#include <QStringList>

#include <algorithm>

namespace vk::exportrow {

namespace {
bool isMarker(const QString &s) { return s == QLatin1String("PA") || s == QLatin1String("DI"); }

// Their order gives the positions in m_at that read() looks up through Column.
constexpr std::array<const char *, 4> OwnColumns{"dayofmonth", "datefull", "scadenza", "flagscad"};
} // namespace

QString statement(const CalendarExportOptions &o)
{
    // The rows are read in the order of their keys, a chunk at a time: the
    // flag is no index key here ("+"), so each chunk starts at its key.
    QStringList flags;
    // The flag codes are quoted into the IN list, one per exported kind.
    for (Kind k : o.kinds)
        flags << QStringLiteral("'%1'").arg(flagText(k)); // fixed codes of the program
    QString sql = QStringLiteral("SELECT codimp, flag, id, note, dayofweek, dayofmonth, allegato, orario, orario2, "
                                 "datefull, scadenza, anticipa, sospeso, flagscad, "
                                 // the day rule's columns end the row
                                 "%1 "
                                 "FROM VLarc66 WHERE +flag IN (%2)")
                      .arg(DayRule::columns(), flags.join(QLatin1Char(',')));
    // A null sospeso counts as not suspended.
    if (!o.includeSuspended)
        sql += QStringLiteral(" AND (sospeso <> 'Y' or sospeso is null)");
    return sql;
}

QString uidStatement()
{
    // VLuid27_proprio holds one row at most for each appointment: the range
    // is read in the order of that index, as the appointments are.
    return QStringLiteral("SELECT codice, uid FROM VLuid27 WHERE sezione = 'A' AND tipo IN ('P', 'E') "
                          "AND codice BETWEEN :first AND :last ORDER BY codice");
}

void Reader::resolve(const RowView &v)
{
    // Done once, from the first row: every row of one query has the same columns. A column the
    // view lacks gets a negative index and reads as empty.
    for (size_t i = 0; i < OwnColumns.size(); ++i)
        m_at[i] = columnOf(v, QLatin1String(OwnColumns[i]));
    // The day rule's columns are the last DayRule::ColumnCount of the row, as statement() selects
    // them.
    m_rule = v.columnCount() - DayRule::ColumnCount;
    m_resolved = true;
}

Row Reader::read(const RowView &v)
{
    if (!m_resolved)
        resolve(v);
    const AppointmentRow a = m_common.read(v);
    auto text = [&](Column c) { return m_at[size_t(c)] < 0 ? QString() : v.text(m_at[size_t(c)]); };
    auto date = [&](Column c) { return m_at[size_t(c)] < 0 ? QDate() : v.date(m_at[size_t(c)]); };
    Row r;
    r.codimp = a.codimp;
    kindOfFlag(a.flag, &r.kind);
    r.id = a.id;
    r.note = a.note;
    r.dayofweek = a.dayofweek;
    r.dayofmonth = text(Dayofmonth);
    r.allegato = a.allegato;
    // An end time is read only when there is a start time, so a row never has an end without a
    // start.
    r.from = storedTime(a.orario);
    if (r.from)
        r.to = storedTime(a.orario2);
    r.datefull = date(Datefull);
    r.scadenza = date(Scadenza);
    r.anticipa = a.anticipa;
    r.sospeso = a.sospeso;
    r.flagscad = m_at[Flagscad] >= 0 && v.utf8(m_at[Flagscad]) == "Y";
    r.stored = DayRule::Stored::read(v, m_rule);
    return r;
}

std::optional<QTime> storedTime(const QString &text)
{
    // Fast path for "HH:MM" or "HH.MM": "09.30" gives 9:30. A non-digit or an out-of-range value
    // such as "24:00" falls through to timetext::parse().
    if (text.size() == 5 && (text.at(2) == QLatin1Char(':') || text.at(2) == QLatin1Char('.'))) {
        auto digit = [&](int i) {
            const char16_t u = text.at(i).unicode();
            return u >= u'0' && u <= u'9' ? int(u - u'0') : -1;
        };
        const int h1 = digit(0), h2 = digit(1), m1 = digit(3), m2 = digit(4);
        const int h = h1 * 10 + h2, m = m1 * 10 + m2;
        if (h1 >= 0 && h2 >= 0 && m1 >= 0 && m2 >= 0 && h <= 23 && m <= 59)
            return QTime(h, m);
    }
    if (timetext::isBlank(text))
        return std::nullopt;
    return timetext::parse(text);
}

// The rule of the organizer's kind, as close as iCalendar comes.
Shape shapeOf(const Row &r)
{
    Shape s;
    s.start = r.datefull;
    // Only repeating kinds end at the expiry date. For one-shot rows the expiry means a span,
    // handled below.
    if (r.flagscad && r.kind != Kind::OneShot)
        s.until = r.scadenza;
    switch (r.kind) {
    case Kind::OneShot:
        // "T" repeats a one-shot every day with no end.
        if (r.dayofweek == QLatin1String("T")) {
            s.freq = ICAL_DAILY_RECURRENCE;
        } else if (r.flagscad && r.scadenza > r.datefull) {
            if (r.from) {
                s.freq = ICAL_DAILY_RECURRENCE;
                s.until = r.scadenza;
            } else {
                s.lastAllDay = r.scadenza;
            }
        }
        break;
    case Kind::Yearly:
        s.freq = ICAL_YEARLY_RECURRENCE;
        s.interval = isMarker(r.dayofweek) ? 2 : 1;
        break;
    case Kind::Monthly:
        s.freq = ICAL_MONTHLY_RECURRENCE;
        s.interval = isMarker(r.dayofweek) ? 2 : 1;
        break;
    case Kind::Weekly:
        s.freq = ICAL_WEEKLY_RECURRENCE;
        s.interval = isMarker(r.dayofmonth) ? 2 : 1;
        break;
    }
    return s;
}

bool isSimple(const Row &r, const Shape &s)
{
    // A time that ends the next day (or lasts a whole day) makes an
    // occurrence of two days.
    if (r.from && r.to && !(*r.to > *r.from))
        return false;
    switch (s.freq) {
    case ICAL_NO_RECURRENCE:
        return true;
    case ICAL_DAILY_RECURRENCE:
        // Repeating every other day, or one event over several days, is not simple.
        return s.interval == 1 && !s.lastAllDay.isValid();
    case ICAL_WEEKLY_RECURRENCE:
        return !s.lastAllDay.isValid();
    case ICAL_MONTHLY_RECURRENCE:
        // Qt's addMonths moves a missing day to the month's last day, while an RRULE skips that
        // month. Starting on the 28th or earlier, every month has the day.
        return s.start.day() <= 28 && !s.lastAllDay.isValid();
    case ICAL_YEARLY_RECURRENCE:
        // Same for a February 29 start: an RRULE skips the years without that day.
        return !(s.start.month() == 2 && s.start.day() == 29) && !s.lastAllDay.isValid();
    default:
        return false;
    }
}

QList<QDate> calendarDays(const Row &r, const Shape &s, const QDate &first, const QDate &last)
{
    QList<QDate> days;
    // An empty list when the shape is not simple or has no start.
    if (!isSimple(r, s) || !s.start.isValid())
        return days;
    if (!r.from && s.lastAllDay > s.start) {
        // One event of several whole days.
        for (QDate d = qMax(s.start, first); d <= s.lastAllDay && d <= last; d = d.addDays(1))
            days << d;
        return days;
    }
    if (s.start >= first && s.start <= last)
        days << s.start;
    if (s.freq == ICAL_NO_RECURRENCE)
        return days;
    // The last day listed is the rule's end or the range's, whichever is earlier.
    const QDate end = s.until.isValid() ? qMin(s.until, last) : last;
    auto add = [&](const QDate &d) {
        // s.start is already handled above, and steps computed before first are dropped.
        if (d > s.start && d >= first && d <= end)
            days << d;
    };
    switch (s.freq) {
    case ICAL_DAILY_RECURRENCE:
        for (QDate d = qMax(s.start.addDays(1), first); d <= end; d = d.addDays(1))
            days << d;
        break;
    case ICAL_WEEKLY_RECURRENCE: {
        const qint64 step = 7 * s.interval;
        // The first step not before first, rounded up: start plus 10 days with a step of 7 gives k
        // = 2, the day 14 days after start.
        qint64 k = first > s.start ? (s.start.daysTo(first) + step - 1) / step : 1;
        for (QDate d = s.start.addDays(k * step); d <= end; d = d.addDays(step))
            add(d);
        break;
    }
    case ICAL_MONTHLY_RECURRENCE: {
        const int months = first > s.start ? (first.year() - s.start.year()) * 12 + first.month() - s.start.month() : 1;
        // The first guess may fall a step before first, and add() drops it. Each date is computed
        // from s.start, not from the previous one.
        int k = qMax(1, months / s.interval);
        for (QDate d = s.start.addMonths(k * s.interval); d <= end; d = s.start.addMonths(++k * s.interval))
            add(d);
        break;
    }
    case ICAL_YEARLY_RECURRENCE: {
        int k = qMax(1, (first.year() - s.start.year()) / s.interval);
        for (QDate d = s.start.addYears(k * s.interval); d <= end; d = s.start.addYears(++k * s.interval))
            add(d);
        break;
    }
    default:
        break;
    }
    return days;
}

QString describe(const Row &r)
{
    return QStringLiteral("%1 \"%2\"").arg(kindInfo(r.kind).sectionCaption, r.id);
}

QString plainLines(QString s)
{
    // CRLF goes first: replacing lone CRs first would turn each CRLF into two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

bool isWebAddress(const QString &s)
{
    // The scheme is matched without regard to case.
    for (const char *scheme : {"http://", "https://", "ftp://"})
        if (s.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace vk::exportrow
