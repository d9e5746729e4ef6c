#pragma once

#include "agenda/AppointmentKind.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace vk {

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
    // When not empty, only these appointments (by codimp) go out.
    QList<qint64> only;
};

struct CalendarExportResult {
    QByteArray ics;           // the calendar, UTF-8 with CR LF line ends
    int events = 0;           // appointments written
    QStringList skipped;      // one line for each appointment left out
    QList<QPair<QString, qint64>> uids; // UID and codimp of each event written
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
// differences as EXDATE and RDATE.
class CalendarExport {
public:
    static constexpr int ExactYears = 5;
    // Told after each appointment; returning false stops the export.
    using Progress = std::function<bool(int done, int total)>;

    CalendarExport(Database &db, CalendarExportOptions options);
    CalendarExportResult build(const Progress &progress = {});

    // Builds and writes the file whole (or not at all); false with a message
    // in error when the file cannot be written, false with result->cancelled
    // when the progress stopped it.
    bool writeFile(const QString &path, CalendarExportResult *result, QString *error,
                   const Progress &progress = {});

    // "oneshot,yearly,monthly,weekly" as the command line takes them.
    static bool parseKinds(const QString &text, QList<Kind> *kinds);

private:
    Database &m_db;
    CalendarExportOptions m_options;
};

} // namespace vk
