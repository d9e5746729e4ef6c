// The calendar import: events become the matching kind or one-shot
// appointments, a second import updates, bad files change nothing, and an
// export read back gives the same appointments.

#include "CalendarFixture.h"
#include "agenda/AgendaIndexes.h"
#include "agenda/DoneTracking.h"
#include "interchange/CalendarExport.h"
#include "interchange/CalendarImport.h"
#include "interchange/ImportStatements.h"
#include "store/DbError.h"

#include <QElapsedTimer>
#include <QtTest>

#include <sqlite3.h>
#include <sys/stat.h>

using namespace vk;
using namespace vk::test;

namespace {

// The fixed clock's day. Imports take it as today, so the year of expansion runs from 15 June 2026
// to 14 June 2027.
const QDate Today(2026, 6, 15);
const QString Y = QStringLiteral("Y");

// Wraps VEVENT text in a VCALENDAR header and end. CRLF is first reduced to LF, then every LF
// becomes CRLF, so bodies written with "\n", "\r\n" or a mix all end in a single CRLF per line:
// "A\r\nB\n" → "A\nB\n" → "A\r\nB\r\n".
QByteArray calendar(const QByteArray &events)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Prova//IT\r\n" + events + "END:VCALENDAR\r\n";
    return text.replace("\r\n", "\n").replace("\n", "\r\n");
}

// Builds one VEVENT with the given UID, a fixed DTSTAMP and a SUMMARY. A newline follows the body
// only when it lacks one, so a body ending in "\n" leaves no empty line.
QByteArray vevent(const QByteArray &uid, const QByteArray &body, const QByteArray &summary = "Prova")
{
    return "BEGIN:VEVENT\nUID:" + uid + "\nDTSTAMP:20260601T000000Z\nSUMMARY:" + summary + "\n" + body
           + (body.endsWith('\n') ? "" : "\n") + "END:VEVENT\n";
}

// Imports with Today as today. dryRun asks for the report without any change to the archive.
CalendarImportReport importInto(CalendarArchive &a, const QByteArray &data, bool dryRun = false)
{
    CalendarImportOptions o;
    o.today = Today;
    o.dryRun = dryRun;
    return CalendarImport(a.db(), calendarClock(), o).importData(data);
}

// Reads every appointment row as a map from field name to value, ordered by date and then key, so
// two archives built alike list their rows alike.
QList<QVariantMap> rows(CalendarArchive &a)
{
    Query q(a.db());
    q.setSql("SELECT * FROM VLarc66 ORDER BY datefull, codimp");
    q.open();
    QList<QVariantMap> out;
    for (int r = 0; r < q.rowCount(); ++r) {
        QVariantMap m;
        for (const QString &f : q.fieldNames())
            m.insert(f, q.valueAt(r, f));
        out << m;
    }
    return out;
}

// Flattens each row to "field=value|..." in QVariantMap's sorted key order. The result is a text
// snapshot for before-and-after comparisons that includes codimp, so a shifted key shows up as a
// difference.
QStringList dumpAll(CalendarArchive &a)
{
    QStringList out;
    for (const QVariantMap &m : rows(a)) {
        QStringList cells;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            cells << it.key() + '=' + it.value().toString();
        out << cells.join('|');
    }
    return out;
}

} // namespace

class TestCalendarImport : public QObject {
    Q_OBJECT

private slots:
    void exportReadBackGivesTheSameAppointments()
    {
        CalendarArchive a;
        a.addEveryShape();
        CalendarExportOptions eo;
        eo.today = Today;
        // The nine shapes exported from a become the input of an import into a fresh archive b.
        const QByteArray ics = CalendarExport(a.db(), calendarClock(), eo).build().ics;

        CalendarArchive b;
        const CalendarImportReport r = importInto(b, ics);
        QVERIFY2(!r.refused, qPrintable(r.refusal));
        // One appointment per VEVENT, with nothing expanded, updated or skipped and no remark:
        // each shape goes back to a native kind.
        QCOMPARE(r.imported, 9);
        QCOMPARE(r.expanded + r.updated + r.skipped, 0);
        QVERIFY2(r.remarks().isEmpty(), qPrintable(r.remarks().join('\n')));
        const QDate last = Today.addYears(CalendarImport::CheckedYears);
        // Both archives' agendas must agree day by day over CheckedYears from Today.
        QCOMPARE(b.agenda(Today, last), a.agenda(Today, last));
        // Kind, times, notes, notice and attachment as they were.
        const QStringList carried{"flag", "id", "note", "orario", "orario2", "anticipa", "allegato", "flagscad"};
        // Rows keyed by description. The nine descriptions are distinct, so each map holds one row
        // per appointment.
        QMap<QString, QVariantMap> before, after;
        for (const QVariantMap &m : rows(a))
            before.insert(m.value("id").toString(), m);
        for (const QVariantMap &m : rows(b))
            after.insert(m.value("id").toString(), m);
        // Every column in carried is compared as text, including the "  :  " that an appointment
        // without time holds in orario.
        QCOMPARE(after.keys(), before.keys());
        for (const QString &id : before.keys())
            for (const QString &c : carried)
                QVERIFY2(after[id].value(c).toString() == before[id].value(c).toString(),
                         qPrintable(id + ": " + c + " " + after[id].value(c).toString()));
        // Markers return as well: T for the daily one, PA for the alternate months.
        QCOMPARE(after["Tormento"].value("dayofweek").toString(), QStringLiteral("T"));
        QCOMPARE(after["Bimestrale 30"].value("dayofweek").toString(), QStringLiteral("PA"));
    }

    void secondImportUpdatesAndDryRunChangesNothing()
    {
        CalendarArchive a;
        // A weekly event from a floating 09:00 on Wednesday 17 June 2026 and an all-day one-shot
        // on 1 July. Both are new, so 2 are imported.
        const QByteArray weekly = vevent("w1@x", "DTSTART:20260617T090000\nRRULE:FREQ=WEEKLY");
        const QByteArray single = vevent("s1@x", "DTSTART;VALUE=DATE:20260701", "Gita");
        QCOMPARE(importInto(a, calendar(weekly + single)).imported, 2);
        // Done today: an update that keeps the day keeps it done.
        const qint64 gita = a.count("SELECT codimp FROM VLarc66 WHERE id = 'Gita'");
        // Marks Gita done on its day, 1 July. count returns the first column of the first row,
        // which here is Gita's key.
        QVERIFY(DoneTracking::toggle(a.db(), gita, QDate(2026, 7, 1)));

        // The same UIDs again, with the one-shot renamed: both events update their appointments
        // and nothing is added.
        const CalendarImportReport r = importInto(a, calendar(weekly + vevent("s1@x", "DTSTART;VALUE=DATE:20260701", "Gita al lago")));
        QCOMPARE(r.updated, 2);
        QCOMPARE(r.imported, 0);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66"), 2);
        // The renamed one kept its day, so it is still done.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66 WHERE id = 'Gita al lago' AND flagfatto = 'Y'"), 1);

        const QStringList before = dumpAll(a);
        // A dry run with one new UID and one known UID. The report counts 1 imported and 1 updated
        // as if applied, while the dump stays the same.
        const CalendarImportReport dry =
            importInto(a, calendar(vevent("n1@x", "DTSTART;VALUE=DATE:20260801", "Nuovo") + single), true);
        QVERIFY(dry.dryRun);
        QCOMPARE(dry.imported, 1);
        QCOMPARE(dry.updated, 1);
        QCOMPARE(dumpAll(a), before);
        QVERIFY(dry.text().startsWith("Prova: l'archivio non è stato modificato."));
    }

