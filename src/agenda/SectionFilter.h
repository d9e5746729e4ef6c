#pragma once

#include "agenda/AppointmentKind.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace vk {

class Query;

// What a section list shows: the search, the filters of its kind and the
// order. Every text typed by the user is bound as a parameter; "%" and "_"
// in the search text match themselves.
struct SectionFilter {
    enum class Field { Description, Notes };

    QString text;
    Field field = Field::Description;
    bool period = false;   // one-shot: period filter ticked
    QDate from, to;        // its two dates, in either order
    int month = 0;         // yearly: 1..12, 0 for "Tutti"
    QString weekday;       // weekly: long weekday name, empty for "Tutti"
    bool descending = false;

    // today: both dates of the period filter (the clock's day); left
    // invalid where no period filter is offered.
    static SectionFilter startFor(Kind kind, const QDate &today = QDate());
};

// Builds the statements of one section list from its kind and filter.
class SectionQuery {
public:
    SectionQuery(Kind kind, const SectionFilter &filter);

    QString where() const;     // "flag = 'O' AND (UPPER(id) LIKE ...) ..."
    QString orderBy() const;   // "datefull DESC,orario,orario2,id,codimp"

    QString selectSql() const;            // the whole list
    QString pageSql(int limit) const;     // the first rows
    QString keysSql() const;              // codimp of every row, in list order
    QString probeSql(int limit) const;    // codimp of up to limit rows, in table order
    QString orderedKeysSql(const QVector<qint64> &keys) const; // those keys in list order
    QString countSql() const;             // COUNT(*) of the list
    static QString totalSql(Kind kind);   // COUNT(*) of the kind
    static QString depositCountSql();     // COUNT(*) of the deposit

    // Sets the parameters the statements above use.
    void bind(Query &q) const;

    // "%" + text with \, % and _ escaped + "%", for LIKE ... ESCAPE '\'.
    static QString containsPattern(const QString &text);

private:
    QString scanHint() const;

    Kind m_kind;
    SectionFilter m_filter;
};

} // namespace vk
