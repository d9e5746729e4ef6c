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
const QDate Day(2026, 3, 6);

ReminderRow appt(qint64 key, const QString &start, const QString &id, const QString &kind = "O")
{
    ReminderRow r;
    r.codimp = key;
    r.orario = start;
    r.orario2 = "  :  ";
    r.id = id;
    r.flag = kind;
    r.flagfatto = "N";
    return r;
}

QDateTime at(const QDate &d, int h, int m, int s, int ms = 0) { return QDateTime(d, QTime(h, m, s, ms)); }

// A service on a manual clock with timed alarms on, the window in the tray.
struct Rig {
    ManualClock clock{at(Day, 8, 0, 0, 250)};
    FakeLookup lookup;
    FakeHost host;
    ReminderService service{clock, Regional::system(), lookup, host};

    Rig()
    {
        host.settings.timeCheck = true;
        host.settings.soundOn = true;
    }
    void start()
    {
        service.startUp();
        service.applyTimeCheck(true);
    }
    // One tick of both timers at time t.
    void tickAt(const QDateTime &t)
    {
        clock.set(t);
        service.clockTick();
        service.alarmTick();
    }
    // Ticks every stepMs from the current time up to t (inclusive end).
    void runUntil(const QDateTime &t, qint64 stepMs = 1000)
    {
        while (clock.now().msecsTo(t) >= stepMs)
            tickAt(clock.now().addMSecs(stepMs));
    }
    QStringList alarmTitles() const
    {
        QStringList t;
        for (const PopupSpec &p : host.popups)
            if (p.title.startsWith("Sbrigati!"))
                t << p.text.trimmed();
        return t;
    }
};
} // namespace

class TestAlarmClock : public QObject {
    Q_OBJECT
private slots:
    // Ticks at various phases and delays: each alarm rings exactly once.
    void ringsOnceWhateverTheTicks_data()
    {
        QTest::addColumn<int>("startMs");   // phase of the ticks within the second
        QTest::addColumn<int>("stepMs");    // time between ticks
        QTest::newRow("every second, early") << 10 << 1000;
        QTest::newRow("every second, late phase") << 990 << 1000;
        QTest::newRow("drifting 1.3 s") << 400 << 1300;
        QTest::newRow("busy machine, 7 s") << 500 << 7000;
        QTest::newRow("held 45 s by a dialog") << 0 << 45000;
        QTest::newRow("fast ticks") << 0 << 250;
    }
    void ringsOnceWhateverTheTicks()
    {
        QFETCH(int, startMs);
        QFETCH(int, stepMs);
        Rig rig;
        rig.clock.set(at(Day, 14, 28, 0, startMs));
        rig.lookup.alarms[Day] = {appt(1, "14:30", "Dentista")};
        rig.start();
        rig.runUntil(at(Day, 14, 35, 0), stepMs);
        QCOMPARE(rig.host.count("sound"), 1);
        QCOMPARE(rig.alarmTitles(), QStringList{"Dentista!"});
    }

    // The clock started with its list left to the first tick (as at the
    // start-up, before the window is up): an alarm of the second the clock
    // started still rings, once.
    void listReadAtTheFirstTickRingsFromTheStart()
    {
        Rig rig;
        rig.clock.set(at(Day, 14, 30, 0, 100));
        rig.lookup.alarms[Day] = {appt(1, "14:30", "Dentista")};
        rig.service.startUp();
        rig.service.applyTimeCheck(true, false);
        rig.lookup.alarms[Day].append(appt(2, "14:30", "Anche questo"));
        rig.runUntil(at(Day, 14, 32, 0));
        QCOMPARE(rig.alarmTitles(), (QStringList{"Dentista!", "Anche questo!"}));
    }

    void ringsInTheStartMinuteNotBefore()
    {
        Rig rig;
        rig.clock.set(at(Day, 14, 29, 58, 500));
        rig.lookup.alarms[Day] = {appt(1, "14.30", "Dentista", "W")};
        rig.start();
        rig.tickAt(at(Day, 14, 29, 59, 500));
        QCOMPARE(rig.host.count("sound"), 0);
        rig.tickAt(at(Day, 14, 30, 0, 500));
        QCOMPARE(rig.host.log.mid(rig.host.log.indexOf("sound")),
                 (QStringList{"sound", "tab", "panel W", "animate",
                              "popup Sbrigati! Sono le 14.30, è ora di..."}));
        QVERIFY(rig.service.alarmFlashing());
        QCOMPARE(rig.service.alarmLine2(), QString(" Dentista!"));
    }

