// The reminders against a real archive: what the day filter leaves out
// never rings, and marking done takes effect once the list is rebuilt.
#include "../agenda/AgendaFixture.h"
#include "FakeReminderHost.h"
#include "TestSupport.h"
#include "agenda/DoneTracking.h"
#include "platform/Clock.h"
#include "reminders/AppointmentLookup.h"
#include "platform/Regional.h"
#include "reminders/ReminderService.h"
#include "store/Database.h"
#include "store/Query.h"

#include <QScopeGuard>
#include <QtTest>

using namespace vk;
using vk::test::addAppointment;

namespace {
// The alarm clock of the organizer over an archive, switched on at start.
struct AlarmClock {
    // Members are initialized in declaration order, so clock, lookup and host are built before
    // service, which is constructed from them.
    ManualClock clock;
    AppointmentLookup lookup;
    test::FakeHost host;
    ReminderService service{clock, Regional::system(), lookup, host};

    // startUp followed by applyTimeCheck(true) switches timed alarms on from the given start time.
    AlarmClock(Database &db, const QDateTime &start) : clock(start), lookup(db)
    {
        service.startUp();
        service.applyTimeCheck(true);
    }
    // The clock moves first, then only alarmTick runs. clockTick and its day-change work are not
    // driven through this helper.
    void tick(int seconds)
    {
        clock.advanceSecs(seconds);
        service.alarmTick();
    }
};
} // namespace

class TestAlarmArchive : public QObject {
    Q_OBJECT

    test::ProgramDir m_dir;

    // Each call opens a new file (a1.abs, a2.abs and so on) under the program directory, so every
    // test gets its own empty appointment table.
    void openArchive(Database &db)
    {
        db.setFilePath(m_dir.file(QString("a%1.abs").arg(++m_count)));
        QVERIFY(db.createFile());
        db.open();
        test::createAppointmentTable(db);
    }
    int m_count = 0;

private slots:
    void onlyOpenAppointmentsRing()
    {
        Database db(QStringLiteral("ALARMS"));
        openArchive(db);
        const QDate today(2026, 3, 11);   // a Wednesday
        // Of these six rows, the test expects only "Oggi" and "Settimanale" to ring. "Fatto oggi"
        // is done today and "Sospeso" is suspended. "Da segnare" is a monthly row for day 11 at
        // 10:01 that gets marked done below. "Ieri" is dated yesterday.
        addAppointment(db, {{"flag", "O"}, {"id", "Oggi"}, {"datefull", "2026-03-11"}, {"orario", "10:00"}});
        addAppointment(db, {{"flag", "O"}, {"id", "Fatto oggi"}, {"datefull", "2026-03-11"},
                            {"orario", "10:00"}, {"fatto", "2026-03-11"}, {"flagfatto", "Y"}});
        addAppointment(db, {{"flag", "W"}, {"id", "Sospeso"}, {"datefull", "2026-01-07"},
                            {"dayofweek", "mercoledì"}, {"orario", "10:00"}, {"sospeso", "Y"}});
        addAppointment(db, {{"flag", "W"}, {"id", "Settimanale"}, {"datefull", "2026-01-07"},
                            {"dayofweek", "mercoledì"}, {"orario", "10:00"}});
        addAppointment(db, {{"flag", "M"}, {"id", "Da segnare"}, {"datefull", "2026-01-11"},
                            {"dayofmonth", "11"}, {"orario", "10:01"}});
        addAppointment(db, {{"flag", "O"}, {"id", "Ieri"}, {"datefull", "2026-03-10"}, {"orario", "10:00"}});

        // The start is one second before 10:00, so the first tick lands exactly on the 10:00
        // minute.
        AlarmClock alarms(db, QDateTime(today, QTime(9, 59, 59)));
        ReminderService &service = alarms.service;
        const test::FakeHost &host = alarms.host;
        AppointmentLookup &lookup = alarms.lookup;
        alarms.tick(1);
        // Marked done in the agenda before its minute: the rebuilt list drops it.
        Query find(db);
        find.setSql("SELECT codimp FROM VLarc66 WHERE id = 'Da segnare'");
        find.open();
        QVERIFY(!find.isEmpty());
        // The done mark must be set before the clock reaches 10:01, the monthly row's minute.
        QVERIFY(DoneTracking::toggle(db, find.integer("codimp"), today));
        // The list is rebuilt so that the archive, which now carries the done mark, is read again
        // before that minute.
        service.rebuildAlarmList();
        // Ninety one-second ticks carry the clock from 10:00:00 to 10:01:30, past the monthly
        // row's minute.
        for (int i = 0; i < 90; ++i)
            alarms.tick(1);
        QStringList rung;
        // Each popup's text is trimmed, and the expected entries are the ids followed by "!".
        for (const PopupSpec &p : host.popups)
            rung << p.text.trimmed();
        QCOMPARE(rung, (QStringList{"Oggi!", "Settimanale!"}));

        // The day check sees the same open appointments, and its quick
        // question agrees on days with and without them.
        QCOMPARE(lookup.openToday(today).size(), 2);
        // The offsets cover yesterday, today, tomorrow and the next Wednesday. The quick check
        // must agree with whether the full list is empty on each of those days.
        for (int days : {-1, 0, 1, 7}) {
            const QDate day = today.addDays(days);
            QCOMPARE(lookup.anyOpenToday(day), !lookup.openToday(day).isEmpty());
        }
        QVERIFY(!lookup.anyOpenToday(today.addDays(1)));
    }

