/*
 * Test doubles for the reminder service. FakeLookup answers the three appointment questions from
 * maps keyed by day, and it can make the next reads of the alarm list throw DbError. FakeHost
 * stands in for the main window: it keeps the flags and settings the service reads, and it appends
 * a short token to `log` for each call it receives. Tests fill these public fields before driving
 * the service, then compare `log`, `popups` and the recorded fields afterwards.
 */
#pragma once

#include "reminders/ReminderHost.h"
#include "store/DbError.h"

#include <QHash>
#include <QMap>
#include <QStringList>

namespace vk::test {

// Appointments by day, for the three questions of the reminders.
class FakeLookup : public ReminderLookup {
public:
    // Every call is counted, including the ones that throw. While `failures` is positive, each
    // call uses up one failure and throws, so `failures = 1` makes exactly the next read fail and
    // the read after it succeed.
    ReminderRows alarmList(const QDate &day) override
    {
        ++alarmListCalls;
        if (failures > 0) {
            --failures;
            throw DbError(QStringLiteral("database is locked"));
        }
        // QMap::value returns an empty ReminderRows for a day that has no entry, so a day left
        // unset reads as having no alarms.
        return alarms.value(day);
    }
    // These two questions never fail and are not counted, so only the alarm list can simulate a
    // busy archive.
    ReminderRows openToday(const QDate &day) override { return open.value(day); }
    ReminderRows lookAhead(const QDate &day) override { return ahead.value(day); }

    QMap<QDate, ReminderRows> alarms;
    QMap<QDate, ReminderRows> open;
    QMap<QDate, ReminderRows> ahead;
    int alarmListCalls = 0;
    int failures = 0;   // the next reads of the alarm list that fail
};

// Records what the reminders ask of the main window, in order.
class FakeHost : public ReminderHost {
public:
    // The window starts minimized and the advance notice starts owed. Every other flag reads
    // false, because QMap::value returns a default-constructed bool for a missing key.
    FakeHost()
    {
        flags[Flag::WindowMinimized] = true;
        flags[Flag::AdvanceNoticeOwed] = true;
    }

    bool flag(Flag f) const override { return flags.value(f); }
    void setFlag(Flag f, bool on) override { flags[f] = on; }
    ReminderSettings reminderSettings() const override { return settings; }

    bool applicationActive() const override { return active; }
    void setClockText(const QString &text) override { clockText = text; }
    // The call is logged with the ISO date before the answer is chosen, so busy answers are logged
    // too. With busyHousekeeping = 1, the first call logs and returns false, and the second logs
    // and returns true.
    bool newDayHousekeeping(const QDate &today) override
    {
        log << "newday " + today.toString(Qt::ISODate);
        if (busyHousekeeping == 0)
            return true;
        --busyHousekeeping;
        return false;
    }
    int busyHousekeeping = 0; // answers "busy" this many times
    void showAgendaToday() override { log << "agenda today"; }
    ReminderRows agendaRows() override { return agenda; }
    bool controlArgument() const override { return control; }
    void quitApplication() override { log << "quit"; }

    void playAlarmSound() override { log << "sound"; }
    void showTodayTab() override { log << "tab"; }
    // Tests look for the token "open1" to tell that the service asked for the window to be
    // restored.
    void requestRestore() override { log << "open1"; }
    void comeForward() override { log << "forward"; }
    void startTrayAnimation() override { animating = true; log << "animate"; }
    void stopTrayAnimation() override { animating = false; log << "rest"; }
    // Only the kind is recorded; the second argument is dropped.
    void showAlarmPanel(const QString &kind, const QString &) override { panelKind = kind; log << "panel " + kind; }
    QString alarmPanelText() const override { return panelText; }
    void setAlarmPanelText(const QString &text) override { panelText = text; }
    // Clearing empties both the text and the kind. Tests count "panel clear" to check that a
    // second clear is not requested.
    void clearAlarmPanel() override { panelText.clear(); panelKind.clear(); log << "panel clear"; }

    // The whole PopupSpec is kept so tests can check its height, text and displaySeconds; the log
    // keeps only the title.
    void showPopup(const PopupSpec &p) override { popups << p; log << "popup " + p.title; }
    void closeAllPopups() override { log << "close popups"; }
    bool setupTabActive() const override { return setupTab; }
    void setAdvanceMarkerVisible(bool visible) override { marker = visible; }

    // Events of one kind, e.g. count("sound").
    int count(const QString &event) const { return int(log.count(event)); }

    QMap<Flag, bool> flags;
    ReminderSettings settings;
    ReminderRows agenda;
    bool active = true;
    bool control = false;
    bool setupTab = false;
    bool animating = false;
    bool marker = false;
    QString clockText;
    QString panelText;
    QString panelKind;
    // The entries follow the order of the calls, so tests can compare a slice of the log starting
    // at a given event.
    QStringList log;
    QList<PopupSpec> popups;
};

} // namespace vk::test
