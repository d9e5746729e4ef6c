/*
 * Builds the notes list in two stages. NoteQuery reads key, title and group through the title
 * index, under the group filter and the order. NoteList keeps those rows as a base and re-reads
 * them only when its Stamp changes. It then filters them in memory by the search text, against the
 * titles and, through NoteTextIndex, the texts.
 */
#include "notes/NoteList.h"

#include "notes/NoteIndexes.h"
#include "notes/NoteTextIndex.h"
#include "store/Groups.h"
#include "store/Query.h"

#include <QStringList>
#include <optional>

namespace vk {

bool NoteFilter::fieldFromText(const QString &text, Field *field)
{
    // The word is lowered first, so "Titolo" and "TITLE" both match; an unknown word leaves *field
    // untouched and returns false.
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

QString NoteQuery::orderBy() const
{
    // Titles in alphabetical order whatever their case; codnot last, so that
    // a row number means the same note in every read of the list.
    const QString dir = m_filter.descending ? QStringLiteral(" DESC") : QString();
    if (m_filter.order == NoteFilter::Order::Insertion)
        return QStringLiteral("codnot") + dir;
    // Example: ascending title order gives "id COLLATE NOCASE, gruppo, codnot"; descending adds
    // DESC to the title only, while insertion order sorts by codnot alone.
    return QStringLiteral("id COLLATE NOCASE") + dir + QStringLiteral(", gruppo, codnot");
}

QString NoteQuery::selectSql() const
{
    // INDEXED BY binds the statement to the title index; WHERE 1 = 1 gives the group clause a
    // condition to follow, whether that clause is empty or not.
    return QStringLiteral("SELECT codnot, id, gruppo FROM VLnot80 INDEXED BY %1 WHERE 1 = 1%2\nORDER BY %3")
        .arg(NoteIndexes::titleIndex(), groups::Filter(groups::Notes, m_filter.group).clause(), orderBy());
}

void NoteQuery::bind(Query &q) const { groups::Filter(groups::Notes, m_filter.group).apply(q); }

void NoteList::clear()
{
    m_rows.clear();
    m_base.clear();
    m_baseStamp = {};
    m_total = 0;
}

void NoteList::reload(Database &db, const NoteFilter &filter, NoteTextIndex *textIndex)
{
    // The row count is read on every reload and goes into the stamp, so a change in the number of
    // notes forces a re-read.
    Query total(db);
    total.setSql(QStringLiteral("SELECT COUNT(*) FROM VLnot80"));
    total.open();
    const Stamp stamp{&db,         NoteTextIndex::dataVersion(db), NoteTextIndex::writeGeneration(),
                      total.valueAt(0, 0).toLongLong(), filter.group, filter.order, filter.descending};
    // The base is re-read only when the database, data version, write generation, total, group,
    // order or direction differ from the last read.
    if (!(stamp == m_baseStamp)) {
        const NoteQuery nq(filter);
        Query q(db);
        q.setSql(nq.selectSql());
        nq.bind(q);
        q.open();
        QVector<NoteRow> base;
        base.reserve(q.rowCount());
        for (int r = 0; r < q.rowCount(); ++r)
            base.push_back({q.valueAt(r, 0).toLongLong(), Query::toText(q.valueAt(r, 1)), Query::toText(q.valueAt(r, 2))});
        m_base = std::move(base);
        m_baseStamp = stamp;
    }
    m_total = stamp.total;
    if (filter.text.isEmpty()) {
        m_rows = m_base;
        return;
    }
    // The search text: titles compared here, texts through the copy held
    // in memory.
    const bool inTitle = filter.field != NoteFilter::Field::Text;
    QSet<qint64> inText;
    if (filter.field != NoteFilter::Field::Title) {
        // Without the caller's index, a temporary one is built for this reload and dropped when
        // this branch ends.
        std::optional<NoteTextIndex> once;
        if (!textIndex)
            textIndex = &once.emplace(db);
        inText = textIndex->matching(filter.text);
    }
    QVector<NoteRow> rows;
    for (const NoteRow &row : std::as_const(m_base))
        if ((inTitle && row.id.contains(filter.text, Qt::CaseInsensitive)) || inText.contains(row.codnot))
            rows.push_back(row);
    m_rows = std::move(rows);
}

int NoteList::rowOfKey(qint64 codnot) const
{
    // A linear search over the filtered rows.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).codnot == codnot)
            return i;
    return -1;
}

} // namespace vk