    // The archive locked by another program across an alarm's minute: the
    // list cannot be read, the alarm clock waits, and the alarm rings once,
    // late, at the first tick after the lock ends.
    void lockedArchiveRingsLateOnce()
    {
        // A 20 ms busy timeout makes each locked read fail quickly. The scope guard puts the old
        // value back when the test returns, whether it passes or fails.
        const int wait = Database::busyTimeoutMs();
        Database::setBusyTimeoutMs(20);
        const auto restore = qScopeGuard([wait] { Database::setBusyTimeoutMs(wait); });
        Database db(QStringLiteral("ALARMS"));
        openArchive(db);
        const QDate today(2026, 3, 11);
        // The only appointment is due at 10:01 and the clock starts at 9:59:00.
        addAppointment(db, {{"flag", "O"}, {"id", "Durante"}, {"datefull", "2026-03-11"}, {"orario", "10:01"}});
        AlarmClock alarms(db, QDateTime(today, QTime(9, 59, 0)));
        const QList<PopupSpec> &popups = alarms.host.popups;

        // A second connection to the same file holds an exclusive transaction, so the service's
        // reads fail while it is open.
        Database other(QStringLiteral("LOCKER"));
        other.setFilePath(db.filePath());
        other.open();
        test::execRaw(other, "BEGIN EXCLUSIVE");
        for (int s = 0; s < 210; s += 10)   // 9:59:10 to 10:02:30
            alarms.tick(10);
        QVERIFY(popups.isEmpty());
        // Rolling back ends the exclusive transaction and releases the file.
        test::execRaw(other, "ROLLBACK");
        // Five one-second ticks move the clock from 10:02:30 to 10:02:35.
        for (int s = 0; s < 5; ++s)
            alarms.tick(1);
        // One popup only, although the minute passed during the lock. Both the popup title and the
        // service's first alarm line show the 10:01 due time.
        QCOMPARE(popups.size(), 1);
        QVERIFY(popups.first().text.contains("Durante"));
        QVERIFY(popups.first().title.contains("10:01"));
        QVERIFY(alarms.service.alarmLine1().contains("Alle 10:01"));
    }

