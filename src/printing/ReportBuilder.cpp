/*
 * Fills Report values for the printed lists. start() sets the kind and the moment of printing.
 * Each builder then reads its rows through the model or statement its section's list uses and
 * turns each row into one text per column of reportLayout(kind), in layout order. Contacts and
 * to-do rows go through takeRows, which matches columns by field name; agenda and appointment rows
 * are read field by field from their models.
 */
#include "printing/Report.h"

#include "agenda/AgendaModel.h"
#include "agenda/SectionModel.h"
#include "agenda/TimeText.h"
#include "contacts/ContactFilter.h"
#include "platform/Regional.h"
#include "store/Query.h"
#include "todo/TodoList.h"

#include <functional>

namespace vk::reports {

namespace {
Report start(ReportKind kind, const QDateTime &now, const Regional &regional)
{
    Report r;
    r.kind = kind;
    r.printedAt = now;
    r.printedText = regional.format(QStringLiteral("dd/mm/yyyy hh:nn"), now);
    return r;
}

// The rows of a statement's result, one text per column of the layout.
void takeRows(Report &r, const QStringList &fields, int count,
              const std::function<const QVector<QVariant> &(int)> &row)
{
    // Each layout column is mapped to its place in fields once, before the rows. A column missing
    // from the result gets -1 and an empty cell on every row, and values.value also yields an
    // empty QVariant when a row is shorter than the index.
    QVector<int> at;
    for (const ReportColumn &c : r.layout().columns)
        at << int(fields.indexOf(c.field));
    r.rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QVector<QVariant> &values = row(i);
        QStringList cells;
        for (int c : at)
            cells << (c < 0 ? QString() : Query::toText(values.value(c)));
        r.rows << cells;
    }
}
} // namespace

// Values outside the four listed kinds fall back to OneShot.
ReportKind ofKind(Kind kind)
{
    switch (kind) {
    case Kind::OneShot: return ReportKind::OneShot;
    case Kind::Yearly: return ReportKind::Yearly;
    case Kind::Monthly: return ReportKind::Monthly;
    case Kind::Weekly: return ReportKind::Weekly;
    }
    return ReportKind::OneShot;
}

int colourIndex(ReportKind kind)
{
    switch (kind) {
    case ReportKind::OneShot: return 0;
    case ReportKind::Yearly: return 1;
    case ReportKind::Monthly: return 2;
    case ReportKind::Weekly: return 3;
    case ReportKind::Agenda: return 4;
    case ReportKind::Contacts: return 5;
    case ReportKind::Todo: return 7;
    }
    return 4;
}

Report agenda(Database &db, const QDate &date, bool showSuspended, const QDateTime &now, const Regional &regional)
{
    Report r = start(ReportKind::Agenda, now, regional);
    // The date is padded with a blank on each side of the formatted text.
    r.dateLabel = QLatin1Char(' ') + regional.format(QStringLiteral("dddd d mmmm yyyy"), date)
                  + QLatin1Char(' ');
    AgendaModel model;
    model.run(db, date, showSuspended);
    r.rows.reserve(model.rowCount());
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (const ReportColumn &c : r.layout().columns) {
            const QString text = model.field(row, c.field);
            // Both time columns, orario and orario2, pass through timetext::shown; other fields
            // print as the model gives them.
            cells << (c.field.startsWith(QLatin1String("orario")) ? timetext::shown(text) : text);
        }
        r.rows << cells;
    }
    return r;
}

Report appointments(Database &db, Kind kind, const SectionFilter &filter, const QString &datePattern,
                    const QDateTime &now, const Regional &regional)
{
    Report r = start(ofKind(kind), now, regional);
    SectionModel model(db, kind, regional);
    // The custom pattern only applies to the yearly list, and an empty pattern leaves the model's
    // own.
    if (kind == Kind::Yearly && !datePattern.isEmpty())
        model.setDatePattern(datePattern);
    // The filter is set before reload, so the rows read are the filtered ones.
    model.list().setFilter(filter);
    model.reload();
    const int count = model.rowCount();
    r.rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        QStringList cells;
        for (const ReportColumn &c : r.layout().columns) {
            // datefull is formatted dd/mm/yyyy from the raw value rather than through fieldText,
            // and an invalid date prints as an empty cell.
            if (c.field == QLatin1String("datefull")) {
                const QDate d = Query::toDate(model.list().value(row, c.field));
                cells << (d.isValid() ? regional.format(QStringLiteral("dd/mm/yyyy"), d) : QString());
            } else {
                cells << model.fieldText(row, c.field);
            }
        }
        r.rows << cells;
    }
    return r;
}

Report contacts(Database &db, const ContactFilter &filter, const QDateTime &now, const Regional &regional)
{
    Report r = start(ReportKind::Contacts, now, regional);
    r.group = filter.group.isEmpty() ? QStringLiteral("Tutti") : filter.group;
    const ContactQuery cq(filter);
    Query q(db);
    q.setSql(cq.selectSql());
    cq.bind(q);
    q.open();
    QStringList fields;
    // Names are lower-cased so they match the lower-case field names of the contacts layout,
    // whatever case the statement returns.
    for (const QString &f : q.fieldNames())
        fields << f.toLower();
    // The lambda holds q by reference, which stays valid because takeRows returns before q goes
    // out of scope.
    takeRows(r, fields, q.rowCount(), [&q](int i) -> const QVector<QVariant> & { return q.rowValues(i); });
    return r;
}

Report todo(Database &db, const TodoFilter &filter, const QDateTime &now, const Regional &regional)
{
    Report r = start(ReportKind::Todo, now, regional);
    TodoList list;
    list.reload(db, filter);
    QStringList fields;
    for (const QString &f : list.fieldNames())
        fields << f.toLower();
    takeRows(r, fields, list.count(), [&list](int i) -> const QVector<QVariant> & { return list.values(i); });
    return r;
}

} // namespace vk::reports
