#pragma once

#include "agenda/AppointmentRow.h"

#include <QDate>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QTextStream>

namespace vk {
class Regional;
class RowView;
}

namespace vk::cli {

// One appointment of a day-filter result as the agenda commands print it.
struct AgendaItem : AppointmentRow {
    bool done = false; // fatto on or after the date asked
};

} // namespace vk::cli

Q_DECLARE_TYPEINFO(vk::cli::AgendaItem, Q_RELOCATABLE_TYPE);

namespace vk::cli {

// The columns of VLarc66 an AgendaItem is made of, for a statement that
// names its columns.
QString itemColumns();

// Decodes rows that hold itemColumns() into AgendaItems of the date asked.
class ItemReader {
public:
    AgendaItem read(const RowView &row, const QDate &asked);

private:
    AppointmentRowReader m_rows;
};

// [{"codimp": 12, "flag": "W", "id": "...", "orario": "10:00", ...}, ...]
QJsonArray toJson(const QList<AgendaItem> &items);

// One line per appointment: aligned times, kind, done mark, description and
// code; "Nessun impegno." when empty. indent goes before every line.
void printItems(QTextStream &out, const QList<AgendaItem> &items, const QString &indent = QString());

// Start and end time as twelve aligned characters ("10:00 -11:30", blank
// times as spaces).
QString timesColumn(const QString &from, const QString &to);

// "giovedì 14 maggio 2026" in the regional long form.
QString longDate(const Regional &regional, const QDate &date);

// Parses a date given as YYYY-MM-DD; invalid QDate when it is not one.
QDate parseIsoDate(const QString &text);

} // namespace vk::cli
