/*
 * Tests of the service's start-of-day and advance checks, run against FakeLookup and FakeHost on a
 * manual clock fixed at 8:00 on Friday 6 March 2026. Each test builds a Rig, sets host settings,
 * flags, agenda rows and lookup maps, then calls runTodayCheck, runAdvanceCheck, clockTick or
 * updateAdvanceMarker. The results are read from the host's ordered log, its recorded popups and
 * its flags. Data-driven tests list their cases in the matching `_data` slot.
 */
#include "FakeReminderHost.h"
#include "platform/Clock.h"
#include "platform/Regional.h"
#include "reminders/ReminderService.h"

#include <QtTest>

using namespace vk;
using vk::test::FakeHost;
using vk::test::FakeLookup;
using Flag = ReminderHost::Flag;

namespace {
const QDate Day(2026, 3, 6);   // a Friday

// Every row has the kind "O" and the blank end time "  :  ". codimp is left unset, and `done`
// defaults to "N".
ReminderRow appt(const QString &start, const QString &id, const QString &done = "N")
{
    ReminderRow r;
    r.orario = start;
    r.orario2 = "  :  ";
    r.id = id;
    r.flag = "O";
    r.flagfatto = done;
    return r;
}

struct Rig {
    ManualClock clock{QDateTime(Day, QTime(8, 0))};
    FakeLookup lookup;
    FakeHost host;
    ReminderService service{clock, Regional::system(), lookup, host};
    // startUp runs in the constructor, so the tests need not call it. Timed alarms are never
    // switched on here.
    Rig() { service.startUp(); }

    QStringList popupTitles() const
    {
        QStringList t;
        for (const PopupSpec &p : host.popups)
            t << p.title;
        return t;
    }
};
} // namespace

class TestDayCheck : public QObject {
    Q_OBJECT
private slots:
    void controlArgument_data()
    {
        QTest::addColumn<bool>("control");
        QTest::addColumn<bool>("agendaEmpty");
        QTest::addColumn<bool>("quits");
        // The test expects a quit only when the control argument is set and the agenda is empty.
        QTest::newRow("CONTROLLO, empty day") << true << true << true;
        QTest::newRow("CONTROLLO, busy day") << true << false << false;
        QTest::newRow("no argument, empty day") << false << true << false;
    }
    void controlArgument()
    {
        QFETCH(bool, control);
        QFETCH(bool, agendaEmpty);
        QFETCH(bool, quits);
        Rig rig;
        rig.host.control = control;
        // lookup.open stays empty in every case, so only the host's agenda rows decide whether the
        // day counts as empty.
        if (!agendaEmpty)
            rig.host.agenda = {appt("09:00", "Qualcosa")};
        rig.service.runTodayCheck();
        QCOMPARE(rig.host.count("quit"), quits ? 1 : 0);
    }

    void openAppointmentsAreAnnounced()
    {
        Rig rig;
        rig.host.settings.startMinimized = true;
        rig.host.settings.soundOn = true;
        // The agenda has three rows, one of them done; the open list has only the two that are not
        // done, and the popup lists just those two.
        rig.host.agenda = {appt("  :  ", "Bollette"), appt("09:00", "Fatto", "Y"), appt("10:00", "Banca")};
        rig.lookup.open[Day] = {appt("  :  ", "Bollette"), appt("10:00", "Banca")};
        rig.service.runTodayCheck();
        // The expected order is tray animation, then the popup, then the sound.
        QCOMPARE(rig.host.log, (QStringList{"animate", "popup Impegni (non svolti) di oggi: venerdì 6 marzo 2026",
                                            "sound"}));
        const PopupSpec p = rig.host.popups.first();
        // The test expects a height of 112 for a popup with two rows.
        QCOMPARE(p.height, 80 + 32);
        // Each row is indented by 14 spaces and ends with "\r". A blank time "  :  " is printed as
        // "senza orario".
        QCOMPARE(p.text, QString(14, ' ') + "senza orario: Bollette\r" + QString(14, ' ') + "10:00 : Banca\r");
    }

    // The summary shows only while the window stays in the tray, and never
    // while the lock is on; "Mostra organizer" brings the window instead.
    void summaryConditions_data()
    {
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("showWindow");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<bool>("restore");
        // The popup appears only when starting in the tray with neither the lock nor showWindow
        // set. The restore request comes only with showWindow.
        QTest::newRow("in the tray") << true << false << false << true << false;
        QTest::newRow("started visible") << false << false << false << false << false;
        QTest::newRow("show window") << true << true << false << false << true;
        QTest::newRow("locked") << true << false << true << false << false;
    }
    void summaryConditions()
    {
        QFETCH(bool, minimized);
        QFETCH(bool, showWindow);
        QFETCH(bool, locked);
        QFETCH(bool, popup);
        QFETCH(bool, restore);
        Rig rig;
        rig.host.settings.startMinimized = minimized;
        rig.host.settings.showWindow = showWindow;
        rig.host.settings.lockOn = locked;
        rig.host.agenda = {appt("09:00", "Riservato")};
        rig.lookup.open[Day] = rig.host.agenda;
        rig.service.runTodayCheck();
        QCOMPARE(rig.host.popups.size(), popup ? 1 : 0);
        QCOMPARE(rig.host.count("open1"), restore ? 1 : 0);
        // The tray animation starts in every case, even when no popup is shown.
        QVERIFY(rig.host.animating);
    }

