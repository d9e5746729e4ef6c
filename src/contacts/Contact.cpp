/*
 * Reads and writes contact rows of VLcon63 and links VLarc66 rows to contacts. One table, Members,
 * pairs each column name with a QString member of Contact, so columns(), value(), setValue(),
 * fromQuery() and the INSERT and UPDATE statements all follow the same list in the same order,
 * while the key codcon is handled apart. ContactStore checks typed input with problem(),
 * normalises the name and writes inside one inTransaction call with save(). The birthday methods
 * work on VLarc66 rows whose flag is 'Y' and whose dayindex holds a codcon.
 */
#include "contacts/Contact.h"

#include "agenda/SectionFilter.h"
#include "store/Database.h"
#include "store/Groups.h"
#include "store/Query.h"
#include "store/Schema.h"

namespace vk {

namespace {
using Member = QString Contact::*;
struct ColumnMember {
    const char *name;
    Member member;
};
// This order is the column order of columns() and of the INSERT. A new QString field needs an
// entry here to be read, written and width-checked, and codcon stays out because it is bound
// separately as the key.
constexpr ColumnMember Members[] = {
    {"ragsoc", &Contact::ragsoc},       {"indirizzo", &Contact::indirizzo}, {"tel", &Contact::tel},
    {"fax", &Contact::fax},             {"email", &Contact::email},         {"note", &Contact::note},
    {"gruppo", &Contact::gruppo},       {"site", &Contact::site},           {"company", &Contact::company},
    {"mobile", &Contact::mobile},       {"allegato", &Contact::allegato},   {"allegato2", &Contact::allegato2},
    {"allegato3", &Contact::allegato3}, {"foto", &Contact::foto},           {"skype", &Contact::skype},
};

// Names match without regard to case, so "EMAIL" finds the email member; an unknown name gives
// nullptr, which value turns into an empty text and setValue ignores.
Member memberOf(const QString &column)
{
    for (const ColumnMember &m : Members)
        if (column.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return m.member;
    return nullptr;
}

// Parameter names equal column names, as insert and update build them, so each column binds by its
// own name.
void bindAll(Query &q, const Contact &c)
{
    for (const QString &col : Contact::columns())
        q.setText(col, c.value(col)); // an empty text goes in as NULL
}

// Rows are read in the query's own order, and each caller chooses the filter and sorting.
QVector<LinkedBirthday> readBirthdays(Query &q)
{
    q.open();
    QVector<LinkedBirthday> list;
    for (int r = 0; r < q.rowCount(); ++r)
        list.push_back({q.valueAt(r, QStringLiteral("codimp")).toLongLong(),
                        Query::toText(q.valueAt(r, QStringLiteral("id"))),
                        Query::toDate(q.valueAt(r, QStringLiteral("datefull")))});
    return list;
}
} // namespace

const QStringList &Contact::columns()
{
    // Built once, on the first call, from Members and then reused.
    static const QStringList list = [] {
        QStringList l;
        for (const ColumnMember &m : Members)
            l << QString::fromLatin1(m.name);
        return l;
    }();
    return list;
}

QString Contact::value(const QString &column) const
{
    // codcon is not in Members, so it is special-cased here as decimal text; setValue has no such
    // case, so codcon cannot be set through it.
    if (column.compare(QLatin1String("codcon"), Qt::CaseInsensitive) == 0)
        return QString::number(codcon);
    const Member m = memberOf(column);
    return m ? this->*m : QString();
}

void Contact::setValue(const QString &column, const QString &value)
{
    if (const Member m = memberOf(column))
        this->*m = value;
}

Contact Contact::fromQuery(const Query &q, int row)
{
    Contact c;
    c.codcon = q.valueAt(row, QStringLiteral("codcon")).toLongLong();
    // The query must return every column of Members by name, since each one is read through
    // setValue.
    for (const QString &col : columns())
        c.setValue(col, Query::toText(q.valueAt(row, col)));
    return c;
}

std::optional<Contact> ContactStore::load(qint64 codcon)
{
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT * FROM VLcon63 WHERE codcon = :codcon"));
    q.setInt(QStringLiteral("codcon"), codcon);
    q.open();
    // A codcon with no row, for example one already removed, gives nullopt.
    if (q.isEmpty())
        return std::nullopt;
    return Contact::fromQuery(q, 0);
}

qint64 ContactStore::insert(const Contact &c)
{
    Query q(m_db);
    q.add(QStringLiteral("INSERT INTO VLcon63"));
    // Columns and parameters come from the same list, giving "(ragsoc,indirizzo,...)" and "values
    // (:ragsoc,:indirizzo,...)".
    q.add(QLatin1Char('(') + Contact::columns().join(QLatin1Char(',')) + QLatin1Char(')'));
    q.add(QStringLiteral("values (:") + Contact::columns().join(QStringLiteral(",:")) + QLatin1Char(')'));
    bindAll(q, c);
    q.exec();
    return q.lastInsertId();
}

void ContactStore::update(const Contact &c)
{
    QStringList sets;
    for (const QString &col : Contact::columns())
        sets << QStringLiteral("%1 = :%1").arg(col);
    Query q(m_db);
    q.add(QStringLiteral("UPDATE VLcon63"));
    q.add(QStringLiteral("SET ") + sets.join(QStringLiteral(",\n    ")));
    q.add(QStringLiteral("WHERE codcon = :codcon"));
    bindAll(q, c);
    // codcon is bound after bindAll because it is not among columns() and is used only in WHERE.
    q.setInt(QStringLiteral("codcon"), c.codcon);
    q.exec();
}

qint64 ContactStore::duplicate(qint64 codcon)
{
    const auto c = load(codcon);
    // Copies every column under a new key; it returns 0 when the source row does not exist.
    return c ? insert(*c) : 0;
}

void ContactStore::remove(qint64 codcon)
{
    // Only the VLcon63 row is deleted; VLarc66 rows linked through dayindex stay unless
    // removeBirthdays is called.
    Query q(m_db);
    q.add(QStringLiteral("DELETE"));
    q.add(QStringLiteral("FROM VLcon63"));
    q.add(QStringLiteral("WHERE codcon = :codcon"));
    q.setInt(QStringLiteral("codcon"), codcon);
    q.exec();
}

QString ContactStore::problem(const Contact &typed)
{
    // A name of blanks alone would give a contact nobody can see in the list.
    if (typed.ragsoc.trimmed().isEmpty())
        return QStringLiteral("Manca il nome del contatto.");
    // Only Char columns of the schema are width-checked, by QString length; with width 40, a
    // 41-character value gives a message naming the column and 40.
    for (const schema::ColumnDef &c : schema::table(QStringLiteral("VLcon63")).columns)
        if (c.type == schema::ColType::Char && typed.value(c.name).size() > c.width)
            return QStringLiteral("Il campo \"%1\" supera %2 caratteri.").arg(c.name).arg(c.width);
    return {};
}

qint64 ContactStore::save(Contact typed)
{
    // A codcon of 0 means a new contact, and the key from insert is returned; otherwise the given
    // key comes back unchanged. The group is added inside the same inTransaction call as the row.
    typed.ragsoc = savedName(typed.ragsoc);
    qint64 key = typed.codcon;
    inTransaction(m_db, [&] {
        if (typed.codcon == 0)
            key = insert(typed);
        else
            update(typed);
        if (!typed.gruppo.isEmpty())
            groups::addGroupIfMissing(m_db, groups::Contacts, typed.gruppo);
    });
    return key;
}

QString ContactStore::savedName(const QString &typed)
{
    // An empty name becomes "Mr. X", semicolons become spaces, and only a first letter from a to z
    // is uppercased, so "acme;srl" becomes "Acme srl".
    if (typed.isEmpty())
        return QStringLiteral("Mr. X");
    QString name = typed;
    name.replace(QLatin1Char(';'), QLatin1Char(' '));
    const QChar first = name.at(0);
    if (first >= QLatin1Char('a') && first <= QLatin1Char('z'))
        name[0] = first.toUpper();
    return name;
}

QVector<LinkedBirthday> ContactStore::birthdays(qint64 codcon)
{
    Query q(m_db);
    // A contact's birthdays are the flag 'Y' rows whose dayindex equals its codcon.
    q.setSql(QStringLiteral("SELECT codimp, id, datefull FROM VLarc66 WHERE flag = 'Y' AND dayindex = :codcon "
                            "ORDER BY codimp"));
    q.setInt(QStringLiteral("codcon"), codcon);
    return readBirthdays(q);
}

QHash<qint64, LinkedBirthday> ContactStore::allBirthdays()
{
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT codimp, id, datefull, dayindex FROM VLarc66 WHERE flag = 'Y' AND dayindex > 0 "
                            "ORDER BY codimp"));
    QHash<qint64, LinkedBirthday> out;
    const QVector<LinkedBirthday> rows = readBirthdays(q);
    // readBirthdays opened q, so row r of rows is row r of q; with codimp ascending, the first row
    // seen for a contact, the lowest codimp, is kept.
    for (int r = 0; r < rows.size(); ++r) {
        const qint64 codcon = q.valueAt(r, QStringLiteral("dayindex")).toLongLong();
        if (!out.contains(codcon))
            out.insert(codcon, rows.at(r));
    }
    return out;
}