    void stoppedImportChangesNothing()
    {
        CalendarArchive a;
        a.oneShot("Già qui", {2026, 7, 1});
        const QStringList before = dumpAll(a);
        CalendarImportOptions o;
        o.today = Today;
        // The progress callback gets the number of events done (the second argument goes unused
        // here) and returns whether to go on. It returns false once one event is done, so the
        // import stops after its first event and the archive is left as it was.
        const CalendarImportReport r = CalendarImport(a.db(), calendarClock(), o).importData(
            calendar(vevent("a@x", "DTSTART;VALUE=DATE:20260701") + vevent("b@x", "DTSTART;VALUE=DATE:20260702")),
            [](int done, int) { return done < 1; });
        QVERIFY(r.cancelled);
        QCOMPARE(dumpAll(a), before);
        QCOMPARE(r.text(), QStringLiteral("Importazione annullata: l'archivio non è stato modificato."));
    }

    // Stopped after several hundred events, when many rows went into the
    // archive in batches: nothing stays, not even a key used up.
    void importStoppedLateChangesNothing()
    {
        CalendarArchive a;
        a.oneShot("Già qui", {2026, 7, 1});
        // Snapshot of the rows, the number of UID rows and VLarc66's AUTOINCREMENT counter in
        // sqlite_sequence. The counter would show even a key taken and given back.
        const auto state = [&a] {
            return QStringList{dumpAll(a).join('\n'), QString::number(a.count("SELECT COUNT(*) FROM VLuid27")),
                               QString::number(a.count("SELECT seq FROM sqlite_sequence WHERE name = 'VLarc66'"))};
        };
        const QStringList before = state();
        QByteArray events;
        // 300 events: even indexes are weekly from Monday 6 July 2026 at 10:00, odd ones all-day
        // on 2 July.
        for (int i = 0; i < 300; ++i)
            events += vevent("s" + QByteArray::number(i) + "@x", i % 2 ? "DTSTART;VALUE=DATE:20260702" : "DTSTART:20260706T100000\nRRULE:FREQ=WEEKLY");
        CalendarImportOptions o;
        o.today = Today;
        // Stops at 290 of 300, late enough that rows had already gone into the archive.
        const CalendarImportReport r = CalendarImport(a.db(), calendarClock(), o).importData(
            calendar(events), [](int done, int) { return done < 290; });
        QVERIFY(r.cancelled);
        QCOMPARE(state(), before);
    }