    // Ten minutes without a tick (a freeze, a suspended machine): what fell
    // in between rings once at the next tick and says when it was due; what
    // was marked done meanwhile (the list is read again first) stays silent.
    void alarmInsideAFreezeRingsOnceAfterwards()
    {
        Rig rig;
        rig.clock.set(at(Day, 14, 25, 0));
        rig.lookup.alarms[Day] = {appt(1, "14:30", "Dentista"), appt(2, "14:31", "Fatto intanto"),
                                  appt(3, "14:40", "Dopo")};
        rig.start();
        rig.runUntil(at(Day, 14, 26, 0));
        rig.lookup.alarms[Day] = {appt(1, "14:30", "Dentista"), appt(3, "14:40", "Dopo")};
        rig.tickAt(at(Day, 14, 36, 0, 400));
        QCOMPARE(rig.alarmTitles(), QStringList{"Dentista!"});
        QCOMPARE(rig.host.popups.last().title, QString("Sbrigati! Alle 14:30 era ora di..."));
        QCOMPARE(rig.host.panelText, QString(" Sbrigati! Alle 14:30 era ora di... "));
        rig.runUntil(at(Day, 14, 41, 0));
        QCOMPARE(rig.alarmTitles(), (QStringList{"Dentista!", "Dopo!"}));
        QCOMPARE(rig.host.popups.last().title, QString("Sbrigati! Sono le 14:40, è ora di..."));
        QCOMPARE(rig.host.count("sound"), 2);
    }

    void severalInOneMinuteRingInListOrder()
    {
        Rig rig;
        rig.clock.set(at(Day, 8, 59, 59, 900));
        rig.lookup.alarms[Day] = {appt(1, "09:00", "Primo", "M"), appt(2, "09:00", "Secondo", "Y"),
                                  appt(3, "09:01", "Dopo")};
        rig.start();
        rig.runUntil(at(Day, 9, 0, 30));
        QCOMPARE(rig.alarmTitles(), (QStringList{"Primo!", "Secondo!"}));
        QCOMPARE(rig.host.count("sound"), 2);
        QCOMPARE(rig.host.panelKind, QString("Y"));   // the panel keeps the last one
    }

    void timesThatAreNotTimesAreSkipped()
    {
        Rig rig;
        rig.clock.set(at(Day, 23, 58, 0));
        rig.lookup.alarms[Day] = {appt(1, "  :  ", "Vuoto"), appt(2, "  .  ", "Vuoto punto"),
                                  appt(3, "24:00", "Mezzanotte"), appt(4, "xx:yy", "Rotto"),
                                  appt(5, "", "Nullo"), appt(6, "23:59", "Buono")};
        rig.start();
        rig.runUntil(at(Day, 23, 59, 59));
        QCOMPARE(rig.alarmTitles(), QStringList{"Buono!"});
    }

    void windowInFrontComesForwardWithoutPopup()
    {
        Rig rig;
        rig.host.flags[Flag::WindowMinimized] = false;
        rig.host.settings.showWindow = true;
        rig.clock.set(at(Day, 10, 0, 0, 100));
        rig.lookup.alarms[Day] = {appt(1, "10:00", "Riunione")};
        rig.start();
        rig.tickAt(at(Day, 10, 0, 0, 600));
        QCOMPARE(rig.host.log.mid(rig.host.log.indexOf("sound")),
                 (QStringList{"sound", "tab", "open1", "panel O", "forward"}));
        QVERIFY(rig.host.popups.isEmpty());
    }

    void lockedShowsNothingOfTheAppointment()
    {
        Rig rig;
        rig.host.settings.lockOn = true;
        rig.clock.set(at(Day, 10, 0, 0, 100));
        rig.lookup.alarms[Day] = {appt(1, "10:00", "Segreto")};
        rig.start();
        rig.tickAt(at(Day, 10, 0, 1));
        QCOMPARE(rig.host.count("sound"), 1);
        QVERIFY(rig.host.animating);
        QVERIFY(rig.host.popups.isEmpty());
    }

    void soundOffStaysSilent()
    {
        Rig rig;
        rig.host.settings.soundOn = false;
        rig.clock.set(at(Day, 10, 0, 0, 100));
        rig.lookup.alarms[Day] = {appt(1, "10:00", "Muto")};
        rig.start();
        rig.tickAt(at(Day, 10, 0, 1));
        QCOMPARE(rig.host.count("sound"), 0);
        QCOMPARE(rig.alarmTitles(), QStringList{"Muto!"});
    }

