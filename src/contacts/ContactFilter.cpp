/*
 * Describes the searchable fields of the contacts list and builds the SQL the list is read with.
 * contactFields is the one table of captions, command-line names and searched columns.
 * ContactQuery turns a ContactFilter into a WHERE of text search or empty-field search plus the
 * group filter, and an ORDER BY, which the select, keys and count statements share. bind supplies
 * the values of the parameters where() names, so every statement built here needs bind on its
 * query before it runs.
 */
#include "contacts/ContactFilter.h"

#include "store/Groups.h"
#include "store/LikePattern.h"
#include "store/Query.h"

namespace vk {

const QVector<ContactFieldInfo> &contactFields()
{
    using F = ContactField;
    // Built once on first call and kept for the program's life, so the pointers contactFieldByName
    // returns stay valid. For NameCompany the text is sought in name or company but the empty
    // search checks company alone; for TelMobile both tel and mobile must be empty.
    static const QVector<ContactFieldInfo> fields = {
        {F::NameCompany, QStringLiteral("Nome/Società"), QStringLiteral("name-company"),
         {QStringLiteral("ragsoc"), QStringLiteral("company")}, {QStringLiteral("company")}},
        {F::Name, QStringLiteral("Nome"), QStringLiteral("name"), {QStringLiteral("ragsoc")}, {QStringLiteral("ragsoc")}},
        {F::Company, QStringLiteral("Società"), QStringLiteral("company"), {QStringLiteral("company")},
         {QStringLiteral("company")}},
        {F::TelMobile, QStringLiteral("Telefono/Cellulare"), QStringLiteral("tel-mobile"),
         {QStringLiteral("tel"), QStringLiteral("mobile")}, {QStringLiteral("tel"), QStringLiteral("mobile")}},
        {F::Tel, QStringLiteral("Telefono"), QStringLiteral("tel"), {QStringLiteral("tel")}, {QStringLiteral("tel")}},
        {F::Mobile, QStringLiteral("Cellulare"), QStringLiteral("mobile"), {QStringLiteral("mobile")},
         {QStringLiteral("mobile")}},
        {F::Skype, QStringLiteral("Skype"), QStringLiteral("skype"), {QStringLiteral("skype")}, {QStringLiteral("skype")}},
        {F::Fax, QStringLiteral("Fax"), QStringLiteral("fax"), {QStringLiteral("fax")}, {QStringLiteral("fax")}},
        {F::Email, QStringLiteral("E-mail"), QStringLiteral("email"), {QStringLiteral("email")}, {QStringLiteral("email")}},
        {F::Web, QStringLiteral("Web"), QStringLiteral("site"), {QStringLiteral("site")}, {QStringLiteral("site")}},
        {F::Address, QStringLiteral("Indirizzo"), QStringLiteral("indirizzo"), {QStringLiteral("indirizzo")},
         {QStringLiteral("indirizzo")}},
        {F::Note, QStringLiteral("Note"), QStringLiteral("note"), {QStringLiteral("note")}, {QStringLiteral("note")}},
    };
    return fields;
}

const ContactFieldInfo &contactField(ContactField field)
{
    for (const ContactFieldInfo &f : contactFields())
        if (f.field == field)
            return f;
    // A field not found in the table falls back to the first entry, NameCompany, so a reference is
    // always returned.
    return contactFields().front();
}

const ContactFieldInfo *contactFieldByName(const QString &name)
{
    for (const ContactFieldInfo &f : contactFields())
        if (f.caption.compare(name, Qt::CaseInsensitive) == 0 || f.option.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool ContactFilter::emptyFieldSearch() const
{
    // The text must equal one of the two markers exactly; any other text is an ordinary search.
    return text == groups::emptyFilter() || text == groups::isNullFilter();
}

ContactQuery::ContactQuery(const ContactFilter &filter) : m_filter(filter) {}

QString ContactQuery::where() const
{
    const ContactFieldInfo &f = contactField(m_filter.field);
    QStringList parts;
    if (m_filter.emptyFieldSearch()) {
        // Empty fields are stored as NULL; an empty text written by another
        // program counts as empty too.
        for (const QString &c : f.emptyColumns)
            parts << QStringLiteral("coalesce(%1, '') = ''").arg(c);
    } else if (!m_filter.text.isEmpty()) {
        // Every column gets its own LIKE clause on the same :find parameter; when there are
        // several they are ORed inside parentheses, so the group condition ANDed after them
        // applies to all of them.
        QStringList any;
        for (const QString &c : f.columns)
            any << likeContainsClause(c, QStringLiteral("find"), m_filter.text);
        parts << (any.size() == 1 ? any.front() : QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    // bind builds the same filter with the same parameter name, so the parameter this clause names
    // is the one bound there.
    const groups::Filter group(groups::Contacts, m_filter.group, QStringLiteral("gruppo_filtro"));
    if (!group.isEmpty())
        parts << group.clause().mid(5); // without its leading " AND "
    // "1" holds for every row, so the statements keep their WHERE even when nothing is filtered.
    return parts.isEmpty() ? QStringLiteral("1") : parts.join(QStringLiteral(" AND "));
}

QString ContactQuery::orderBy() const
{
    // In name order only the first key, ragsoc, is reversed; company, group and codcon stay
    // ascending as tie-breakers.
    const QString dir = m_filter.descending ? QStringLiteral(" DESC") : QString();
    if (m_filter.order == ContactFilter::Order::Insertion)
        return QStringLiteral("codcon") + dir;
    // codcon last breaks every remaining tie, since each contact has its own codcon.
    return QStringLiteral("ragsoc COLLATE NOCASE%1,company COLLATE NOCASE,gruppo COLLATE NOCASE,codcon").arg(dir);
}

QString ContactQuery::selectSql() const
{
    return QStringLiteral("SELECT * FROM VLcon63 WHERE %1\nORDER BY %2").arg(where(), orderBy());
}

QString ContactQuery::keysSql() const
{
    return QStringLiteral("SELECT codcon FROM VLcon63 WHERE %1\nORDER BY %2").arg(where(), orderBy());
}

QString ContactQuery::countSql() const
{
    // No ORDER BY here, since the count does not depend on the order.
    return QStringLiteral("SELECT COUNT(*) FROM VLcon63 WHERE %1").arg(where());
}

QString ContactQuery::totalSql() { return QStringLiteral("SELECT COUNT(*) FROM VLcon63"); }

void ContactQuery::bind(Query &q) const
{
    // The same condition as in where(), so :find is bound only when the clause that uses it
    // exists.
    if (!m_filter.emptyFieldSearch() && !m_filter.text.isEmpty())
        q.setText(QStringLiteral("find"), likeContainsValue(m_filter.text));
    groups::Filter(groups::Contacts, m_filter.group, QStringLiteral("gruppo_filtro")).apply(q);
}

} // namespace vk
