#include "notes/NoteList.h"

#include "store/Groups.h"
#include "store/LikePattern.h"
#include "store/Query.h"

#include <QStringList>

namespace vk {

bool NoteFilter::fieldFromText(const QString &text, Field *field)
{
    const QString t = text.toLower();
    if (t == QLatin1String("tutto") || t == QLatin1String("all"))
        *field = Field::All;
    else if (t == QLatin1String("titolo") || t == QLatin1String("title"))
        *field = Field::Title;
    else if (t == QLatin1String("testo") || t == QLatin1String("text"))
        *field = Field::Text;
    else
        return false;
    return true;
}

QString NoteQuery::where() const
{
    QString w = QStringLiteral("1 = 1");
    // No search text lists every note, also those without a title or text.
    if (!m_filter.text.isEmpty()) {
        const QString title = likeContainsClause(QStringLiteral("id"), QStringLiteral("find"), m_filter.text);
        const QString text = likeContainsClause(QStringLiteral("note"), QStringLiteral("find"), m_filter.text);
        switch (m_filter.field) {
        case NoteFilter::Field::All: w += QStringLiteral(" AND (%1 OR %2)").arg(title, text); break;
        case NoteFilter::Field::Title: w += QStringLiteral(" AND ") + title; break;
        case NoteFilter::Field::Text: w += QStringLiteral(" AND ") + text; break;
        }
    }
    w += groups::Filter(groups::Notes, m_filter.group).clause();
    return w;
}

QString NoteQuery::orderBy() const
{
    // Titles in alphabetical order whatever their case; codnot last, so that
    // a row number means the same note in every read of the list.
    const QString dir = m_filter.descending ? QStringLiteral(" DESC") : QString();
    if (m_filter.order == NoteFilter::Order::Insertion)
        return QStringLiteral("codnot") + dir;
    return QStringLiteral("id COLLATE NOCASE") + dir + QStringLiteral(", gruppo, codnot");
}

QString NoteQuery::selectSql() const
{
    return QStringLiteral("SELECT codnot, id, gruppo FROM VLnot80 WHERE %1\nORDER BY %2").arg(where(), orderBy());
}

void NoteQuery::bind(Query &q) const
{
    if (!m_filter.text.isEmpty())
        q.setText(QStringLiteral("find"), likeContainsValue(m_filter.text));
    groups::Filter(groups::Notes, m_filter.group).apply(q);
}

void NoteList::clear()
{
    m_rows.clear();
    m_total = 0;
}

void NoteList::reload(Database &db, const NoteFilter &filter)
{
    const NoteQuery nq(filter);
    Query q(db);
    q.setSql(nq.selectSql());
    nq.bind(q);
    q.open();
    QVector<NoteRow> rows;
    rows.reserve(q.rowCount());
    for (int r = 0; r < q.rowCount(); ++r)
        rows.push_back({q.valueAt(r, 0).toLongLong(), Query::toText(q.valueAt(r, 1)), Query::toText(q.valueAt(r, 2))});
    Query total(db);
    total.setSql(QStringLiteral("SELECT COUNT(*) FROM VLnot80"));
    total.open();
    m_total = total.valueAt(0, 0).toLongLong();
    m_rows = std::move(rows);
}

int NoteList::rowOfKey(qint64 codnot) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).codnot == codnot)
            return i;
    return -1;
}

} // namespace vk