    // The list is rebuilt after a change: a later start time rings again,
    // an alarm done today leaves the list and stays silent.
    void changesReachTheList()
    {
        Rig rig;
        rig.clock.set(at(Day, 9, 59, 59));
        rig.lookup.alarms[Day] = {appt(1, "10:00", "Spostato"), appt(2, "10:05", "Fatto")};
        rig.start();
        rig.runUntil(at(Day, 10, 0, 30));
        QCOMPARE(rig.alarmTitles(), QStringList{"Spostato!"});
        rig.lookup.alarms[Day] = {appt(1, "10:20", "Spostato")};   // moved; the other marked done
        rig.service.rebuildAlarmList();
        rig.runUntil(at(Day, 10, 21, 0));
        QCOMPARE(rig.alarmTitles(), (QStringList{"Spostato!", "Spostato!"}));
    }

    // A change that nobody announced reaches the list at the next minute.
    void unannouncedChangeRingsAtItsMinute()
    {
        Rig rig;
        rig.clock.set(at(Day, 9, 58, 30));
        rig.start();
        rig.tickAt(at(Day, 9, 58, 31));
        rig.lookup.alarms[Day] = {appt(7, "10:00", "Aggiunto")};
        rig.runUntil(at(Day, 10, 0, 30));
        QCOMPARE(rig.alarmTitles(), QStringList{"Aggiunto!"});
    }

    void clockSetBackDoesNotRingTwice()
    {
        Rig rig;
        rig.clock.set(at(Day, 14, 29, 59));
        rig.lookup.alarms[Day] = {appt(1, "14:30", "Una volta")};
        rig.start();
        rig.runUntil(at(Day, 14, 31, 0));
        rig.tickAt(at(Day, 14, 0, 0));        // set back by hand
        rig.runUntil(at(Day, 14, 31, 0));
        QCOMPARE(rig.alarmTitles(), QStringList{"Una volta!"});
    }

    // Set forward by hand, or frozen across midnight: today's skipped alarms
    // ring once, yesterday's never.
    void clockSetForwardRingsTodaysSkippedAlarmsOnce()
    {
        Rig rig;
        rig.clock.set(at(Day, 9, 0, 0));
        rig.lookup.alarms[Day] = {appt(1, "12:00", "Saltato"), appt(2, "15:00", "Adesso"),
                                  appt(3, "23:58", "Ieri sera")};
        rig.lookup.alarms[Day.addDays(1)] = {appt(4, "00:02", "Stanotte")};
        rig.start();
        rig.tickAt(at(Day, 15, 0, 20));
        rig.runUntil(at(Day, 15, 2, 0));
        QCOMPARE(rig.alarmTitles(), (QStringList{"Saltato!", "Adesso!"}));
        rig.tickAt(at(Day, 23, 55, 0));
        rig.tickAt(at(Day.addDays(1), 0, 5, 0));
        QCOMPARE(rig.alarmTitles(), (QStringList{"Saltato!", "Adesso!", "Stanotte!"}));
        QCOMPARE(rig.host.popups.last().title, QString("Sbrigati! Alle 00:02 era ora di..."));
    }

    void alarmClockOffRingsNothing()
    {
        Rig rig;
        rig.clock.set(at(Day, 9, 59, 59));
        rig.lookup.alarms[Day] = {appt(1, "10:00", "Spento")};
        rig.start();
        rig.service.applyTimeCheck(false);
        rig.runUntil(at(Day, 10, 1, 0));
        QVERIFY(rig.alarmTitles().isEmpty());
        // Switched on again later in the same minute: the window opens now,
        // the minute already begun does not ring.
        rig.service.applyTimeCheck(true);
        rig.runUntil(at(Day, 10, 2, 0));
        QVERIFY(rig.alarmTitles().isEmpty());
    }