    void advanceLookAheadFromTheArchive()
    {
        Database db(QStringLiteral("AHEAD"));
        openArchive(db);
        // Friday, 6 March 2026. The notice window then covers 8 days, from 7 March to 14 March.
        const QDate today(2026, 3, 6);
        // "Normale" has no anticipa flag and "Già fatto" is done, so neither one appears in the
        // expected notices.
        addAppointment(db, {{"flag", "O"}, {"id", "Importante"}, {"datefull", "2026-03-09"},
                            {"anticipa", "Y"}, {"orario", "08:30"}});
        addAppointment(db, {{"flag", "O"}, {"id", "Normale"}, {"datefull", "2026-03-09"}});
        // This weekly Saturday row falls on both 7 March (tomorrow) and 14 March (8 days ahead).
        addAppointment(db, {{"flag", "W"}, {"id", "Ogni sabato"}, {"datefull", "2026-01-03"},
                            {"dayofweek", "sabato"}, {"anticipa", "Y"}});
        addAppointment(db, {{"flag", "O"}, {"id", "Già fatto"}, {"datefull", "2026-03-08"},
                            {"anticipa", "Y"}, {"fatto", "2026-03-08"}, {"flagfatto", "Y"}});

        ManualClock clock(QDateTime(today, QTime(8, 0)));
        AppointmentLookup lookup(db);
        test::FakeHost host;
        host.settings.advanceOn = true;
        host.settings.advanceDays = 8;
        ReminderService service(clock, Regional::system(), lookup, host);
        service.startUp();
        service.runAdvanceCheck();
        QStringList titles;
        for (const PopupSpec &p : host.popups)
            titles << p.title.section(',', 0, 0) + ":" + p.text.trimmed();
        // The expected order runs from the farthest day to the nearest: 8 days, then 3 days
        // (Monday 9 March), then tomorrow.
        QCOMPARE(titles, (QStringList{"Ti anticipo che tra 8 giorni:senza orario: Ogni sabato",
                                      "Ti anticipo che tra 3 giorni:08:30 : Importante",
                                      "Ti anticipo che domani:senza orario: Ogni sabato"}));

        // The days in one look are each day's own look, in its order.
        addAppointment(db, {{"flag", "O"}, {"id", "Zeta"}, {"datefull", "2026-03-09"}, {"anticipa", "Y"},
                            {"orario", "07:00"}});
        addAppointment(db, {{"flag", "O"}, {"id", "Alfa"}, {"datefull", "2026-03-09"}, {"anticipa", "Y"},
                            {"orario", "08:30"}});
        // The range runs from tomorrow to 8 days ahead, so one list per day is expected, 8 lists
        // in all.
        const QList<ReminderRows> days = lookup.lookAheadDays(today.addDays(1), today.addDays(8));
        QCOMPARE(days.size(), 8);
        // The key is built from codimp, id, orario, flag and flagfatto, so the comparison checks
        // both the content of each day and its order.
        auto keys = [](const ReminderRows &rows) {
            QStringList k;
            for (const ReminderRow &r : rows)
                k << QString::number(r.codimp) + r.id + r.orario + r.flag + r.flagfatto;
            return k;
        };
        for (int i = 0; i < 8; ++i)
            QCOMPARE(keys(days.at(i)), keys(lookup.lookAhead(today.addDays(i + 1))));
        // Index 2 is 9 March, which now holds Importante, Zeta and Alfa.
        QCOMPARE(days.at(2).size(), 3);
    }

    void flaggedAheadPrecheck()
    {
        Database db(QStringLiteral("FLAGGED"));
        openArchive(db);
        AppointmentLookup lookup(db);
        // An empty table reports nothing flagged.
        QVERIFY(!lookup.anyFlaggedAhead());
        addAppointment(db, {{"flag", "O"}, {"id", "Sospeso"}, {"datefull", "2026-03-09"},
                            {"anticipa", "Y"}, {"sospeso", "Y"}});
        addAppointment(db, {{"flag", "O"}, {"id", "Normale"}, {"datefull", "2026-03-09"}});
        // A flagged row that is suspended, together with an unflagged row, still reports nothing
        // flagged.
        QVERIFY(!lookup.anyFlaggedAhead());
        // A yearly row with the anticipa flag makes the check true, even though its datefull is in
        // 2020.
        addAppointment(db, {{"flag", "Y"}, {"id", "Annuale"}, {"datefull", "2020-03-09"},
                            {"data", "03/09"}, {"anticipa", "Y"}});
        QVERIFY(lookup.anyFlaggedAhead());
    }
};

// QTEST_GUILESS_MAIN builds a main function that runs the private slots without a GUI application.
// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAlarmArchive)
#include "tst_alarmarchive.moc"
