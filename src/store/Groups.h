#pragma once

#include <QString>
#include <QStringList>

namespace vk {

class Database;
class Query;

// Group names of contacts ('C'), notes ('N') and to-do items ('L'), kept in
// VLcat80 per section. Groups are labels: adding or removing one never
// changes the rows that carry it.
namespace groups {

inline constexpr char Contacts = 'C';
inline constexpr char Notes = 'N';
inline constexpr char List = 'L';

// The special filters that select rows without a group (contacts, notes).
inline QString emptyFilter() { return QStringLiteral("[ VUOTO ]"); }
inline QString isNullFilter() { return QStringLiteral("[ IS NULL ]"); }

// The names of a section in the order the engine returns them (the group
// field sorts them); the group of empty name reads as "".
QStringList names(Database &db, char section);
// FillContactGroups, FillNoteGroups, FillListGroups.
inline QStringList fillContactGroups(Database &db) { return names(db, Contacts); }
inline QStringList fillNoteGroups(Database &db) { return names(db, Notes); }
inline QStringList fillListGroups(Database &db) { return names(db, List); }

// Inserts the name into the section unless a group of exactly that name is
// there already (an empty name matches the group of empty name). True when
// a row was inserted.
bool addGroupIfMissing(Database &db, char section, const QString &name);

// Removes the section's groups whose name equals name exactly (same case);
// returns how many went.
int removeGroup(Database &db, char section, const QString &name);

// The condition that the section searches add for the text of their group
// field. The clause opens with " AND " (or is empty) and names the bound
// parameter; apply() sets it on a query.
class Filter {
public:
    // paramName: the name of the bound parameter, without colon.
    Filter(char section, const QString &text, const QString &paramName = QStringLiteral("gruppo_filtro"));
    QString clause() const { return m_clause; }
    bool isEmpty() const { return m_clause.isEmpty(); }
    // Binds the parameter, if the clause has one.
    void apply(Query &q) const;
    QString paramName() const { return m_param; }
    QString paramValue() const { return m_value; }

private:
    QString m_clause;
    QString m_param;
    QString m_value;
};

// True for the texts that mean "without group" in this section.
bool isEmptyGroupFilter(char section, const QString &text);

// A LIKE pattern (escape character backslash) that matches text anywhere,
// with % and _ taken literally.
QString containsPattern(const QString &text);

} // namespace groups
} // namespace vk