    void midnightIsNoticedOnceAndTheNewDayRings()
    {
        Rig rig;
        const QDate next = Day.addDays(1);
        rig.clock.set(at(Day, 23, 59, 58, 700));
        rig.lookup.alarms[Day] = {appt(1, "00:00", "Ieri a mezzanotte")};
        rig.lookup.alarms[next] = {appt(2, "00:00", "Oggi a mezzanotte")};
        rig.start();
        rig.runUntil(at(next, 0, 1, 0));
        QCOMPARE(rig.host.count("newday 2026-03-07"), 1);
        QCOMPARE(rig.host.count("agenda today"), 1);
        QCOMPARE(rig.service.lastClockDay(), next);
        QCOMPARE(rig.alarmTitles(), QStringList{"Oggi a mezzanotte!"});
        QCOMPARE(rig.service.scheduler().listDay(), next);
    }

    void sleepAcrossDaysAndClockSetByHand()
    {
        Rig rig;
        rig.clock.set(at(Day, 22, 0, 0));
        rig.lookup.alarms[Day] = {appt(1, "22:00", "Sera")};
        rig.lookup.alarms[Day.addDays(2)] = {appt(2, "09:00", "Mattina")};
        rig.start();
        rig.runUntil(at(Day, 22, 0, 5));
        rig.tickAt(at(Day.addDays(2), 9, 0, 10));   // woke up two days later
        rig.runUntil(at(Day.addDays(2), 9, 5, 0));
        QCOMPARE(rig.host.log.filter("newday").size(), 1);
        QCOMPARE(rig.alarmTitles(), (QStringList{"Sera!", "Mattina!"}));
        // Set back to the first day by hand: noticed once, nothing rings again.
        rig.tickAt(at(Day, 21, 59, 0));
        rig.runUntil(at(Day, 22, 1, 0));
        QCOMPARE(rig.host.log.filter("newday").size(), 2);
        QCOMPARE(rig.alarmTitles(), (QStringList{"Sera!", "Mattina!"}));
    }

    // A busy archive while the list is rebuilt: the list read before keeps
    // ringing, and the next tick reads the new one.
    void unreadableArchiveLosesNoAlarm()
    {
        Rig rig;
        rig.clock.set(at(Day, 9, 58, 0));
        rig.lookup.alarms[Day] = {appt(1, "10:00", "Prima")};
        rig.start();
        rig.lookup.alarms[Day] = {appt(1, "10:00", "Prima"), appt(2, "10:01", "Nuovo")};
        rig.lookup.failures = 1;
        QVERIFY(!rig.service.rebuildAlarmList());
        rig.runUntil(at(Day, 10, 2, 0));
        QCOMPARE(rig.alarmTitles(), (QStringList{"Prima!", "Nuovo!"}));

        // Midnight with the archive busy for a few seconds.
        const QDate next = Day.addDays(1);
        rig.lookup.alarms[next] = {appt(3, "00:00", "Mezzanotte")};
        rig.clock.set(at(Day, 23, 59, 59, 100));
        rig.service.alarmTick();
        rig.lookup.failures = 1;
        rig.runUntil(at(next, 0, 0, 30));
        QCOMPARE(rig.alarmTitles().last(), QString("Mezzanotte!"));
    }

    void blinkingAndAcknowledging()
    {
        Rig rig;
        rig.clock.set(at(Day, 9, 59, 59, 500));
        rig.lookup.alarms[Day] = {appt(1, "10:00", "Blink")};
        rig.start();
        rig.tickAt(at(Day, 10, 0, 0, 500));
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            rig.tickAt(rig.clock.now().addSecs(1));
            seen << rig.host.panelText;
        }
        QCOMPARE(seen, (QStringList{" Blink!", " Sbrigati! È ora di... ", " Blink!"}));
        rig.service.acknowledgePopup();
        QVERIFY(!rig.host.animating);
        QVERIFY(!rig.service.alarmFlashing());
        QCOMPARE(rig.host.panelText, QString());
        rig.tickAt(rig.clock.now().addSecs(1));
        QCOMPARE(rig.host.panelText, QString());
        QCOMPARE(rig.host.count("panel clear"), 1);
        rig.service.acknowledgePanel();              // nothing left to acknowledge
        QCOMPARE(rig.host.count("panel clear"), 1);
    }

    void clockText()
    {
        Rig rig;
        rig.start();
        rig.tickAt(at(Day, 14, 5, 9));
        QCOMPARE(rig.host.clockText, QString("venerdì 6 marzo 2026 - 14:05:09"));
        rig.host.active = false;
        rig.tickAt(at(Day, 14, 5, 10));
        QCOMPARE(rig.host.clockText, QString("Velmora Organizer"));
    }
};

QTEST_GUILESS_MAIN(TestAlarmClock)
#include "tst_alarmclock.moc"
