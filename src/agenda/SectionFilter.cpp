#include "agenda/SectionFilter.h"
#include "store/LikePattern.h"

#include "store/Query.h"

#include <QStringList>

namespace vk {

SectionFilter SectionFilter::startFor(Kind kind)
{
    SectionFilter f;
    f.descending = kindInfo(kind).descendingAtStart;
    const QDate today = QDate::currentDate();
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
        parts << QStringLiteral("UPPER(dayofweek) LIKE UPPER(:weekday) ESCAPE '\\'");
    const QString column = m_filter.field == SectionFilter::Field::Notes ? QStringLiteral("note")
                                                                         : QStringLiteral("id");
    // No search text lists every row, also those without a value in the
    // searched column (an empty note is stored as NULL).
    if (!m_filter.text.isEmpty())
        parts << QStringLiteral("(UPPER(%1) LIKE UPPER(:find) ESCAPE '\\')").arg(column);
    if (k.hasPeriodFilter && m_filter.period)
        parts << QStringLiteral("(datefull BETWEEN :a1 AND :a2)");
    return parts.join(QStringLiteral(" AND "));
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

QString SectionQuery::keysSql() const
{
    return QStringLiteral("SELECT codimp FROM VLarc66 WHERE %1\nORDER BY %2").arg(where(), orderBy());
}

QString SectionQuery::countSql() const
{
    return QStringLiteral("SELECT COUNT(*) FROM VLarc66 WHERE %1").arg(where());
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
        q.setText(QStringLiteral("find"), containsPattern(m_filter.text));
    if (k.hasMonthFilter && m_filter.month >= 1 && m_filter.month <= 12)
        q.setInt(QStringLiteral("month"), m_filter.month);
    if (k.hasWeekdayFilter && !m_filter.weekday.isEmpty())
        q.setText(QStringLiteral("weekday"), containsPattern(m_filter.weekday));
    if (k.hasPeriodFilter && m_filter.period) {
        const QDate a = qMin(m_filter.from, m_filter.to);
        const QDate b = qMax(m_filter.from, m_filter.to);
        q.setDate(QStringLiteral("a1"), a);
        q.setDate(QStringLiteral("a2"), b);
    }
}

} // namespace vk