    void nothingOpenStaysQuiet()
    {
        Rig rig;
        rig.host.settings.startMinimized = true;
        rig.host.settings.soundOn = true;
        // The only row is already done, so nothing happens: no animation, no sound and no popup.
        rig.host.agenda = {appt("09:00", "Fatto", "Y")};
        rig.service.runTodayCheck();
        QVERIFY(rig.host.log.isEmpty());
    }

    void advanceNoticesFarthestDayFirst()
    {
        Rig rig;
        rig.host.settings.advanceOn = true;
        rig.host.settings.advanceDays = 3;
        // Day 2 has no rows, so it gets no popup. The test expects day 3 to come before tomorrow.
        rig.lookup.ahead[Day.addDays(1)] = {appt("08:00", "Treno")};
        rig.lookup.ahead[Day.addDays(3)] = {appt("  :  ", "Compleanno"), appt("20:00", "Cena")};
        rig.service.runAdvanceCheck();
        QCOMPARE(rig.popupTitles(),
                 (QStringList{"Ti anticipo che tra 3 giorni, ovvero lunedì 9 marzo 2026\r",
                              "Ti anticipo che domani, ovvero sabato 7 marzo 2026\r"}));
        // The existing popups are closed before any new one appears.
        QCOMPARE(rig.host.log.first(), QString("close popups"));
        QCOMPARE(rig.host.popups[0].height, 80 + 32);
        QCOMPARE(rig.host.popups[0].displaySeconds, 0);
        QCOMPARE(rig.host.popups[1].text, QString(14, ' ') + "08:00 : Treno\r");
    }

    void nothingAheadAnswersOnlyOnTheOptionsPage()
    {
        Rig rig;
        rig.host.settings.advanceOn = true;
        rig.host.settings.advanceDays = 5;
        rig.service.runAdvanceCheck();
        // With nothing ahead and the options page closed, no message is shown at all.
        QVERIFY(rig.host.popups.isEmpty());
        rig.host.setupTab = true;
        rig.service.runAdvanceCheck();
        QCOMPARE(rig.popupTitles(), QStringList{"Nessun impegno importante in vista per i prossimi 5 giorni."});
        QCOMPARE(rig.host.popups[0].displaySeconds, 5);
    }

