#pragma once

#include "agenda/AppointmentKind.h"
#include "agenda/SectionFilter.h"
#include "contacts/ContactFilter.h"
#include "todo/TodoFilter.h"

#include <QDate>
#include <QString>
#include <array>

namespace vk {

class Database;
class DocumentBuffer;
class Regional;
struct Settings;

// The five text lists of the document tabs, written into a DocumentBuffer
// from the rows the program shows: the day agenda of each day, a section's
// list, the contacts list and the to-do list, each read with the statement
// of its list. Headings are bold and centred, entries plain, notes italic.
// Every function clears the buffer first; engine errors throw DbError.
// Dates and times read in the display convention given (regional).
namespace documents {

// The date formats of the lists (DataShot, DataYear).
struct DatePatterns {
    QString shot = QStringLiteral("dddd d mmmm yyyy");
    QString year = QStringLiteral("d mmmm");
};
// The patterns the settings hold (DataShot, DataYear), defaults where empty.
DatePatterns patternsOf(const Settings &settings);
// The pattern of the "Data" column of a section list.
QString listDatePattern(Kind kind, const DatePatterns &patterns);

// "Impegni": the appointments between two dates, day by day.
struct AgendaRange {
    QDate from, to;
    bool freeDays = false;   // "Liberi": days without appointments as well
    bool notes = false;      // "Note"
    bool done = false;       // "Svolti"
    bool suspended = false;  // "Sospesi"
    std::array<bool, 4> kinds{true, true, true, true}; // "G", "A", "M", "S" (order of AllKinds)
};
// "Impegni dal 1-12-2026 al 3-12-2026", or "Impegni del 1-12-2026": the
// title and the suggested file name.
QString agendaRangeTitle(const QDate &from, const QDate &to, const Regional &regional);
void agendaRange(Database &db, const AgendaRange &options, const DatePatterns &patterns, DocumentBuffer &out,
                 const Regional &regional);

// "G A M S": the list of one appointment section as it is shown.
struct SectionDocument {
    Kind kind = Kind::OneShot;
    SectionFilter filter = SectionFilter::startFor(Kind::OneShot);
    bool done = false;       // "Svolti"
    bool notes = false;      // "Note"
    bool suspended = false;  // "Sospesi"
};
// The section's caption: the title and the suggested file name.
QString sectionTitle(Kind kind);
void section(Database &db, const SectionDocument &options, const DatePatterns &patterns, DocumentBuffer &out,
             const Regional &regional);

// "Settimana": the week of a date, Monday to Sunday, grouped by day.
struct WeekDocument {
    QDate date;
    std::array<bool, 7> days{true, true, true, true, true, true, false}; // Monday ... Sunday
    bool notes = false;
    bool showSuspended = false; // the agenda's own "Visualizza sospesi"
};
QString weekTitle(); // "Impegni settimanali"
void week(Database &db, const WeekDocument &options, DocumentBuffer &out, const Regional &regional);

// "Contatti": the contacts list, by letter.
enum class ContactDetail { Company, Tel, Mobile, Skype, Fax, Email, Web, Address, Group, Note };
struct ContactsDocument {
    ContactFilter filter;
    QDate today;
    std::array<bool, 10> fields{}; // by ContactDetail, all off at first
};
// The group of the list, or "Contatti": the suggested file name.
QString contactsName(const ContactFilter &filter);
void contacts(Database &db, const ContactsDocument &options, DocumentBuffer &out, const Regional &regional);

// "Lista": the to-do list.
struct TodoDocument {
    TodoFilter filter;
    QDate today;
    bool done = false;      // "Svolti"
    bool notes = false;     // "Note"
    bool priority = false;  // "Priorità"
    bool percent = false;   // "Percentuale"
};
// "Lista aggiornata al 13-12-2026": the suggested file name.
QString todoFileName(const QDate &today, const Regional &regional);
void todo(Database &db, const TodoDocument &options, DocumentBuffer &out, const Regional &regional);

// A stored time as the lists write it: the blank mask as "__.__" (with
// the separator stored), any other time as stored.
QString timeText(const QString &stored, const Regional &regional);

} // namespace documents

} // namespace vk
