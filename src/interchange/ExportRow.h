#pragma once

#include "agenda/AppointmentKind.h"
#include "agenda/AppointmentRow.h"
#include "agenda/DayRule.h"
#include "interchange/IcalSupport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

namespace vk {

class RowView;
struct CalendarExportOptions;

namespace exportrow {

// One appointment as the calendar export reads it.
struct Row {
    qint64 codimp = 0;
    Kind kind = Kind::OneShot;
    QString id, note, dayofweek, dayofmonth, allegato;
    std::optional<QTime> from, to;
    QDate datefull, scadenza;
    bool anticipa = false, sospeso = false, flagscad = false;
    DayRule::Stored stored; // what the day rule reads
    QString uid;            // its own UID (uidStatement()); empty when it has none yet
};

// The rows of the chosen kinds (a SELECT without order): append conditions
// with AND.
QString statement(const CalendarExportOptions &o);
// The UIDs the appointments :first to :last go out with, those that have
// one, in order of key (codice, uid): read once for a chunk of rows, not
// looked up row by row.
QString uidStatement();

// Decodes the rows of statement(): the columns every list reads through
// AppointmentRowReader, the export's own found by name the same way at the
// first row, the day rule's from the end of the row. One reader serves one
// statement.
class Reader {
public:
    Row read(const RowView &v);

private:
    enum Column { Dayofmonth, Datefull, Scadenza, Flagscad, ColumnCount };
    void resolve(const RowView &v);

    AppointmentRowReader m_common;
    std::array<int, ColumnCount> m_at{};
    int m_rule = -1;
    bool m_resolved = false;
};

// A time of an appointment as timetext::parse() reads it; the forms the
// archive stores ("09:30", and "  :  " for none) are read without its
// pattern, whose matcher is a good part of an export's memory.
std::optional<QTime> storedTime(const QString &text);

// What the VEVENT of one appointment says about its days.
struct Shape {
    QDate start;                 // DTSTART
    QDate lastAllDay;            // all-day events: the last day of the first occurrence
    icalrecurrencetype_frequency freq = ICAL_NO_RECURRENCE;
    int interval = 1;
    QDate until;                 // last day of the rule, invalid when endless
};

// The rule of the organizer's kind, as close as iCalendar comes.
Shape shapeOf(const Row &r);

// The days a calendar gives the event of a simple shape (below) over first
// to last, in order: its first day and the days of its rule (by date: a
// time of day never moves an occurrence to another day), or, for an event
// of several whole days, each of its days. Nothing for other shapes.
// Simple: no time or a time that ends the same day; a rule of every day,
// week, month (up to the 28th) or year (not 29 February), every other one
// at most; several whole days only without a rule.
bool isSimple(const Row &r, const Shape &s);
QList<QDate> calendarDays(const Row &r, const Shape &s, const QDate &first, const QDate &last);

QString describe(const Row &r);
// Line breaks of any origin as iCalendar text keeps them.
QString plainLines(QString s);
bool isWebAddress(const QString &s);

} // namespace exportrow
} // namespace vk
