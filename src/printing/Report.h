#pragma once

#include "agenda/SectionFilter.h"
#include "contacts/ContactFilter.h"
#include "printing/ReportLayout.h"
#include "todo/TodoFilter.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

namespace vk {

class Database;
class Regional;

// One printed list with its data: the rows of the section's list as its
// grid shows them (one text per column of the layout, in list order), the
// moment of printing and what the title band shows besides.
struct Report {
    ReportKind kind = ReportKind::Agenda;
    QDateTime printedAt;
    QString printedText;          // "Oggi:" the moment in the display convention
    QString dateLabel;            // agenda: its date, " dddd d mmmm yyyy "
    QString group;                // contacts: the group filter, "Tutti" without one
    QVector<QStringList> rows;
    quint32 titleBackground = 0xFFFFFFFFu; // ARGB: the section colour
    quint32 titleText = 0xFF000000u;       // ARGB: the font colour of the tabs

    const ReportLayout &layout() const { return reportLayout(kind); }
    int count() const { return int(rows.size()); }
};

// The reports of the sections, each read with the statement of the list it
// prints, so that the paper holds exactly the rows the list shows, in the
// list's order. Engine errors throw DbError.
namespace reports {

// The day agenda of date (suspended appointments only when showSuspended).
Report agenda(Database &db, const QDate &date, bool showSuspended, const QDateTime &now, const Regional &regional);
// An appointment section; datePattern is the pattern of the yearly "Data"
// column (DataYear).
Report appointments(Database &db, Kind kind, const SectionFilter &filter, const QString &datePattern,
                    const QDateTime &now, const Regional &regional);
Report contacts(Database &db, const ContactFilter &filter, const QDateTime &now, const Regional &regional);
Report todo(Database &db, const TodoFilter &filter, const QDateTime &now, const Regional &regional);

// The report kind of an appointment kind.
ReportKind ofKind(Kind kind);
// The place of the report's section among the section colours (one-shot,
// yearly, monthly, weekly, day agenda, contacts, notes, to-do, options).
int colourIndex(ReportKind kind);

} // namespace reports

} // namespace vk
