#pragma once

#include "agenda/AppointmentKind.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace vk {

class Clock;
class Database;

struct CalendarExportOptions {
    QList<Kind> kinds{Kind::OneShot, Kind::Yearly, Kind::Monthly, Kind::Weekly};
    bool includeSuspended = true;
    QDate today;              // the export date: start of the exact range
    int advanceDays = 5;      // days of the advance notice (futuro_days)
    // Keep the UIDs issued to appointments that had none, so that importing
    // the file back (here or after another calendar) updates them instead
    // of adding copies. Without it (an archive opened read-only) those
    // appointments go out under UIDs the archive does not keep.
    bool rememberUids = true;
};

struct CalendarExportResult {
    QByteArray ics;           // the calendar, UTF-8 with CR LF line ends
    int events = 0;           // appointments written
    QStringList skipped;      // one line for each appointment left out
    bool cancelled = false;   // stopped by the progress: nothing written
};

// Writes the appointments of the chosen kinds as one iCalendar file (one
// VEVENT each, under the appointment's own UID: random, RFC 4122, kept in the
// archive, or the UID of the calendar it came from). The receiving
// calendar expands each event to exactly the days on which the day agenda
// shows the appointment, over the next five years from the export date:
// where the organizer's rule is not an iCalendar rule (alternate weeks by
// ISO week parity across a year of 53 weeks, alternate years by ISO
// week-numbering year, and any stored oddity) the event carries the
// differences as EXDATE and RDATE. The file is written as the appointments
// are read, a chunk of rows at a time: an export holds one chunk, never the
// whole calendar.
class CalendarExport {
public:
    static constexpr int ExactYears = 5;
    // Told after each appointment; returning false stops the export.
    using Progress = std::function<bool(int done, int total)>;

    // The clock gives the export date when options.today is not set, and
    // the time stamp (DTSTAMP) of the events.
    CalendarExport(Database &db, const Clock &clock, CalendarExportOptions options);
    ~CalendarExport();
    CalendarExportResult build(const Progress &progress = {});

    // The VEVENT of one appointment (of the chosen kinds), as the file would
    // carry it; nothing, with the reason in skipped when the appointment is
    // left out, or when there is no such appointment.
    std::optional<QByteArray> event(qint64 codimp, QString *skipped = nullptr);

    // Builds and writes the file whole (or not at all); false with a message
    // in error when the file cannot be written, false with result->cancelled
    // when the progress stopped it.
    bool writeFile(const QString &path, CalendarExportResult *result, QString *error,
                   const Progress &progress = {});

    // "oneshot,yearly,monthly,weekly" as the command line takes them.
    static bool parseKinds(const QString &text, QList<Kind> *kinds);

private:
    struct Session;
    // The calendar written to out as it is made.
    bool write(QIODevice &out, CalendarExportResult *result, const Progress &progress);

    Database &m_db;
    const Clock &m_clock;
    CalendarExportOptions m_options;
    std::unique_ptr<Session> m_session;
};

} // namespace vk