    // The engine gives up the whole transaction on a row hundreds of events
    // in: the import fails, nothing stays, and the archive takes the next.
    void importFailingLateChangesNothing()
    {
        CalendarArchive a;
        a.oneShot("Già qui", {2026, 7, 1});
        // RAISE(ROLLBACK) in the trigger makes SQLite abort the statement and roll back the whole
        // transaction when the UID of the 251st event, f250@x, is inserted.
        QCOMPARE(sqlite3_exec(a.db().engine(),
                              "CREATE TRIGGER boom BEFORE INSERT ON VLuid27 WHEN NEW.uid = 'f250@x' "
                              "BEGIN SELECT RAISE(ROLLBACK, 'no'); END",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        const QStringList before = dumpAll(a);
        QByteArray events;
        for (int i = 0; i < 300; ++i)
            events += vevent("f" + QByteArray::number(i) + "@x", "DTSTART;VALUE=DATE:20260702");
        // The failure reaches the caller as a DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, importInto(a, calendar(events)));
        QCOMPARE(dumpAll(a), before);
        // None of the 250 earlier events left a UID row.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLuid27"), 0);
        // The trigger matches only f250@x, so the next import into the same archive works
        // normally.
        QCOMPARE(importInto(a, calendar(vevent("g@x", "DTSTART;VALUE=DATE:20260703"))).imported, 1);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLuid27"), 1);
    }

    // A large import into an archive of few rows sets some of its indexes
    // aside and builds them again after its rows: stopped or failing late
    // it leaves the archive as it was, indexes included; whole, the
    // indexes are back as they were and hold every row.
    void largeImportBuildsItsIndexesAgain()
    {
        CalendarArchive a;
        // Creates the agenda indexes, so the large import has some to set aside and build again.
        AgendaIndexes::ensure(a.db());
        a.oneShot("Già qui", {2026, 7, 1});
        // The definition text of every table, index and trigger, ordered by name. Comparing it
        // shows any index dropped or changed.
        const auto schema = [&a] {
            Query q(a.db());
            q.setSql("SELECT type || ' ' || name || ' ' || coalesce(sql, '') FROM sqlite_master ORDER BY name");
            q.open();
            QStringList out;
            for (int r = 0; r < q.rowCount(); ++r)
                out << q.valueAt(r, 0).toString();
            return out;
        };
        const QStringList schemaBefore = schema();
        const QStringList rowsBefore = dumpAll(a);
        // Exactly as many events as the bulk threshold, so this import counts as large.
        const int n = int(ImportStatements::BulkFrom);
        // Cycled by index: 0 all-day one-shot, 1 weekly, 2 timed one-shot. oneShots counts the
        // indexes not ≡ 1 mod 3; for n = 9 that would be 0, 2, 3, 5, 6 and 8, so 6.
        const QList<QByteArray> bodies{"DTSTART;VALUE=DATE:20260702", "DTSTART:20260706T100000\nRRULE:FREQ=WEEKLY",
                                       "DTSTART:20260801T090000\nDTEND:20260801T100000"};
        QByteArray events;
        int oneShots = 0;
        for (int i = 0; i < n; ++i) {
            events += vevent("b" + QByteArray::number(i) + "@x", bodies.at(i % 3), "B" + QByteArray::number(i));
            oneShots += i % 3 != 1;
        }
        const QByteArray file = calendar(events);

        // Halfway, the indexes are aside.
        CalendarImportOptions o;
        // The callback snapshots the schema at the midpoint, while the import runs, and stops 10
        // events short of the end.
        o.today = Today;
        QStringList halfway;
        const CalendarImportReport stopped = CalendarImport(a.db(), calendarClock(), o).importData(
            file, [&](int done, int) {
                if (done == n / 2)
                    halfway = schema();
                return done < n - 10;
            });
        QVERIFY(stopped.cancelled);
        // Each index named by builtAfterLargeImports existed once before and was gone halfway. The
        // spaces around the name match it whole within "type name sql".
        for (const QString &name : AgendaIndexes::builtAfterLargeImports()) {
            QVERIFY(schemaBefore.filter(" " + name + " ").size() == 1);
            QVERIFY(halfway.filter(" " + name + " ").isEmpty());
        }
        // After the stop, the schema and rows are as before: the indexes set aside are back.
        QCOMPARE(schema(), schemaBefore);
        QCOMPARE(dumpAll(a), rowsBefore);

        // A trigger that aborts the transaction at event n-5, late in the same large import.
        QCOMPARE(sqlite3_exec(a.db().engine(),
                              ("CREATE TRIGGER boom BEFORE INSERT ON VLuid27 WHEN NEW.uid = 'b" + QByteArray::number(n - 5)
                               + "@x' BEGIN SELECT RAISE(ROLLBACK, 'no'); END")
                                  .constData(),
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        QVERIFY_THROWS_EXCEPTION(DbError, importInto(a, file));
        // The trigger is dropped so the next import is not failed again. It is also gone from the
        // schema compared next.
        QCOMPARE(sqlite3_exec(a.db().engine(), "DROP TRIGGER boom", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(schema(), schemaBefore);
        QCOMPARE(dumpAll(a), rowsBefore);

        QCOMPARE(importInto(a, file).imported, n);
        QCOMPARE(schema(), schemaBefore);
        // The n imported rows plus Già qui.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66"), n + 1);
        Query check(a.db());
        // SQLite's integrity check returns the single row "ok" when tables and indexes agree.
        check.setSql("PRAGMA integrity_check");
        check.open();
        QCOMPARE(check.valueAt(0, 0).toString(), QString("ok"));
        // INDEXED BY makes SQLite use exactly that index or fail the query. The one-shots found
        // through it must equal the number imported, showing the rebuilt index holds every row.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66 INDEXED BY VLarc66_description WHERE flag = 'O' AND id LIKE 'B%'"),
                 oneShots);
    }

    // Rows of several kinds, an expansion among them and UIDs met again
    // hundreds of events later: each row gets the key the engine would give
    // it one at a time, each UID the appointment of its own event, in order.
    void rowsWrittenTogetherKeepTheirKeysAndUids()
    {
        CalendarArchive a;
        a.oneShot("Resta", {2026, 7, 1});
        // Tolto is inserted and then deleted. Its key stays used in sqlite_sequence, but no row
        // holds it.
        const qint64 gone = a.oneShot("Tolto", {2026, 7, 2});
        Query drop(a.db());
        drop.setSql("DELETE FROM VLarc66 WHERE codimp = :codimp");
        drop.setInt("codimp", gone);
        drop.exec();

        // Cycled by index: all-day one-shot, weekly, yearly from 1 March.
        const QList<QByteArray> bodies{"DTSTART;VALUE=DATE:20260702", "DTSTART:20260706T100000\nRRULE:FREQ=WEEKLY",
                                       "DTSTART;VALUE=DATE:20260301\nRRULE:FREQ=YEARLY"};
        QByteArray events;
        for (int i = 0; i < 400; ++i) {
            events += vevent("e" + QByteArray::number(i) + "@x", bodies.at(i % 3), "E" + QByteArray::number(i));
            // After event 200 comes a weekly rule on two weekdays, which the import expands into
            // one-shots in the middle of the other rows.
            if (i == 200)
                events += vevent("x@x", "DTSTART:20260615T080000\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE", "Espanso");
        }
        // Met again: one written long before, one still among the last rows.
        events += vevent("e3@x", bodies.at(0), "Di nuovo 3") + vevent("e398@x", bodies.at(2), "Di nuovo 398");
        // e3 was met long before its repeat, e398 only just. Both are renamed, so both update.
        const CalendarImportReport r = importInto(a, calendar(events));
        QCOMPARE(r.imported, 400);
        QCOMPARE(r.updated, 2);
        QCOMPARE(r.expanded, 1);
        // Mondays and Wednesdays over the year from 15 June 2026 make 105, so more than 100.
        QVERIFY(r.expandedAppointments > 100);

        // The keys go on past the one taken away, as AUTOINCREMENT's do.
        QCOMPARE(a.count(QStringLiteral("SELECT MIN(codimp) FROM VLarc66 WHERE id <> 'Resta'")), gone + 1);
        // Resta, the 400 imported and the expanded occurrences; the two updates add no row.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66"), 1 + 400 + r.expandedAppointments);
        // sqlite_sequence ends at the largest key, so no key was taken beyond the rows written.
        QCOMPARE(a.count("SELECT seq FROM sqlite_sequence WHERE name = 'VLarc66'"),
                 a.count("SELECT MAX(codimp) FROM VLarc66"));
        // Each UID on its event's appointment; the events met again updated it.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLuid27 u JOIN VLarc66 r ON r.codimp = u.codice WHERE u.tipo = 'E' "
                         "AND r.id = 'E' || substr(u.uid, 2, instr(u.uid, '@') - 2)"),
                 398);
        // substr(uid, 2, instr(uid, '@') - 2) takes the number between the first letter and '@':
        // e123@x gives 123, matched to the description E123. 398 of the 400 keep their first
        // description; the renamed two match as 'Di nuovo 3' and 'Di nuovo 398'.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLuid27 u JOIN VLarc66 r ON r.codimp = u.codice WHERE u.tipo = 'E' "
                         "AND r.id = 'Di nuovo ' || substr(u.uid, 2, instr(u.uid, '@') - 2)"),
                 2);
        // Each expanded occurrence has its own UID row of kind G, all sharing x@x, each naming its
        // own day in giorno.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLuid27 u JOIN VLarc66 r ON r.codimp = u.codice WHERE u.tipo = 'G' "
                         "AND u.uid = 'x@x' AND r.id = 'Espanso' AND u.giorno = r.datefull"),
                 r.expandedAppointments);
        // One UID row per event and per expanded occurrence, with updates adding none.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLuid27"), 400 + r.expandedAppointments);
        // In the order of the file: a later UID row, a later appointment.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLuid27 p JOIN VLuid27 q ON p.coduid < q.coduid AND p.codice > q.codice"), 0);
    }

    void eventsBecomeTheMatchingKind_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QVariantMap>("columns");

        // 17 June 2026 is a Wednesday, hence "mercoledì". The times come from the floating DTSTART
        // and DTEND, and dayofmonth stays empty without alternation.
        QTest::newRow("settimanale") << QByteArray("DTSTART:20260617T090000\nDTEND:20260617T100000\nRRULE:FREQ=WEEKLY")
                                     << "W" << QVariantMap{{"dayofweek", "mercoledì"}, {"orario", "09:00"},
                                                           {"orario2", "10:00"}, {"dayofmonth", ""}};
        // 17 June 2026 lies in ISO week 25, odd, so alternate weeks are marked DI.
        QTest::newRow("bisettimanale") << QByteArray("DTSTART:20260617T090000\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=WE")
                                       << "W" << QVariantMap{{"dayofmonth", "DI"}};
        // An all-day bimonthly event keeps day 31 and gets the empty time "  :  ".
        QTest::newRow("bimestrale 31") << QByteArray("DTSTART;VALUE=DATE:20260731\nRRULE:FREQ=MONTHLY;INTERVAL=2")
                                       << "M" << QVariantMap{{"dayofmonth", "31"}, {"dayofweek", "DI"}, {"orario", "  :  "}};
        // The UNTIL date becomes the expiry, and the month and day become data "08/20".
        QTest::newRow("annuale con fine")
            << QByteArray("DTSTART;VALUE=DATE:20260820\nRRULE:FREQ=YEARLY;BYMONTH=8;BYMONTHDAY=20;UNTIL=20300101")
            << "Y" << QVariantMap{{"data", "08/20"}, {"dayofmonth", "SI"}, {"flagscad", "Y"}, {"scadenza", "2030-01-01"}};
        // A daily rule without end becomes a one-shot marked T with no expiry, the same form
        // Tormento has in the fixture.
        QTest::newRow("ogni giorno") << QByteArray("DTSTART;VALUE=DATE:20260620\nRRULE:FREQ=DAILY")
                                     << "O" << QVariantMap{{"dayofweek", "T"}, {"flagscad", "N"}};
        // UNTIL 25 June 06:00 UTC is 08:00 in Rome that day, so the expiry is 25 June. The time
        // 08:00 comes from DTSTART, and there is no T marker.
        QTest::newRow("ogni giorno fino a")
            << QByteArray("DTSTART:20260620T080000\nRRULE:FREQ=DAILY;UNTIL=20260625T060000Z")
            << "O" << QVariantMap{{"dayofweek", ""}, {"flagscad", "Y"}, {"scadenza", "2026-06-25"}, {"orario", "08:00"}};
        // DTEND 13 July is exclusive: the period runs 10 to 12 July, so the expiry is 12 July.
        QTest::newRow("più giorni") << QByteArray("DTSTART;VALUE=DATE:20260710\nDTEND;VALUE=DATE:20260713")
                                    << "O" << QVariantMap{{"datefull", "2026-07-10"}, {"flagscad", "Y"}, {"scadenza", "2026-07-12"}};
        // A past date is kept as written, not refused.
        QTest::newRow("passato") << QByteArray("DTSTART;VALUE=DATE:20200105") << "O" << QVariantMap{{"datefull", "2020-01-05"}};
        // 07:00 UTC is 09:00 in Rome in June, which is UTC+2.
        QTest::newRow("UTC") << QByteArray("DTSTART:20260617T070000Z") << "O" << QVariantMap{{"orario", "09:00"}};
        // 09:00 in New York in June (UTC−4) is 13:00 UTC, hence 15:00 and 15:30 in Rome.
        QTest::newRow("New York")
            << QByteArray("DTSTART;TZID=America/New_York:20260617T090000\nDTEND;TZID=America/New_York:20260617T093000")
            << "O" << QVariantMap{{"orario", "15:00"}, {"orario2", "15:30"}};
        // A Windows zone name: in June the time stays 09:00 in Rome.
        QTest::newRow("nome di Windows") << QByteArray("DTSTART;TZID=W. Europe Standard Time:20260617T090000")
                                         << "O" << QVariantMap{{"orario", "09:00"}};
        // An alarm two days ahead sets anticipa; the 15-minute one in the next row does not.
        QTest::newRow("preavviso")
            << QByteArray("DTSTART:20260617T090000\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-P2D\nEND:VALARM")
            << "O" << QVariantMap{{"anticipa", "Y"}};
        QTest::newRow("promemoria breve")
            << QByteArray("DTSTART:20260617T090000\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT15M\nEND:VALARM")
            << "O" << QVariantMap{{"anticipa", "N"}};
        // LOCATION is added to the note on its own line after "Luogo: ".
        QTest::newRow("luogo e sito")
            << QByteArray("DTSTART:20260617T090000\nDESCRIPTION:Porta i documenti\nLOCATION:Via Roma 1\n"
                          "ATTACH:https://example.org/pratica")
            << "O" << QVariantMap{{"note", "Porta i documenti\nLuogo: Via Roma 1"}, {"allegato", "https://example.org/pratica"}};
    }

    // Each row imports one event with UID u@x and checks the flag and the listed columns as text.
    void eventsBecomeTheMatchingKind()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, flag);
        QFETCH(QVariantMap, columns);
        CalendarArchive a;
        const CalendarImportReport r = importInto(a, calendar(vevent("u@x", body)));
        QCOMPARE(r.imported, 1);
        const QList<QVariantMap> all = rows(a);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().value("flag").toString(), flag);
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            QCOMPARE(all.first().value(it.key()).toString(), it.value().toString());
    }

    // All-day events keep to their day across the clock changes: on the
    // 23-hour Sunday of March a whole day does not reach into Monday.
    void allDayEventsAcrossClockChanges()
    {
        // Weekly all-day on Sundays from 21 June 2026, plus a one-day event on Sunday 28 March
        // 2027, when the clocks in Rome go forward.
        CalendarArchive a;
        const CalendarImportReport r = importInto(
            a, calendar(vevent("d@x", "DTSTART;VALUE=DATE:20260621\nDTEND;VALUE=DATE:20260622\nRRULE:FREQ=WEEKLY",
                               "Domenica")
                        + vevent("m@x", "DTSTART;VALUE=DATE:20270328\nDTEND;VALUE=DATE:20270329", "Cambio d'ora")));
        QVERIFY2(r.remarks().isEmpty(), qPrintable(r.remarks().join('\n')));
        QCOMPARE(r.imported, 2);
        const QList<QVariantMap> all = rows(a);
        QCOMPARE(all.size(), 2);
        // An expiry would mean a day had been read as reaching into Monday.
        for (const QVariantMap &m : all)
            QVERIFY2(m.value("flagscad").toString() != Y, qPrintable(m.value("id").toString()));
    }

    void ruleNoKindHoldsIsExpandedOverTheNextYear_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("appointments");
        QTest::addColumn<QString>("remark");
        // 53 Mondays and 52 Wednesdays from 15 June 2026 to 14 June 2027.
        QTest::newRow("due giorni") << QByteArray("DTSTART:20260615T180000\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE") << 105
                                    << "più giorni della settimana";
        // COUNT has no native kind, so 3 dated one-shots are written.
        QTest::newRow("COUNT") << QByteArray("DTSTART:20260701T180000\nRRULE:FREQ=DAILY;COUNT=3") << 3 << "COUNT";
        // First Mondays from 6 July 2026 to 7 June 2027 make 12.
        QTest::newRow("primo lunedì") << QByteArray("DTSTART:20260706T180000\nRRULE:FREQ=MONTHLY;BYDAY=1MO") << 12
                                      << "giorno della settimana nel mese";
        // The Wednesdays from 17 June 2026 to 9 June 2027 are 52. Excluding 1 July leaves 51.
        QTest::newRow("eccezione vicina")
            << QByteArray("DTSTART:20260617T090000\nRRULE:FREQ=WEEKLY\nEXDATE:20260701T090000") << 51 << "eccezioni";
        // DTSTART plus two RDATEs gives 3.
        QTest::newRow("date una a una") << QByteArray("DTSTART:20260617T090000\nRDATE:20260701T090000,20260801T090000") << 3
                                        << "RDATE";
    }

    void ruleNoKindHoldsIsExpandedOverTheNextYear()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, appointments);
        QFETCH(QString, remark);
        CalendarArchive a;
        const CalendarImportReport r = importInto(a, calendar(vevent("u@x", body)));
        // One event expanded, with one one-shot per occurrence, all between 15 June 2026 and 14
        // June 2027.
        QCOMPARE(r.expanded, 1);
        QCOMPARE(r.expandedAppointments, appointments);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66 WHERE flag = 'O'"), appointments);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66 WHERE datefull < '2026-06-15' OR datefull > '2027-06-14'"), 0);
        // The remark names why no native kind fits.
        QVERIFY2(r.remarks().join('\n').contains(remark), qPrintable(r.remarks().join('\n')));
        // Read again, the same occurrences are updated, not added.
        const CalendarImportReport again = importInto(a, calendar(vevent("u@x", body)));
        // Read again, the occurrences found by the UID and its days are updated, so the total
        // stays the same.
        QCOMPARE(again.expandedAppointments, appointments);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66"), appointments);
    }

    void changedOccurrenceMovesAndCancelledEventIsSkipped()
    {
        CalendarArchive a;
        // Weekly on Wednesdays from 17 June to 15 July 2026.
        const QByteArray master = vevent("m@x", "DTSTART:20260617T090000\nRRULE:FREQ=WEEKLY;UNTIL=20260715T235959Z");
        // Same UID with RECURRENCE-ID: the 24 June occurrence moves to 25 June at 14:00, and the
        // event is expanded.
        const QByteArray moved = vevent("m@x", "RECURRENCE-ID:20260624T090000\nDTSTART:20260625T140000", "Spostato");
        // A cancelled event is skipped.
        const QByteArray cancelled = vevent("c@x", "DTSTART:20260618T090000\nSTATUS:CANCELLED", "Annullato");
        const CalendarImportReport r = importInto(a, calendar(master + moved + cancelled));
        QCOMPARE(r.expanded, 1);
        QCOMPARE(r.skipped, 1);
        // 24 June is gone and 25 June is in its place.
        QCOMPARE(a.agenda(QDate(2026, 6, 17), QDate(2026, 7, 15)).keys(),
                 (QList<QDate>{{2026, 6, 17}, {2026, 6, 25}, {2026, 7, 1}, {2026, 7, 8}, {2026, 7, 15}}));
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66 WHERE orario = '14:00'"), 1);
    }

    void alternateWeeksAfterA53WeekYearAreReported()
    {
        // Every 14 days from week 10 of 2026: after week 53 the calendar goes
        // on in odd weeks, the organizer in even ones.
        CalendarArchive a;
        // 2 March 2026 is the Monday of ISO week 10, even, hence PA. 308 days later, after 22
        // steps of 14, comes Monday 4 January 2027 in week 1, odd: the date the remark gives as
        // 04/01/2027.
        const CalendarImportReport r =
            importInto(a, calendar(vevent("f@x", "DTSTART:20260302T100000\nRRULE:FREQ=WEEKLY;INTERVAL=2")));
        QCOMPARE(r.imported, 1);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66 WHERE flag = 'W' AND dayofmonth = 'PA'"), 1);
        QVERIFY2(r.remarks().join('\n').contains("dal 04/01/2027"), qPrintable(r.remarks().join('\n')));
    }

    // The organizer's days are checked against the calendar's in batches:
    // more events than a batch each get their word.
    void manyEventsCheckedInBatches()
    {
        CalendarArchive a;
        QByteArray events;
        // 450 events of the same alternate-week shape, each crossing week 53.
        for (int i = 0; i < 450; ++i)
            events += vevent("f" + QByteArray::number(i) + "@x", "DTSTART:20260302T100000\nRRULE:FREQ=WEEKLY;INTERVAL=2");
        const CalendarImportReport r = importInto(a, calendar(events));
        QCOMPARE(r.imported, 450);
        // Each event gets its own remark, so none is lost between batches.
        QCOMPARE(r.remarks().filter("dal 04/01/2027").size(), 450);
    }

    // The report of the remarks alone (a large import's) says what the full
    // one says: events waiting for their day check keep their place, those
    // without a word go.
    void reportOfRemarksOnlySaysTheSame()
    {
        // A cycle of five shapes, 180 of each: alternate weeks; alternate months; a timed
        // one-shot; an event without DTSTART; and the UID of index i−2, which is always a case-2
        // one-shot, met again and so updated.
        QByteArray events;
        for (int i = 0; i < 900; ++i) {
            const QByteArray n = QByteArray::number(i);
            switch (i % 5) {
            case 0: events += vevent("w" + n + "@x", "DTSTART:20260302T100000\nRRULE:FREQ=WEEKLY;INTERVAL=2", "Alterna " + n); break;
            case 1: events += vevent("m" + n + "@x", "DTSTART:20260115T100000\nRRULE:FREQ=MONTHLY;INTERVAL=2", "Mesi " + n); break;
            case 2: events += vevent("d" + n + "@x", "DTSTART:20260701T100000", "Giorno " + n); break;
            case 3: events += vevent("s" + n + "@x", "DTEND:20260701T100000", "Senza inizio " + n); break;
            default: events += vevent("d" + QByteArray::number(i - 2) + "@x", "DTSTART:20260702T100000", "Di nuovo " + n); break;
            }
        }
        // One expanded event as well, 901 events in all.
        events += vevent("e@x", "DTSTART:20260701T100000\nRRULE:FREQ=DAILY;COUNT=3", "Espanso");
        const QByteArray data = calendar(events);
        CalendarArchive full, brief;
        const CalendarImportReport all = importInto(full, data);
        CalendarImportOptions o;
        o.today = Today;
        // listEvents off keeps only the events that have a remark.
        o.listEvents = false;
        const CalendarImportReport some = CalendarImport(brief.db(), calendarClock(), o).importData(data);
        // The brief report prints the same text as the full one.
        QCOMPARE(some.text(), all.text());
        QCOMPARE(all.events.size(), 901);
        // The brief report holds more than 360 remarks.
        QVERIFY(some.remarks().size() > 360);
        // In the brief report, the event list holds just the events that have remarks.
        QCOMPARE(some.events.size(), some.remarks().size());
        // Both archives end up identical, keys included.
        QCOMPARE(dumpAll(brief), dumpAll(full));
    }

    // A device is read from its start, wherever it stands (a mark of byte
    // order included).
    void deviceReadFromItsStart()
    {
        CalendarArchive a;
        // A UTF-8 byte order mark comes before the calendar.
        QByteArray data = "\xEF\xBB\xBF" + calendar(vevent("b@x", "DTSTART;VALUE=DATE:20260701", "Con BOM"));
        QBuffer in(&data);
        in.open(QIODevice::ReadOnly);
        // The device is left at its end. importFrom has to read from the start anyway and get past
        // the mark.
        in.seek(data.size());
        CalendarImportOptions o;
        o.today = Today;
        const CalendarImportReport r = CalendarImport(a.db(), calendarClock(), o).importFrom(in);
        QVERIFY2(!r.refused, qPrintable(r.text()));
        QCOMPARE(r.imported, 1);
    }

    void severalCalendarsInOneFile()
    {
        CalendarArchive a;
        // Two VCALENDAR blocks, one after the other.
        const QByteArray data = calendar(vevent("a@x", "DTSTART;VALUE=DATE:20260701", "Uno"))
                                + calendar(vevent("b@x", "DTSTART;VALUE=DATE:20260702", "Due"));
        QCOMPARE(importInto(a, data).imported, 2);

        // A UID met again in the same file, on an archive that held no UID
        // before, updates what the file made of it.
        CalendarArchive fresh;
        // a@x a third time, in its own calendar after the other two: 2 imported and 1 updated,
        // still 2 rows and 1 UID row.
        const CalendarImportReport r =
            importInto(fresh, data + calendar(vevent("a@x", "DTSTART;VALUE=DATE:20260703", "Uno spostato")));
        QCOMPARE(r.imported, 2);
        QCOMPARE(r.updated, 1);
        QCOMPARE(fresh.count("SELECT COUNT(*) FROM VLarc66"), 2);
        QCOMPARE(fresh.count("SELECT COUNT(*) FROM VLarc66 WHERE id = 'Uno spostato' AND datefull = '2026-07-03'"), 1);
        QCOMPARE(fresh.count("SELECT COUNT(*) FROM VLuid27 WHERE uid = 'a@x'"), 1);
    }

    // An event with a UID reaches libical with only the lines the import
    // reads; one without goes whole (its text makes its identity): both
    // give the same appointment.
    void onlyTheLinesReadMakeTheAppointment_data()
    {
        // Each row is one event body. It is imported twice, with and without a UID line, into
        // separate archives.
        QTest::addColumn<QByteArray>("body");
        const QByteArray alarm = "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Avviso\nTRIGGER:-P2D\nEND:VALARM\n";
        QTest::newRow("alarms, other lines") << "DTSTART:20260701T090000\nDTEND:20260701T100000\nCATEGORIES:Lavoro\n"
                                                "CLASS:PRIVATE\nX-ALTRO;X-P=1:valore\nLAST-MODIFIED:20260101T000000Z\n"
                                                "DESCRIPTION:Nota\\, due\nLOCATION:Sala\nATTACH:https://example.org/a\n" + alarm
                                                + "BEGIN:VALARM\nACTION:AUDIO\nTRIGGER;RELATED=END:-P1D\nEND:VALARM\n";
        QTest::newRow("weekly, exceptions") << "DTSTART:20260616T180000\nRRULE:FREQ=WEEKLY;COUNT=5\nEXDATE:20260623T180000\n"
                                               "RDATE:20260625T180000\nX-VELMORA-X:1\n" + alarm;
        QTest::newRow("unknown component inside") << QByteArray("DTSTART;VALUE=DATE:20260710\nBEGIN:X-ALTRO\nDTSTART:bad\n"
                                                                "SUMMARY:altro\nEND:X-ALTRO\nRRULE:FREQ=YEARLY\n");
        QTest::newRow("cancelled") << QByteArray("DTSTART;VALUE=DATE:20260710\nSTATUS:CANCELLED\nDTSTAMP:x\n");
        QTest::newRow("unreadable date") << QByteArray("DTSTART:2026-07-10\nCATEGORIES:a\n");
    }

    void onlyTheLinesReadMakeTheAppointment()
    {
        QFETCH(QByteArray, body);
        // The same event with or without a UID line. The rest of the text is identical.
        auto event = [&](const QByteArray &uidLine) {
            return calendar("BEGIN:VEVENT\n" + uidLine + "DTSTAMP:20260601T000000Z\nSUMMARY:Prova\n" + body + "END:VEVENT\n");
        };
        CalendarArchive withUid, without;
        const CalendarImportReport r1 = importInto(withUid, event("UID:u1@x\n"));
        const CalendarImportReport r2 = importInto(without, event(""));
        // Same report text and same rows, keys included.
        QCOMPARE(r1.text(), r2.text());
        QCOMPARE(dumpAll(withUid), dumpAll(without));
    }

    void badFilesAreRefusedAndChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("refusal");
        // The length is given so the zero bytes after the header are kept.
        QTest::newRow("binario") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "non è un calendario";
        QTest::newRow("testo") << QByteArray("Caro diario,\noggi niente.\n") << "non è un calendario";
        // The file stops after its last VEVENT, never closing the calendar.
        QTest::newRow("manca END:VCALENDAR")
            << calendar(vevent("a@x", "DTSTART;VALUE=DATE:20260701")).replace("END:VCALENDAR\r\n", "") << "END:VCALENDAR";
        // The event is never closed, though the calendar is.
        QTest::newRow("manca END:VEVENT")
            << calendar(vevent("a@x", "DTSTART;VALUE=DATE:20260701")).replace("END:VEVENT\r\n", "") << "END:VEVENT";
    }

    void badFilesAreRefusedAndChangeNothing()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, refusal);
        CalendarArchive a;
        a.oneShot("Già qui", {2026, 7, 1});
        const QStringList before = dumpAll(a);
        // A refused file leaves the dump untouched and the report ends with the statement that the
        // archive was not changed.
        const CalendarImportReport r = importInto(a, data);
        QVERIFY(r.refused);
        QVERIFY2(r.refusal.contains(refusal), qPrintable(r.refusal));
        QVERIFY(r.text().endsWith("L'archivio non è stato modificato."));
        QCOMPARE(dumpAll(a), before);
    }

    // The reader's table of untrusted input: each row ends at once, changes
    // nothing when refused and never takes a file for what it is not.
    void untrustedFilesEndQuickly_data()
    {
        // Each row is imported within 30 seconds, and every one must be refused with the given
        // text.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("refusal"); // empty: read, nothing imported
        QTest::newRow("vuoto") << QByteArray() << "non è un calendario";
        QTest::newRow("binario") << QByteArray(4096, '\0') << "non è un calendario";
        QTest::newRow("binario dopo l'inizio")
            << calendar(vevent("a@x", "DTSTART;VALUE=DATE:20260701")).replace("SUMMARY:Prova", QByteArray("SUMMARY:\0\0", 11))
            << "non è un calendario";
        // One 20 MiB line with no line break.
        QTest::newRow("una riga enorme") << QByteArray(20 * 1024 * 1024, 'A') << "non è un calendario";
        QTest::newRow("righe di soli a capo") << QByteArray(8 * 1024 * 1024, '\n') << "non è un calendario";
        // A calendar that opens 100000 nested X components and never closes them.
        QTest::newRow("annidato all'infinito")
            << "BEGIN:VCALENDAR\r\n" + QByteArray("BEGIN:X\r\n").repeated(100000) << "annidati";
        QTest::newRow("non chiuso") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n") << "END:VEVENT";
        // The nastiest values of the format: time zones whose rules libical
        // would expand change by change for ever.
        for (const char *rule : {"FREQ=SECONDLY", "FREQ=MINUTELY;INTERVAL=1", "FREQ=HOURLY", "FREQ=DAILY",
                                 "FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYDAY=MO,TU,WE,TH,FR,SA,SU",
                                 "FREQ=YEARLY;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12;BYMINUTE=0,10,20,30,40,50"}) {
            // Each rule goes into a zone named Strano with a STANDARD observance from 1601, used
            // by one event. The refusal names the zone.
            QTest::newRow(rule) << calendar("BEGIN:VTIMEZONE\nTZID:Strano\nBEGIN:STANDARD\nDTSTART:16010101T000000\nRRULE:"
                                            + QByteArray(rule) + "\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:STANDARD\n"
                                            "END:VTIMEZONE\n" + vevent("a@x", "DTSTART;TZID=Strano:20260701T100000"))
                                << "Strano";
        }
        QByteArray dates;
        // 3000 RDATE lines for one zone observance, taken from the numbers 19000101 upward.
        for (int i = 0; i < 3000; ++i)
            dates += "RDATE:" + QByteArray::number(19000101 + i) + "T000000\n";
        QTest::newRow("fuso con troppe date")
            << calendar("BEGIN:VTIMEZONE\nTZID:Strano\nBEGIN:STANDARD\nDTSTART:16010101T000000\n" + dates
                        + "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:STANDARD\nEND:VTIMEZONE\n"
                        + vevent("a@x", "DTSTART;TZID=Strano:20260701T100000"))
            << "Strano";
    }

    void untrustedFilesEndQuickly()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, refusal);
        CalendarArchive a;
        a.oneShot("Già qui", {2026, 7, 1});
        const QStringList before = dumpAll(a);
        QElapsedTimer t;
        t.start();
        const CalendarImportReport r = importInto(a, data);
        // Each file is done within 30 seconds, refused, and the archive is unchanged.
        QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(r.refused);
        QVERIFY2(r.refusal.contains(refusal), qPrintable(r.refusal));
        QCOMPARE(dumpAll(a), before);
    }

    void filesThatAreNotRegularAreRefusedUnread_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("/dev/zero") << "/dev/zero";
        QTest::newRow("/dev/urandom") << "/dev/urandom";
        QTest::newRow("FIFO") << "FIFO";
        QTest::newRow("cartella") << "cartella";
    }

    void filesThatAreNotRegularAreRefusedUnread()
    {
        QFETCH(QString, path);
        CalendarArchive a;
        // A named pipe in the archive folder. Opening it for reading would wait for a writer, so
        // it has to be refused by its type.
        if (path == "FIFO") {
            path = a.pd.file("tubo.ics");
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (path == "cartella") {
            // The archive folder itself.
            path = a.pd.path();
        }
        QElapsedTimer t;
        t.start();
        CalendarImportOptions o;
        o.today = Today;
        const CalendarImportReport r = CalendarImport(a.db(), calendarClock(), o).importFile(path);
        QVERIFY(t.elapsed() < 30000);
        QVERIFY(r.refused);
        // A folder is refused with a message that mentions "cartella", the others with "non è un
        // file".
        QVERIFY2(r.refusal.contains(path == a.pd.path() ? "cartella" : "non è un file"), qPrintable(r.refusal));
    }

    // A file larger than any fixed limit is read: only each object in it is
    // bounded. A 10 MB title is cut, with a word, in well under a second of
    // a release build.
    void longTextIsCutWithARemark()
    {
        CalendarArchive a;
        // 10 MiB of 'x', used as a description and, prefixed with "T", as a title.
        const QByteArray huge(10 * 1024 * 1024, 'x');
        QElapsedTimer t;
        t.start();
        const CalendarImportReport r = importInto(
            a, calendar(vevent("lungo@x", "DTSTART;VALUE=DATE:20260701\nDESCRIPTION:" + huge, "Titolo")
                        + vevent("titolo@x", "DTSTART;VALUE=DATE:20260702", "T" + huge)));
        QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(r.imported, 2);
        QVERIFY2(r.remarks().join('\n').contains("DESCRIPTION supera 4 MB ed è stato troncato"), qPrintable(r.remarks().join('\n')));
        QVERIFY2(r.remarks().join('\n').contains("SUMMARY supera 4 MB"), qPrintable(r.remarks().join('\n')));
        // The description is cut to exactly 4 MiB.
        QCOMPARE(a.count("SELECT length(note) FROM VLarc66 WHERE id = 'Titolo'"), 4 * 1024 * 1024);
        // The title, used as the description column id, is cut to 255 characters.
        QCOMPARE(a.count("SELECT length(id) FROM VLarc66 WHERE datefull = '2026-07-02'"), 255);
        // A long text below the bound comes in whole, escapes read.
        const QByteArray long1 = QByteArray(300 * 1024, 'y') + "\\n\\, fine";
        // 300 KiB of 'y' and then escapes: "\n" becomes a line feed and "\," a comma, which with "
        // fine" makes 7 more characters.
        const CalendarImportReport whole =
            importInto(a, calendar(vevent("intero@x", "DTSTART;VALUE=DATE:20260703\nDESCRIPTION:" + long1, "Intero")));
        QCOMPARE(whole.imported, 1);
        QCOMPARE(a.count("SELECT length(note) FROM VLarc66 WHERE id = 'Intero'"), 300 * 1024 + 7);
        // The unescaped line feed and comma sit right after the last 'y'.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66 WHERE id = 'Intero' AND note LIKE '%y' || char(10) || ', fine'"), 1);
    }

    // Lines too long for the reader: a date line skips its event, another
    // line (an inline attachment) is left out with a word.
    void overlongLinesSkipTheEventOrAreLeftOut()
    {
        // 100 KiB of 'A', used as padding.
        CalendarArchive a;
        const QByteArray big(100 * 1024, 'A');
        const CalendarImportReport r = importInto(
            a, calendar(vevent("r@x", "DTSTART;VALUE=DATE:20260701\nRRULE:FREQ=WEEKLY;X-PAD=" + big, "Regola")
                        + vevent("b@x", "DTSTART;VALUE=DATE:20260702\nATTACH;ENCODING=BASE64;VALUE=BINARY:" + big, "Allegato")));
        // The overlong RRULE skips Regola. The overlong ATTACH drops only the attachment, and
        // Allegato is imported.
        QCOMPARE(r.skipped, 1);
        QCOMPARE(r.imported, 1);
        const QString remarks = r.remarks().join('\n');
        QVERIFY2(remarks.contains("la riga RRULE è troppo lunga"), qPrintable(remarks));
        QVERIFY2(remarks.contains("la riga ATTACH supera 64 KB ed è stata tralasciata"), qPrintable(remarks));
    }

    // A date that is no real day is skipped and counted, never an
    // appointment without date.
    void invalidDatesAreSkippedAndCounted_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("remark");
        // There is no 30 February.
        QTest::newRow("30 febbraio") << QByteArray("DTSTART;VALUE=DATE:20230230") << "DTSTART";
        QTest::newRow("mese 13") << QByteArray("DTSTART;VALUE=DATE:20231301") << "DTSTART";
        QTest::newRow("giorno 0") << QByteArray("DTSTART;VALUE=DATE:20230200") << "DTSTART";
        // Year 0.
        QTest::newRow("anno 0") << QByteArray("DTSTART;VALUE=DATE:00000101") << "DTSTART";
        // 25:61:99 is no time of day.
        QTest::newRow("ore 25") << QByteArray("DTSTART:20260701T256199") << "DTSTART";
        // 32 July.
        QTest::newRow("fine impossibile") << QByteArray("DTSTART;VALUE=DATE:20260701\nDTEND;VALUE=DATE:20260732") << "DTEND";
        // 31 February 2027.
        QTest::newRow("UNTIL impossibile") << QByteArray("DTSTART;VALUE=DATE:20260701\nRRULE:FREQ=WEEKLY;UNTIL=20270231") << "UNTIL";
        // 31 September.
        QTest::newRow("EXDATE impossibile")
            << QByteArray("DTSTART;VALUE=DATE:20260701\nRRULE:FREQ=WEEKLY\nEXDATE;VALUE=DATE:20260931") << "EXDATE";
        // 2026 is no leap year, so there is no 29 February.
        QTest::newRow("RDATE impossibile") << QByteArray("DTSTART;VALUE=DATE:20260701\nRDATE;VALUE=DATE:20260229") << "RDATE";
    }

    void invalidDatesAreSkippedAndCounted()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, remark);
        CalendarArchive a;
        const CalendarImportReport r = importInto(
            a, calendar(vevent("buono@x", "DTSTART;VALUE=DATE:20260702", "Buono") + vevent("cattivo@x", body, "Cattivo")));
        QCOMPARE(r.imported, 1);
        QCOMPARE(r.skipped, 1);
        QVERIFY2(r.text().contains("Saltati: 1"), qPrintable(r.text()));
        QVERIFY2(r.remarks().join('\n').contains(remark), qPrintable(r.remarks().join('\n')));
        // A bad date never leaves a row without a date. Only Buono is written.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66 WHERE datefull IS NULL"), 0);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66"), 1);
    }

    // A changed occurrence with an impossible day spoils its event.
    void changedOccurrenceWithInvalidDateSkipsItsEvent()
    {
        CalendarArchive a;
        // The changed occurrence names 31 June, which does not exist. Its whole event is skipped,
        // the master included, and nothing is written.
        const CalendarImportReport r = importInto(
            a, calendar(vevent("m@x", "DTSTART:20260617T090000\nRRULE:FREQ=WEEKLY")
                        + vevent("m@x", "RECURRENCE-ID:20260631T090000\nDTSTART:20260625T140000", "Spostato")));
        QCOMPARE(r.skipped, 1);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66"), 0);
    }

    // Each expansion is bounded by count and time: an hourly rule that
    // started centuries ago is refused at once instead of walked through.
    void expansionsAreBounded()
    {
        CalendarArchive a;
        QElapsedTimer t;
        t.start();
        const CalendarImportReport r = importInto(
            a, calendar(vevent("h@x", "DTSTART:00010101T090000\nRRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30", "Mai")
                        + vevent("d@x", "DTSTART;VALUE=DATE:00010101\nRRULE:FREQ=DAILY", "Da sempre")
                        + vevent("c@x", "DTSTART:20260701T090000\nRRULE:FREQ=HOURLY;COUNT=100000000", "Tante")));
        // All three events are done within 30 seconds.
        QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed())));
        QVERIFY2(r.remarks().join('\n').contains("troppo lontano nel passato"), qPrintable(r.text()));
        // Every day since year 1: the organizer's every-day appointment.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66 WHERE dayofweek = 'T'"), 1);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66 WHERE id = 'Tante'"), CalendarImport::MaxExpanded);
    }

    void badEventsAreSkippedTheOthersImported()
    {
        CalendarArchive a;
        // Seven events: the good one, an empty DTSTART, no DTSTART, an unknown FREQ, a secondly
        // rule, a rule that never matches, and one whose summary goes on in a line without the
        // leading space that folding needs.
        const QByteArray data = calendar(
            vevent("ok@x", "DTSTART;VALUE=DATE:20260701", "Buono")
            + vevent("v@x", "DTSTART:\nDTEND:20260701T100000", "Senza valore")
            + vevent("n@x", "DTEND:20260701T100000", "Senza inizio")
            + vevent("r@x", "DTSTART:20260701T100000\nRRULE:FREQ=OGNITANTO;INTERVAL=x", "Regola assurda")
            + vevent("s@x", "DTSTART:20260701T100000\nRRULE:FREQ=SECONDLY", "Ogni secondo")
            + vevent("i@x", "DTSTART:20260701T100000\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30", "Mai")
            + "BEGIN:VEVENT\nUID:f@x\nDTSTART;VALUE=DATE:20260702\nSUMMARY:Riga\nspezzata senza spazio\nEND:VEVENT\n");
        const CalendarImportReport r = importInto(a, data);
        QVERIFY(!r.refused);
        // Buono and Riga are imported.
        QCOMPARE(r.imported, 2);
        // Senza valore, Senza inizio, Regola assurda and Ogni secondo are skipped.
        QVERIFY2(r.skipped == 4, qPrintable(r.text()));
        // A rule that never matches still has its start (bounded, no hang).
        QCOMPARE(r.expandedAppointments, 1);
        const QString remarks = r.remarks().join('\n');
        for (const char *s : {"Senza valore", "Senza inizio", "Regola assurda", "Ogni secondo"})
            QVERIFY2(remarks.contains(QString::fromUtf8(s)), qPrintable(remarks));
        // Riga is imported under its first line alone.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66 WHERE id IN ('Buono', 'Riga')"), 2);
    }
};

int main(int argc, char **argv)
{
    // TZ is set and tzset called before anything runs, so local times, such as the 09:00 that
    // 07:00Z becomes, are those of Europe/Rome.
    useRomeTime();
    QCoreApplication app(argc, argv);
    TestCalendarImport t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_calendarimport.moc"
