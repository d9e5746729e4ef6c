#pragma once

#include "reminders/PopupSpec.h"
#include "reminders/ReminderRow.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vk {

// The options of the reminders, as the options page holds them.
struct ReminderSettings {
    bool timeCheck = false;       // "Allarme a tempo"
    bool soundOn = false;         // "Allarme sonoro"
    bool showWindow = false;      // "Mostra organizer"
    bool startMinimized = false;  // "Avvio minimizzato"
    bool ampm = false;            // the clock shows am/pm
    bool lockOn = false;          // a password is set and the lock is on
    bool advanceOn = false;       // "Notifica impegni importanti"
    int advanceDays = 5;          // "Giorni di preavviso"
};

// The three questions the reminders ask of the appointments.
class ReminderLookup {
public:
    virtual ~ReminderLookup() = default;
    // Today's appointments that may still ring (not done today, not suspended).
    virtual ReminderRows alarmList(const QDate &day) = 0;
    // Today's open appointments for the day check.
    virtual ReminderRows openToday(const QDate &day) = 0;
    // Whether openToday() has any row; an archive answers without reading
    // them all.
    virtual bool anyOpenToday(const QDate &day) { return !openToday(day).isEmpty(); }
    // The appointments flagged for advance notice that fall on day.
    virtual ReminderRows lookAhead(const QDate &day) = 0;
    // lookAhead() of each day from first to last, in order of day: an
    // archive answers in one question.
    virtual QList<ReminderRows> lookAheadDays(const QDate &first, const QDate &last)
    {
        QList<ReminderRows> days;
        for (QDate d = first; d <= last; d = d.addDays(1))
            days << lookAhead(d);
        return days;
    }
    // False when no active appointment is flagged for advance notice at
    // all, so the look-ahead of every day can be skipped.
    virtual bool anyFlaggedAhead() { return true; }
    // Whether anything falls on the days from first to last for advance
    // notice: lookAhead() of each day by default; an archive answers in one
    // question.
    virtual bool anyAhead(const QDate &first, const QDate &last)
    {
        for (QDate d = first; d <= last; d = d.addDays(1))
            if (!lookAhead(d).isEmpty())
                return true;
        return false;
    }
};

// What the reminders need of the main window. The window implements it;
// tests implement it with a recorder.
class ReminderHost {
public:
    enum class Flag {
        AutoNoticeRunning,
        WindowMinimized,
        AdvanceNoticeOwed,
        HiddenNoticePending,
        ScreenLocked,
        StartupFinished,
    };

    virtual ~ReminderHost() = default;

    virtual bool flag(Flag f) const = 0;
    virtual void setFlag(Flag f, bool on) = 0;
    virtual ReminderSettings reminderSettings() const = 0;

    // Clock and new day.
    virtual bool applicationActive() const = 0;
    virtual void setClockText(const QString &text) = 0;
    // Purge of expired one-shot appointments and the refresh of their list;
    // false when the archive was busy (the service asks again later).
    virtual bool newDayHousekeeping(const QDate &today) = 0;
    // The "today" button of the day agenda.
    virtual void showAgendaToday() = 0;
    // The rows of the day agenda as shown.
    virtual ReminderRows agendaRows() = 0;
    // The first argument of the command line was "CONTROLLO" or "CONTROL".
    virtual bool controlArgument() const = 0;
    virtual void quitApplication() = 0;

    // Signals of an alarm.
    virtual void playAlarmSound() = 0;
    virtual void showTodayTab() = 0;
    virtual void requestRestore() = 0;    // as the tray menu's "Apri Velmora Organizer"
    virtual void comeForward() = 0;       // the restore timer
    virtual void startTrayAnimation() = 0;
    virtual void stopTrayAnimation() = 0;
    // The message panel above the day agenda: colour of the kind, hand
    // cursor, the appointment's whole description as its tip.
    virtual void showAlarmPanel(const QString &kind, const QString &description) = 0;
    virtual QString alarmPanelText() const = 0;
    virtual void setAlarmPanelText(const QString &text) = 0;
    // Back to rest: no text, button-face colour, navy font, arrow cursor.
    virtual void clearAlarmPanel() = 0;

    // Pop-ups and the advance marker.
    virtual void showPopup(const PopupSpec &popup) = 0;
    virtual void closeAllPopups() = 0;
    virtual bool setupTabActive() const = 0;
    virtual void setAdvanceMarkerVisible(bool visible) = 0;
};

} // namespace vk
