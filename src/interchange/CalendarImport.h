#pragma once

#include <QByteArray>
#include <QDate>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vk {

class Clock;
class Database;

struct CalendarImportOptions {
    QDate today;          // the import date: expansions start here
    bool dryRun = false;  // tell what would happen, change nothing
    // The report lists every event; off: only those worth a remark (what
    // its text shows), which keeps a large import's report small.
    bool listEvents = true;
};

// What became of one calendar event.
struct ImportedEvent {
    enum class Outcome { Imported, Updated, Expanded, Skipped };
    QString uid;
    QString summary;       // its title, cut after 120 characters
    Outcome outcome = Outcome::Skipped;
    QList<qint64> codimps; // the appointments it became
    QString remark;        // why it was skipped or expanded, or what differs
};

struct CalendarImportReport {
    bool refused = false;  // the file was refused whole: nothing changed
    QString refusal;
    bool cancelled = false; // stopped halfway: nothing changed
    bool dryRun = false;
    int imported = 0;      // new appointments from events
    int updated = 0;       // events already imported, brought up to date
    int expanded = 0;      // events expanded into one-shot appointments
    int expandedAppointments = 0;
    int skipped = 0;
    QList<ImportedEvent> events; // every event, or those with a remark (listEvents)

    // One line per event worth a word: skipped, expanded, approximated.
    QStringList remarks() const;
    // The short report shown after an import.
    QString text() const;
};

// Reads iCalendar files (several VCALENDARs in one file too) into the
// appointments, all or nothing, in one transaction:
//  - a single event becomes a one-shot appointment (a period when it covers
//    several days);
//  - a recurring one with FREQ=YEARLY, MONTHLY (on its month day) or WEEKLY
//    (on its weekday) and INTERVAL 1 or 2 becomes the matching kind, with the
//    alternate-period marker of the organizer's own rules; FREQ=DAILY
//    without end becomes a "Tormentami tutti i giorni!" one-shot appointment,
//    with an end a one-shot period;
//  - what no kind can hold (other rules, COUNT, exceptions that the kind would
//    not keep) is expanded into one-shot appointments over the next year;
//  - times are converted to local time; an alarm a day or more before the
//    start sets the advance notice;
//  - an event with a date that is no real day (30 February), or that cannot
//    be read within the bounds, is skipped and counted ("Saltati").
// Each event's UID is kept with the appointment it becomes (CalendarUids);
// an event updates only the appointment whose UID this archive holds, an
// unknown UID adds one. The old form of this program's UIDs
// ("velmora-O<n>@velmora-organizer") updates only where this archive issued
// it, so another archive's calendar never rewrites the wrong appointment. The days each appointment falls on are checked against the
// calendar's own over the next five years; a difference is reported.
class CalendarImport {
public:
    static constexpr int MaxExpanded = 1000;   // one-shot appointments per event
    static constexpr int CheckedYears = 5;
    // Told after each event; returning false stops the import, which then
    // changes nothing.
    using Progress = std::function<bool(int done, int total)>;

    // The clock gives the import date when options.today is not set.
    CalendarImport(Database &db, const Clock &clock, CalendarImportOptions options);

    // A file is read only when it is a regular file (a device, a FIFO or a
    // folder is refused unopened), in two streaming passes whatever its size;
    // each event, line and text in it is bounded (ical::IcsLimits).
    CalendarImportReport importFile(const QString &path, const Progress &progress = {});
    CalendarImportReport importData(const QByteArray &data, const Progress &progress = {});
    // From any seekable device, read from its start.
    CalendarImportReport importFrom(QIODevice &in, const Progress &progress = {});

private:
    Database &m_db;
    CalendarImportOptions m_options;
};

} // namespace vk
