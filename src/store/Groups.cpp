/*
 * Reads and changes the group labels kept in VLcat80, one section letter per row, and builds the
 * group condition used by the section searches. Every entry point first passes the section through
 * sectionCode(), which uppercases it and throws DbError on any letter other than C, N or L.
 * openByName() is the shared lookup for adding and removing groups. Filter turns the search text
 * into a clause plus an optional bound value, and apply() binds that value on the query that
 * carries the clause.
 */
#include "store/Groups.h"

#include "store/Database.h"
#include "store/DbError.h"
#include "store/LikePattern.h"
#include "store/Query.h"

namespace vk::groups {

namespace {
QString sectionCode(char section)
{
    // A lower-case letter is accepted, so 'c' becomes "C".
    const QChar c = QChar::fromLatin1(section).toUpper();
    if (c != QLatin1Char(Contacts) && c != QLatin1Char(Notes) && c != QLatin1Char(List))
        throw DbError(QStringLiteral("Sezione di gruppo sconosciuta: %1").arg(c));
    return QString(c);
}

// Rows of the section whose id equals name; an empty name means the group of
// empty name (stored as NULL).
void openByName(Query &q, char section, const QString &name)
{
    q.clear();
    q.add(QStringLiteral("SELECT *"));
    q.add(QStringLiteral("FROM VLcat80"));
    // A NULL id never satisfies "=", so the empty name needs its own IS NULL test.
    q.add(name.isEmpty() ? QStringLiteral("WHERE id IS NULL") : QStringLiteral("WHERE id = :id"));
    q.add(QStringLiteral("AND sezione = :sezione"));
    q.setText(QStringLiteral("id"), name);
    q.setText(QStringLiteral("sezione"), sectionCode(section));
    q.open();
}
} // namespace

QStringList names(Database &db, char section)
{
    Query q(db);
    q.add(QStringLiteral("SELECT * FROM VLcat80 WHERE sezione = :sezione"));
    q.setText(QStringLiteral("sezione"), sectionCode(section));
    q.open();
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r)
        out << Query::toText(q.valueAt(r, QStringLiteral("id")));
    return out;
}

bool addGroupIfMissing(Database &db, char section, const QString &name)
{
    Query q(db);
    openByName(q, section, name);
    if (!q.isEmpty())
        return false;
    q.clear();
    q.add(QStringLiteral("INSERT INTO VLcat80"));
    q.add(QStringLiteral("(id,sezione)"));
    q.add(QStringLiteral("values (:id,:sezione)"));
    q.setText(QStringLiteral("id"), name);
    q.setText(QStringLiteral("sezione"), sectionCode(section));
    q.exec();
    return true;
}

int removeGroup(Database &db, char section, const QString &name)
{
    Query q(db);
    openByName(q, section, name);
    QList<qint64> keys;
    // Only rows whose stored text equals name exactly are kept. Their codcat keys are collected
    // before any delete runs, and the count returned is the number of keys.
    for (int r = 0; r < q.rowCount(); ++r)
        if (Query::toText(q.valueAt(r, QStringLiteral("id"))) == name)
            keys << q.valueAt(r, QStringLiteral("codcat")).toLongLong();
    Query del(db);
    for (qint64 key : keys) {
        del.clear();
        del.add(QStringLiteral("DELETE"));
        del.add(QStringLiteral("FROM VLcat80"));
        del.add(QStringLiteral("WHERE codcat = :codcat"));
        del.setInt(QStringLiteral("codcat"), key);
        del.exec();
    }
    return int(keys.size());
}

bool isEmptyGroupFilter(char section, const QString &text)
{
    const QChar c = QChar::fromLatin1(section).toUpper();
    // The to-do list has no "without group" filter, so these texts are searched there as ordinary
    // text.
    if (c != QLatin1Char(Contacts) && c != QLatin1Char(Notes))
        return false;
    return text == emptyFilter() || text == isNullFilter();
}

QString containsPattern(const QString &text) { return likeContainsPattern(text); }

Filter::Filter(char section, const QString &text, const QString &paramName)
{
    // Called only for its check: an unknown section throws before any clause is built.
    sectionCode(section);
    if (text.isEmpty())
        return;
    if (isEmptyGroupFilter(section, text)) {
        m_clause = QStringLiteral(" AND gruppo IS NULL");
        return;
    }
    m_param = paramName;
    m_value = containsPattern(text);
    // Both sides go through the connection's own UPPER, so "società" finds "SOCIETÀ". The text
    // "50%" binds as "%50\%%", which matches a literal percent sign.
    m_clause = QStringLiteral(" AND UPPER(gruppo) LIKE UPPER(:%1) ESCAPE '\\'").arg(paramName);
}

void Filter::apply(Query &q) const
{
    // The IS NULL clause and the empty clause bind nothing.
    if (!m_param.isEmpty())
        q.setText(m_param, m_value);
}

} // namespace vk::groups
