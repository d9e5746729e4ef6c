#include "agenda/DayFilter.h"

#include "agenda/AgendaIndexes.h"
#include "agenda/DayPieces.h"
#include "store/Query.h"

#include <algorithm>

namespace vk {

namespace {
// Compares as SQLite's BINARY collation: NULL first, then the UTF-8 bytes,
// i.e. code points. UTF-16 differs only where a surrogate (a character from
// U+10000 on) meets U+E000..U+FFFF, which it would put after.
int compareStored(QStringView a, QStringView b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    if (a.data() == b.data() && a.size() == b.size()) // one shared text
        return 0;
    const char16_t *x = a.utf16();
    const char16_t *y = b.utf16();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (x[i] == y[i])
            continue;
        auto rank = [](char16_t c) { return c < 0xD800 ? int(c) : c >= 0xE000 ? int(c) - 0x800 : int(c) + 0x2000; };
        return rank(x[i]) < rank(y[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
} // namespace

bool DayFilter::listsBefore(const ListKey &a, const ListKey &b)
{
    if (const int c = compareStored(a.orario, b.orario))
        return c < 0;
    if (const int c = compareStored(a.orario2, b.orario2))
        return c < 0;
    if (const int c = compareStored(a.id, b.id))
        return c < 0;
    return a.codimp < b.codimp;
}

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

QStringList DayFilter::clauses(const QString &d, const QString &p, bool torment) const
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
    if ((m_kinds & OneShot) && !ahead && torment)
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
        l << QStringLiteral("ORDER BY orario, orario2, id, codimp");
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

void DayFilter::prepareDays(Query &q, const QDate &first, int count, const QString &columns, DayOrder order) const
{
    const QString table = m_bypass ? QStringLiteral("VLarc66 NOT INDEXED") : QStringLiteral("VLarc66");
    // The sort keys under names of their own, whatever columns the caller
    // reads; codimp last so that equal rows keep one order.
    const bool timed = order != DayOrder::None && m_variant != Variant::Busy;
    const QString keys = timed ? QStringLiteral(", orario AS k_orario, orario2 AS k_orario2, id AS k_id, codimp AS k_codimp")
                               : QString();
    const QString orderBy =
        QStringLiteral("ORDER BY giorno%1").arg(order == DayOrder::LatestFirst ? QStringLiteral(" DESC") : QString())
        + (timed ? QStringLiteral(", k_orario, k_orario2, k_id, k_codimp") : QString());
    if (count == 1) {
        // One day is the single condition over parameters, as prepare()
        // has it: the engine takes each clause through its own index all the
        // same (a multi-index OR over the covering indexes), and compiles the
        // statement in half the time of the union below, a time that is most
        // of what the day agenda of a small archive costs.
        q.clear();
        bind(q, DayPieces::of(first));
        q.add(QStringLiteral("SELECT :datefull AS giorno, %1%2 FROM %3").arg(columns, keys, table));
        const QString where = condition(QStringLiteral(":datefull"), QStringLiteral(":"));
        q.add(QStringLiteral("WHERE ") + (where.isEmpty() ? QStringLiteral("0") : where));
        if (order != DayOrder::None)
            q.add(orderBy);
        return;
    }
    startDaysTable(q, first, count);
    // One select for each clause, so that each reads its own index (they
    // hold every column a listing reads) instead of one search per day that
    // visits the rows. Clauses of different kinds never take the same row
    // (each names its flag); a one-shot period on its first day and the
    // torment appointments could be taken twice, so their selects leave to
    // the earlier clauses what those take: the union lists an appointment
    // once a day, as the single condition does. (A CASE, not NOT(...): the
    // engine then stops at the first false term of each clause.)
    const QString d = QStringLiteral("d_date");
    const QString p = QStringLiteral("d_");
    QStringList selects;
    QStringList earlier;
    auto add = [&](const QString &clause, const QStringList &taken) {
        QString where = clause;
        if (!taken.isEmpty())
            where += QStringLiteral("\nAND   CASE WHEN ") + taken.join(QStringLiteral(" OR ")) + QStringLiteral(" THEN 0 ELSE 1 END");
        selects << QStringLiteral("SELECT d_date AS giorno, %1%2 FROM days CROSS JOIN %3\nWHERE %4")
                       .arg(columns, keys, table, restrictions(where));
    };
    for (const char kind : {'O', 'M', 'W', 'Y'}) {
        if (!(m_kinds & kindBit(kind)))
            continue;
        const QStringList c = DayFilter(m_variant, kindBit(kind), m_showSuspended).clauses(d, p, false);
        for (int i = 0; i < c.size(); ++i)
            add(c.at(i), c.mid(0, i));
        earlier += c;
    }
    if ((m_kinds & OneShot) && m_variant != Variant::LookAhead)
        add(tormentClause(d), earlier);
    if (selects.isEmpty())
        selects << QStringLiteral("SELECT d_date AS giorno, %1%2 FROM days CROSS JOIN %3 WHERE 0").arg(columns, keys, table);
    q.add(selects.join(QStringLiteral("\nUNION ALL\n")));
    if (order != DayOrder::None)
        q.add(orderBy);
}

void DayFilter::prepare(Query &q, const QDate &date) const
{
    q.clear();
    for (const QString &line : lines())
        q.add(line);
    bind(q, DayPieces::of(date));
}

} // namespace vk
