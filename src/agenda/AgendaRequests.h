#pragma once

#include <QDate>
#include <QString>

namespace vk {

// What the day agenda asks of the rest of the organizer, and what it tells
// it: typed requests handed through the shell (Shell::request(), show(),
// announce()). The appointment sections, the contacts, the alarm clock and
// the deposit serve the ones they answer. Every request is handled at once:
// when the call returns, a dialog opened by a server has closed, and the
// agenda reruns its query if an appointment list was reloaded meanwhile
// (AppState::agendaStale()).
//
// kind is the appointment's flag: 'O' one-shot, 'Y' yearly, 'M' monthly,
// 'W' weekly.

// "Giornaliero" ... "Settimanale" of the agenda's menu, the side counters
// and a double-click on the side calendar (one-shot, with the day clicked):
// open the add dialog of the kind on date.
struct AddAppointment {
    QChar kind;
    QDate date;
};

// Modify the appointment in its own section's dialog ("Modifica impegno",
// double-click, Enter). openAtNote: the dialog opens on its notes area
// (click in the "Note" column, double-click on the notes).
struct ModifyAppointment {
    qint64 codimp = 0;
    QChar kind;
    bool openAtNote = false;
};

// "Origine impegno": bring the kind's section forward on the appointment
// (handed with Shell::requestAndShow()).
struct FollowAppointment {
    qint64 codimp = 0;
    QChar kind;
};

// Announced: the agenda deleted an appointment or changed its done state;
// the kind's list reloads (and, for 'Y', the contacts: birthdays show there).
struct AppointmentDeleted {
    qint64 codimp = 0;
    QChar kind;
};
struct DoneToggled {
    qint64 codimp = 0;
    QChar kind;
};

// Announced: appointments of any kind came in from a calendar file; every
// appointment list reloads.
struct AppointmentsImported {};

// The contact search of "Ricerca" is ContactSearch (contacts/ContactRequests.h).

// A side counter other than the appointment kinds was clicked: 'L' new
// to-do, 'N' new note, 'C' new contact, 'D' open the deposit.
struct InsertItem {
    QChar kind;
};

// Announced: the alarm list must be built again (RebuildAlarmList).
// onlyWhenClockOn: rebuild only while the alarm at the appointment time is
// on (after a delete); else always (suspended ones shown, refresh).
struct RebuildAlarmList {
    bool onlyWhenClockOn = false;
};

// Announced: the agenda query ran for date (UpdateAdvanceMarker listens).
struct AgendaRefreshed {
    QDate date;
};

} // namespace vk
