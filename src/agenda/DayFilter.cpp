#include "agenda/DayFilter.h"

#include "agenda/AgendaIndexes.h"
#include "agenda/DayPieces.h"
#include "store/Query.h"

namespace vk {

DayFilter::DayFilter(Variant v, int kinds, bool showSuspended)
    : m_variant(v), m_kinds(kinds & AllKinds), m_showSuspended(showSuspended)
{
}

DayFilter DayFilter::agenda(bool showSuspended) { return {Variant::Agenda, AllKinds, showSuspended}; }
DayFilter DayFilter::alarms() { return {Variant::Alarms, AllKinds, false}; }
DayFilter DayFilter::startupCheck() { return {Variant::StartupCheck, AllKinds, false}; }
DayFilter DayFilter::lookAhead() { return {Variant::LookAhead, AllKinds, false}; }
DayFilter DayFilter::busy(int kinds, bool showSuspended) { return {Variant::Busy, kinds, showSuspended}; }

int DayFilter::kindBit(char kind)
{
    switch (kind) {
    case 'O': return OneShot;
    case 'Y': return Yearly;
    case 'M': return Monthly;
    case 'W': return Weekly;
    default: return 0;
    }
}

int DayFilter::highlightOnly(char kind)
{
    const int bit = kindBit(kind);
    return bit ? bit : int(AllKinds);
}

int DayFilter::allKindsExcept(char kind) { return AllKinds & ~kindBit(kind); }

DayFilter &DayFilter::bypassIndexes(bool on)
{
    m_bypass = on;
    return *this;
}

QStringList DayFilter::clauses(const QString &d, const QString &p) const
{
    const bool pending = m_variant == Variant::Alarms || m_variant == Variant::StartupCheck
                         || m_variant == Variant::LookAhead;
    const bool ahead = m_variant == Variant::LookAhead;
    // Conditions shared by the pending variants: not done on D and, for the
    // look-ahead, flagged to be announced.
    // An unreadable fatto counts as never done, as everywhere else.
    const QString open = QStringLiteral("(fatto < %1 or NOT %2)").arg(d, AgendaIndexes::readableDate(QStringLiteral("fatto")));
    QString due;
    if (pending)
        due += QStringLiteral(" and ") + open;
    if (ahead)
        due += QStringLiteral(" and anticipa = 'Y'");
    // Single-day and period one-shot appointments are checked for fatto in
    // every pending variant except the start-up check, which drops done ones
    // by flagfatto instead.
    const QString dueOneShot = m_variant == Variant::StartupCheck ? QString() : due;
    // Not expired: flagscad 'N' or empty, or scadenza on or after D. Written
    // as one expression so that the agenda indexes can hold it.
    const QString notExpired = AgendaIndexes::lastDay() + QStringLiteral(" >= ") + d;

    QStringList c;
    if (m_kinds & OneShot) {
        c << QStringLiteral("(flag = 'O' and datefull = %1%2)").arg(d, dueOneShot);
        c << QStringLiteral("(flag = 'O' and flagscad = 'Y' and datefull <= %1 and %2%3)")
                 .arg(d, notExpired, dueOneShot);
    }
    if (m_kinds & Monthly)
        c << QStringLiteral("(flag = 'M' and dayofmonth = %1dd and (dayofweek <> %1mp or dayofweek is null)"
                            " and datefull <= %2 and %3%4)")
                 .arg(p, d, notExpired, due);
    if (m_kinds & Weekly)
        c << QStringLiteral("(flag = 'W' and dayofweek = %1dddd and (dayofmonth <> %1wp or dayofmonth is null)"
                            " and datefull <= %2 and %3%4)")
                 .arg(p, d, notExpired, due);
    if (m_kinds & Yearly) {
        // The look-ahead announces a yearly appointment only from its start
        // date on; elsewhere "NO" in dayofmonth means "every year".
        const QString started = ahead ? QStringLiteral("datefull <= %1").arg(d)
                                      : QStringLiteral("(datefull <= %1 or dayofmonth = 'NO')").arg(d);
        c << QStringLiteral("(flag = 'Y' and data = %1mmdd and (dayofweek <> %1yp or dayofweek is null)"
                            " and %2 and %3%4)")
                 .arg(p, started, notExpired, due);
    }
    if ((m_kinds & OneShot) && !ahead)
        c << tormentClause(d);
    return c;
}

// Torment appointments fall every day from their start, whatever their flag.
QString DayFilter::tormentClause(const QString &d) const
{
    const bool pending = m_variant == Variant::Alarms || m_variant == Variant::StartupCheck;
    const QString open = QStringLiteral(" and (fatto < %1 or NOT %2)").arg(d, AgendaIndexes::readableDate(QStringLiteral("fatto")));
    return QStringLiteral("(dayofweek = 'T' and datefull <= %1%2)").arg(d, pending ? open : QString());
}

QString DayFilter::condition(const QString &dateRef, const QString &piecePrefix) const
{
    const QStringList c = clauses(dateRef, piecePrefix);
    return restrictions(c.isEmpty() ? QStringLiteral("( 0 )")
                                    : QStringLiteral("( ") + c.join(QStringLiteral("\nOR    ")) + QStringLiteral(" )"));
}

QString DayFilter::kindCondition(char kind, const QString &dateRef, const QString &piecePrefix) const
{
    DayFilter one(m_variant, m_kinds & kindBit(kind), m_showSuspended);
    QStringList c = one.clauses(dateRef, piecePrefix);
    const bool torment = (m_kinds & OneShot) && m_variant != Variant::LookAhead;
    if (torment && !(one.m_kinds & OneShot))
        c << tormentClause(dateRef);
    if (c.isEmpty())
        return {};
    return restrictions(QStringLiteral("( ") + c.join(QStringLiteral("\nOR    ")) + QStringLiteral(" )"));
}

QString DayFilter::restrictions(QString where) const
{
    if (!m_showSuspended)
        where += QStringLiteral("\nAND   (sospeso <> 'Y' or sospeso is null)");
    if (m_variant == Variant::StartupCheck)
        where += QStringLiteral("\nAND   (flagfatto <> 'Y' or flagfatto is null)");
    return where;
}

QStringList DayFilter::lines() const
{
    QStringList l;
    l << (m_bypass ? QStringLiteral("SELECT * FROM VLarc66 NOT INDEXED") : QStringLiteral("SELECT * FROM VLarc66"));
    l << (QStringLiteral("WHERE ") + condition(QStringLiteral(":datefull"), QStringLiteral(":")))
             .split(QLatin1Char('\n'));
    if (m_variant != Variant::Busy)
        l << QStringLiteral("ORDER BY orario, orario2, id");
    return l;
}

void DayFilter::bind(Query &q, const DayPieces &p, const QString &prefix)
{
    q.setText(prefix + QStringLiteral("datefull"), p.isoText);
    q.setText(prefix + QStringLiteral("dd"), p.dd);
    q.setText(prefix + QStringLiteral("dddd"), p.dddd);
    q.setText(prefix + QStringLiteral("mmdd"), p.mmdd);
    q.setText(prefix + QStringLiteral("mp"), p.excludedMonth);
    q.setText(prefix + QStringLiteral("wp"), p.excludedWeek);
    q.setText(prefix + QStringLiteral("yp"), p.excludedYear);
}

void DayFilter::startDaysTable(Query &q, const QDate &first, int count)
{
    q.clear();
    q.add(QStringLiteral("WITH days(d_date, d_dd, d_dddd, d_mmdd, d_mp, d_wp, d_yp) AS (VALUES"));
    for (int i = 0; i < count; ++i) {
        const QString p = QStringLiteral(":p%1_").arg(i);
        q.add(QStringLiteral("%1(%2datefull, %2dd, %2dddd, %2mmdd, %2mp, %2wp, %2yp)")
                  .arg(i == 0 ? QStringLiteral("  ") : QStringLiteral(", "), p));
        bind(q, DayPieces::of(first.addDays(i)), QStringLiteral("p%1_").arg(i));
    }
    q.add(QStringLiteral(")"));
}

void DayFilter::prepareDays(Query &q, const QDate &first, int count, const QString &columns, bool latestFirst) const
{
    startDaysTable(q, first, count);
    q.add(QStringLiteral("SELECT d_date AS giorno, %1 FROM days CROSS JOIN VLarc66%2")
              .arg(columns, m_bypass ? QStringLiteral(" NOT INDEXED") : QString()));
    q.add(QStringLiteral("WHERE ") + condition(QStringLiteral("d_date"), QStringLiteral("d_")));
    q.add(QStringLiteral("ORDER BY d_date%1").arg(latestFirst ? QStringLiteral(" DESC") : QString())
          + (m_variant == Variant::Busy ? QString() : QStringLiteral(", orario, orario2, id")));
}

void DayFilter::prepare(Query &q, const QDate &date) const
{
    q.clear();
    for (const QString &line : lines())
        q.add(line);
    bind(q, DayPieces::of(date));
}

} // namespace vk