QVector<LinkedBirthday> ContactStore::birthdayCandidates(const QString &text)
{
    // Starts from the yearly section's start filter and then sets the text, searches the
    // description only, and sets month to 0.
    SectionFilter f = SectionFilter::startFor(Kind::Yearly);
    f.text = text;
    f.field = SectionFilter::Field::Description;
    f.month = 0;
    const SectionQuery sq(Kind::Yearly, f);
    Query q(m_db);
    q.setSql(sq.selectSql());
    sq.bind(q);
    return readBirthdays(q);
}

// Only dayindex is written; the row's flag is left as it is.
void ContactStore::linkBirthday(qint64 codimp, qint64 codcon)
{
    Query q(m_db);
    q.add(QStringLiteral("UPDATE VLarc66"));
    q.add(QStringLiteral("SET dayindex = :dayindex"));
    q.add(QStringLiteral("WHERE codimp = :codimp"));
    q.setInt(QStringLiteral("dayindex"), codcon);
    q.setInt(QStringLiteral("codimp"), codimp);
    q.exec();
}

int ContactStore::removeBirthdays(qint64 codcon)
{
    Query q(m_db);
    q.add(QStringLiteral("DELETE"));
    q.add(QStringLiteral("FROM VLarc66"));
    q.add(QStringLiteral("WHERE flag = 'Y' AND dayindex = :codcon"));
    q.setInt(QStringLiteral("codcon"), codcon);
    q.exec();
    // Returns how many linked rows were deleted.
    return q.rowsAffected();
}

} // namespace vk
