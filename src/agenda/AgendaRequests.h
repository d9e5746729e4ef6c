#pragma once

#include <QDate>
#include <QObject>
#include <QString>

namespace vk {

// What the day agenda asks of the rest of the organizer, and what it tells
// it. The agenda emits; the appointment sections, the contacts, the alarm
// clock and the deposit connect to the signals they serve (from their own
// constructors: the object lives for the whole run). Every signal is
// delivered at once: when emit returns, a dialog opened by a receiver has
// closed, and the agenda reruns its query if an appointment list was
// reloaded meanwhile (AppState::agendaStale()).
//
// kind is the appointment's flag: 'O' one-shot, 'Y' yearly, 'M' monthly,
// 'W' weekly.
class AgendaRequests : public QObject {
    Q_OBJECT
public:
    static AgendaRequests &instance();

signals:
    // "Giornaliero" ... "Settimanale" of the agenda's menu, the side
    // counters and a double-click on the side calendar (one-shot, with the
    // day clicked): open the add dialog of the kind on date.
    void addRequested(QChar kind, const QDate &date);
    // Modify the appointment in its own section's dialog ("Modifica
    // impegno", double-click, Enter). openAtNote: the dialog opens on its
    // notes area (click in the "Note" column, double-click on the notes).
    void modifyRequested(qint64 codimp, QChar kind, bool openAtNote);
    // "Origine impegno": bring the kind's section forward on the appointment.
    void followRequested(qint64 codimp, QChar kind);
    // The agenda deleted an appointment or changed its done state: reload
    // the kind's list (and, for 'Y', the contacts: birthdays show there).
    void appointmentDeleted(qint64 codimp, QChar kind);
    void doneToggled(qint64 codimp, QChar kind);
    // "Ricerca" of the attachment menu: the contact search for a text.
    void contactSearchRequested(const QString &text);
    // A side counter other than the appointment kinds was clicked: 'L' new
    // to-do, 'N' new note, 'C' new contact, 'D' open the deposit.
    void insertRequested(QChar kind);
    // The alarm list must be built again (RebuildAlarmList).
    // onlyWhenClockOn: rebuild only while the alarm at the appointment time
    // is on (after a delete); else always (suspended ones shown, refresh).
    void alarmListRebuildRequested(bool onlyWhenClockOn);
    // The agenda query ran for date (UpdateAdvanceMarker listens).
    void agendaRefreshed(const QDate &date);
    // "Aggiorna tutto": every part reloads its list, in this order of the
    // signal's receivers; the agenda reruns afterwards by itself.
    void refreshAllRequested();

private:
    AgendaRequests() = default;
};

} // namespace vk