    // Locked program: an automatic check reveals nothing; the manual one
    // after the unlock shows the notices.
    void lockedPaths_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("screenLocked");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("hiddenPending");
        const QString tomorrow = "Ti anticipo che domani, ovvero sabato 7 marzo 2026\r";
        // With the lock on, an automatic run shows only a generic warning, and only while the lock
        // screen is up; it then leaves a hidden notice pending. A manual run shows the real
        // notice.
        QTest::newRow("automatic, lock screen up") << true << true
            << QStringList{"Si avvicinano degli impegni importanti!"} << true;
        QTest::newRow("automatic, lock screen down") << true << false << QStringList{} << false;
        QTest::newRow("manual after unlock") << false << false << QStringList{tomorrow} << false;
    }
    void lockedPaths()
    {
        QFETCH(bool, automatic);
        QFETCH(bool, screenLocked);
        QFETCH(QStringList, titles);
        QFETCH(bool, hiddenPending);
        Rig rig;
        rig.host.settings.advanceOn = true;
        rig.host.settings.lockOn = true;
        rig.host.settings.advanceDays = 2;
        rig.host.flags[Flag::ScreenLocked] = screenLocked;
        rig.host.flags[Flag::AutoNoticeRunning] = automatic;
        rig.lookup.ahead[Day.addDays(1)] = {appt("08:00", "Segreto")};
        rig.service.runAdvanceCheck();
        QCOMPARE(rig.popupTitles(), titles);
        for (const PopupSpec &p : rig.host.popups)
            QVERIFY(!p.text.contains("Segreto") || !automatic);
        QCOMPARE(rig.host.flag(Flag::HiddenNoticePending), hiddenPending);
        // AutoNoticeRunning ends up cleared in every case, whatever it was set to beforehand.
        QVERIFY(!rig.host.flag(Flag::AutoNoticeRunning));
    }

    // The automatic notice at start-up: at once when starting in the tray,
    // else owed until the window first shows; at each new day always.
    void advanceTriggers_data()
    {
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("owed");
        QTest::addColumn<bool>("runs");
        // The notice runs when starting in the tray with the notice owed, or when nothing is owed,
        // as on a new day. Starting visible with the notice owed defers it.
        QTest::newRow("start in the tray") << true << true << true;
        QTest::newRow("start visible") << false << true << false;
        QTest::newRow("new day") << false << false << true;
    }
    void advanceTriggers()
    {
        QFETCH(bool, minimized);
        QFETCH(bool, owed);
        QFETCH(bool, runs);
        Rig rig;
        rig.host.settings.advanceOn = true;
        rig.host.settings.startMinimized = minimized;
        rig.host.flags[Flag::AdvanceNoticeOwed] = owed;
        rig.lookup.ahead[Day.addDays(2)] = {appt("08:00", "Importante")};
        rig.service.runTodayCheck();
        QCOMPARE(rig.host.popups.size(), runs ? 1 : 0);
        // Running the notice clears the owed flag; if it was deferred, the flag keeps its earlier
        // value.
        QCOMPARE(rig.host.flag(Flag::AdvanceNoticeOwed), runs ? false : owed);
        QVERIFY(!rig.host.flag(Flag::AutoNoticeRunning));
    }

    void newDayRunsTheDayCheck()
    {
        Rig rig;
        rig.host.settings.advanceOn = true;
        rig.host.settings.startMinimized = true;
        // Nothing is owed, so any notice that appears comes from the change of day, not from
        // start-up.
        rig.host.flags[Flag::AdvanceNoticeOwed] = false;
        const QDate next = Day.addDays(1);
        rig.lookup.ahead[next.addDays(1)] = {appt("08:00", "Dopodomani")};
        rig.lookup.open[next] = {appt("09:00", "Oggi")};
        rig.host.agenda = rig.lookup.open[next];
        // The clock is set just after midnight of 7 March. Two clockTicks follow, and the
        // housekeeping must be logged only once.
        rig.clock.set(QDateTime(next, QTime(0, 0, 0, 400)));
        rig.service.clockTick();
        rig.service.clockTick();
        QCOMPARE(rig.host.log.filter("newday").size(), 1);
        // The notice for Sunday 8 March comes before the summary of the new day.
        QCOMPARE(rig.popupTitles(), (QStringList{"Ti anticipo che domani, ovvero domenica 8 marzo 2026\r",
                                                 "Impegni di oggi: sabato 7 marzo 2026"}));
        // Housekeeping is the first thing logged, and today's agenda is shown before the popups
        // are closed.
        QCOMPARE(rig.host.log.indexOf("newday 2026-03-07"), 0);
        QVERIFY(rig.host.log.indexOf("agenda today") < rig.host.log.indexOf("close popups"));
    }

    // A busy archive at midnight: the purge is asked again a minute later,
    // once, and the rest of the new day is not repeated.
    void busyHousekeepingIsRetried()
    {
        Rig rig;
        // The first housekeeping answer is "busy".
        rig.host.busyHousekeeping = 1;
        const QDate next = Day.addDays(1);
        rig.clock.set(QDateTime(next, QTime(0, 0, 1)));
        rig.service.clockTick();
        QCOMPARE(rig.host.log.filter("newday").size(), 1);
        // At 00:00:30 the retry is not yet due, so housekeeping is not asked again.
        rig.clock.set(QDateTime(next, QTime(0, 0, 30)));
        rig.service.clockTick();
        QCOMPARE(rig.host.log.filter("newday").size(), 1);
        // At 00:01:02 the retry is due and succeeds; the tick at 00:05 asks nothing more. Today's
        // agenda is shown only once in the whole sequence.
        rig.clock.set(QDateTime(next, QTime(0, 1, 2)));
        rig.service.clockTick();
        rig.clock.set(QDateTime(next, QTime(0, 5, 0)));
        rig.service.clockTick();
        QCOMPARE(rig.host.log.filter("newday"), QStringList({"newday 2026-03-07", "newday 2026-03-07"}));
        QCOMPARE(rig.host.log.filter("agenda today").size(), 1);
    }

    void advanceMarker()
    {
        Rig rig;
        // The only flagged row is 4 days ahead. The marker shows only when notices are on and
        // advanceDays reaches that row; with 3 days it is hidden again.
        rig.host.settings.advanceDays = 4;
        rig.lookup.ahead[Day.addDays(4)] = {appt("08:00", "Lontano")};
        rig.service.updateAdvanceMarker();
        QVERIFY(!rig.host.marker);                    // notices off
        rig.host.settings.advanceOn = true;
        rig.service.updateAdvanceMarker();
        QVERIFY(rig.host.marker);
        rig.host.settings.advanceDays = 3;
        rig.service.updateAdvanceMarker();
        QVERIFY(!rig.host.marker);
    }
};

QTEST_GUILESS_MAIN(TestDayCheck)
#include "tst_daycheck.moc"
