#include "agenda/SectionFilter.h"
#include "store/LikePattern.h"

#include "store/Query.h"

#include <QStringList>

namespace vk {

SectionFilter SectionFilter::startFor(Kind kind, const QDate &today)
{
    SectionFilter f;
    f.descending = kindInfo(kind).descendingAtStart;
    f.from = today;
    f.to = today;
    return f;
}

SectionQuery::SectionQuery(Kind kind, const SectionFilter &filter) : m_kind(kind), m_filter(filter) {}

QString SectionQuery::containsPattern(const QString &text) { return likeContainsPattern(text); }

QString SectionQuery::where() const
{
    const KindInfo &k = kindInfo(m_kind);
    QStringList parts;
    parts << QStringLiteral("flag = '%1'").arg(k.flag);
    if (k.hasMonthFilter && m_filter.month >= 1 && m_filter.month <= 12)
        parts << QStringLiteral("CAST(strftime('%m', datefull) AS INTEGER) = :month");
    if (k.hasWeekdayFilter && !m_filter.weekday.isEmpty())
        parts << likeContainsClause(QStringLiteral("dayofweek"), QStringLiteral("weekday"), m_filter.weekday);
    const QString column = m_filter.field == SectionFilter::Field::Notes ? QStringLiteral("note")
                                                                         : QStringLiteral("id");
    // No search text lists every row, also those without a value in the
    // searched column (an empty note is stored as NULL).
    if (!m_filter.text.isEmpty())
        parts << likeContainsClause(column, QStringLiteral("find"), m_filter.text);
    if (k.hasPeriodFilter && m_filter.period)
        parts << QStringLiteral("(datefull BETWEEN :a1 AND :a2)");
    return parts.join(QStringLiteral(" AND "));
}

QString SectionQuery::scanHint() const
{
    // A search of the notes compares the text of every row of the kind:
    // reading the table straight through beats visiting it row by row
    // through the kind's index. Descriptions are read from their own index
    // (VLarc66_description), which the engine picks by itself; a period
    // filter narrows the rows first through the date index.
    const bool period = kindInfo(m_kind).hasPeriodFilter && m_filter.period;
    return !m_filter.text.isEmpty() && m_filter.field == SectionFilter::Field::Notes && !period
               ? QStringLiteral(" NOT INDEXED")
               : QString();
}

QString SectionQuery::orderBy() const
{
    const KindInfo &k = kindInfo(m_kind);
    // codimp last: rows with equal sort keys keep one stable order, so that
    // a row number means the same row in every read of the list.
    return k.orderColumn + (m_filter.descending ? QStringLiteral(" DESC") : QString()) + k.orderTail
           + QStringLiteral(",codimp");
}

QString SectionQuery::selectSql() const
{
    return QStringLiteral("SELECT * FROM VLarc66 WHERE %1\nORDER BY %2").arg(where(), orderBy());
}

QString SectionQuery::pageSql(int limit) const
{
    return selectSql() + QStringLiteral("\nLIMIT %1").arg(limit);
}

QString SectionQuery::probeSql(int limit) const
{
    // A plain pass over the table that stops after limit matches: cheap when
    // the search matches many rows, and the whole answer when it matches few.
    return QStringLiteral("SELECT codimp FROM VLarc66%1 WHERE %2\nLIMIT %3").arg(scanHint(), where()).arg(limit);
}

QString SectionQuery::orderedKeysSql(const QVector<qint64> &keys) const
{
    // Keys are numbers read from the archive, never typed: written as numbers.
    QStringList list;
    list.reserve(keys.size());
    for (const qint64 k : keys)
        list << QString::number(k);
    return QStringLiteral("SELECT codimp FROM VLarc66 WHERE codimp IN (%1)\nORDER BY %2")
        .arg(list.join(QLatin1Char(',')), orderBy());
}

QString SectionQuery::keysSql() const
{
    return QStringLiteral("SELECT codimp FROM VLarc66 WHERE %1\nORDER BY %2").arg(where(), orderBy());
}

QString SectionQuery::countSql() const
{
    return QStringLiteral("SELECT COUNT(*) FROM VLarc66%1 WHERE %2").arg(scanHint(), where());
}

QString SectionQuery::totalSql(Kind kind)
{
    return QStringLiteral("SELECT COUNT(*) FROM VLarc66 WHERE flag = '%1'").arg(kindInfo(kind).flag);
}

QString SectionQuery::depositCountSql() { return QStringLiteral("SELECT COUNT(*) FROM VLshot80"); }

void SectionQuery::bind(Query &q) const
{
    const KindInfo &k = kindInfo(m_kind);
    if (!m_filter.text.isEmpty())
        q.setText(QStringLiteral("find"), likeContainsValue(m_filter.text));
    if (k.hasMonthFilter && m_filter.month >= 1 && m_filter.month <= 12)
        q.setInt(QStringLiteral("month"), m_filter.month);
    if (k.hasWeekdayFilter && !m_filter.weekday.isEmpty())
        q.setText(QStringLiteral("weekday"), likeContainsValue(m_filter.weekday));
    if (k.hasPeriodFilter && m_filter.period) {
        const QDate a = qMin(m_filter.from, m_filter.to);
        const QDate b = qMax(m_filter.from, m_filter.to);
        q.setDate(QStringLiteral("a1"), a);
        q.setDate(QStringLiteral("a2"), b);
    }
}

} // namespace vk
