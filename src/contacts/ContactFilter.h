#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace vk {

class Query;

// The search fields of the contacts list (ComboBox_KindFindContact), in the
// order of its entries.
enum class ContactField { NameCompany, Name, Company, TelMobile, Tel, Mobile, Skype, Fax, Email, Web, Address, Note };

struct ContactFieldInfo {
    ContactField field;
    QString caption;        // "Nome/Società"
    QString option;         // name on the command line: "name-company"
    QStringList columns;    // searched columns, any of them may match
    QStringList emptyColumns; // all of them empty for "[ VUOTO ]"
};
const QVector<ContactFieldInfo> &contactFields();
const ContactFieldInfo &contactField(ContactField field);
// By caption or command-line name, in any letter case; nullptr when unknown.
const ContactFieldInfo *contactFieldByName(const QString &name);

// What the contacts list shows: search text and field, group filter, order.
// Every text typed by the user is bound as a parameter; "%" and "_" match
// themselves, letters match in any case (accented ones too).
struct ContactFilter {
    enum class Order { Name, Insertion };

    QString text;
    ContactField field = ContactField::NameCompany;
    QString group;
    Order order = Order::Name;
    bool descending = false;

    // "[ VUOTO ]" and "[ IS NULL ]": the contacts whose searched field is
    // empty.
    bool emptyFieldSearch() const;
};

// The statements of the contacts list. The contacts tab, the exports, the
// printed list and `velmora contacts` all read the list through these.
//  - an empty search text lists every contact (within the group filter);
//  - the empty-field search lists the contacts without a value in the
//    field, within the group filter;
//  - the order is by name ignoring letter case (or by insertion), then
//    company, group and codcon, so that a row number means the same row in
//    every read.
class ContactQuery {
public:
    explicit ContactQuery(const ContactFilter &filter);

    QString where() const;      // "1" when nothing is filtered
    QString orderBy() const;
    QString selectSql() const;  // SELECT * of the list, in list order
    QString keysSql() const;    // codcon of the list, in list order
    QString countSql() const;   // COUNT(*) of the list
    static QString totalSql();  // COUNT(*) of the table
    void bind(Query &q) const;

private:
    ContactFilter m_filter;
};

} // namespace vk
