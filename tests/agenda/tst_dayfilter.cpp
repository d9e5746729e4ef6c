/*
 * Tests DayFilter, the statements that pick a day's VLarc66 rows for the agenda, the alarm list,
 * the start-up check and the look-ahead. It also tests the code that reads the same rows:
 * DoneTracking for the done mark, BusyDays for the calendar's busy codes and daylists for sorting
 * a day's list. Most slots read m_db, which initTestCase opens once and fills with the shared rule
 * fixture; slots that need their own rows open a separate file in the same temporary directory. A
 * filter is used by calling prepare or prepareDays on a Query, which sets the statement and binds
 * the day, then opening or scanning that Query. The last slot reads SQLite's query plans to check
 * which indexes each statement uses.
 */
#include "AgendaFixture.h"

#include "agenda/AgendaIndexes.h"
#include "agenda/BusyDays.h"
#include "agenda/DayFilter.h"
#include "agenda/DayLists.h"
#include "agenda/DayPieces.h"
#include "agenda/DoneTracking.h"
#include "store/Query.h"
#include "store/RowView.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace vk;

namespace {
// Maps the names used in the data tables to filters; an unknown name stops the whole run through
// qFatal.
DayFilter variantNamed(const QString &name)
{
    if (name == "agenda") return DayFilter::agenda(false);
    if (name == "agenda+sospesi") return DayFilter::agenda(true);
    if (name == "alarms") return DayFilter::alarms();
    if (name == "startup") return DayFilter::startupCheck();
    if (name == "ahead") return DayFilter::lookAhead();
    qFatal("unknown variant %s", qPrintable(name));
}

// Returns the ids in the order the statement gives them, which the ordering checks rely on.
QStringList idsOf(Database &db, const DayFilter &f, const QDate &d)
{
    Query q(db);
    f.prepare(q, d);
    q.open();
    QStringList ids;
    for (int r = 0; r < q.rowCount(); ++r)
        ids << q.valueAt(r, "id").toString();
    return ids;
}

// Sorts the ids so that the rules rows compare as sets.
QStringList sortedIds(Database &db, const DayFilter &f, const QDate &d)
{
    QStringList ids = idsOf(db, f, d);
    ids.sort();
    return ids;
}
} // namespace

class TestDayFilter : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // The rule archive shared by most slots; the temporary directory above holds every file opened
    // here.
    Database m_db;

    // Gives each file the appointment table and the indexes from AgendaIndexes::ensure, which the
    // plan checks below look for.
    void openFresh(Database &db, const QString &file)
    {
        db.setFilePath(m_dir.filePath(file));
        db.open();
        test::createAppointmentTable(db);
        AgendaIndexes::ensure(db);
    }

private slots:
    void initTestCase()
    {
        // Runs once before any slot, so every slot that reads m_db sees the same rule fixture.
        openFresh(m_db, "rules.abs");
        test::addRuleFixture(m_db);
    }

    void rules_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("expected");
        // Sorting the expected ids here matches sortedIds, so row order never affects the rules
        // checks.
        auto row = [](const char *name, const char *variant, QDate d, QStringList ids) {
            ids.sort();
            QTest::newRow(name) << QString(variant) << d << ids;
        };
        // Periods and single days.
        row("period first day", "agenda", {2026, 3, 10}, {"periodo", "periodofatto", "singolo", "tormento"});
        row("period last day", "agenda", {2026, 3, 12}, {"periodo", "periodofatto", "senzafatto", "tormento"});
        row("after the period", "agenda", {2026, 3, 13}, {"tormento"});
        row("X one-shot on its day, expiry day", "agenda", {2026, 3, 9}, {"cancellami", "scaduto", "tormento"});
        // Day 31 only in months that have it.
        row("31 January", "agenda", {2026, 1, 31}, {"mese31"});
        row("28 February", "agenda", {2026, 2, 28}, {});
        row("31 March", "agenda", {2026, 3, 31}, {"mese31", "tormento"});
        row("30 April", "agenda", {2026, 4, 30}, {"tormento"});
        row("31 May", "agenda", {2026, 5, 31}, {"mese31", "tormento"});
        // Bimonthly from March: odd months only, across the year end, not before its start.
        row("bimonthly before start", "agenda", {2026, 1, 15}, {});
        // Bimonthly from March: March, May and the next January are odd months and are listed;
        // April and the next February are not.
        row("bimonthly March", "agenda", {2026, 3, 15}, {"bimestrale", "tormento"});
        row("bimonthly April", "agenda", {2026, 4, 15}, {"tormento"});
        row("bimonthly May", "agenda", {2026, 5, 15}, {"bimestrale", "tormento"});
        row("bimonthly next January", "agenda", {2027, 1, 15}, {"bimestrale", "tormento"});
        row("bimonthly next February", "agenda", {2027, 2, 15}, {"tormento"});
        // Fortnightly from week 10; expiry of the other weekly one on 9 March.
        row("fortnightly start week 10", "agenda", {2026, 3, 2}, {"quindicinale", "scaduto"});
        row("fortnightly week 12, after expiry", "agenda", {2026, 3, 16}, {"quindicinale", "tormento"});
        row("fortnightly week 52", "agenda", {2026, 12, 21}, {"quindicinale", "tormento"});
        row("fortnightly week 53 skipped", "agenda", {2026, 12, 28}, {"tormento"});
        row("fortnightly week 1 skipped", "agenda", {2027, 1, 4}, {"tormento"});
        row("fortnightly week 2", "agenda", {2027, 1, 11}, {"fattoprima", "quindicinale", "tormento"});
        // Biennial on 31 December with its parity from ISO week-years.
        row("biennial start, week 1 of 2025", "agenda", {2024, 12, 31}, {"biennale"});
        row("biennial 2025 (week-year 2026)", "agenda", {2025, 12, 31}, {});
        row("biennial 2026 (week 53 of 2026)", "agenda", {2026, 12, 31}, {"mese31", "tormento"});
        row("biennial 2027", "agenda", {2027, 12, 31}, {"biennale", "mese31", "tormento"});
        // 29 February.
        row("29 February leap", "agenda", {2028, 2, 29}, {"bisestile", "tormento"});
        row("no 29 February", "agenda", {2027, 3, 1}, {"tormento"});
        // Start year: "NO" falls before its start in the agenda, never ahead.
        row("NO before start", "agenda", {2026, 6, 1}, {"annualeNO", "tormento"});
        row("NO before start, ahead", "ahead", {2026, 6, 1}, {});
        row("NO at start, ahead", "ahead", {2030, 6, 1}, {"annualeNO"});
        row("SI before start", "agenda", {2026, 6, 2}, {"tormento"});
        row("SI at start", "agenda", {2030, 6, 2}, {"annualeSI", "tormento"});
        // Torment starts on its date.
        row("torment day before", "agenda", {2026, 3, 6}, {});
        // Suspension.
        row("suspended shown", "agenda+sospesi", {2026, 3, 10},
            {"periodo", "periodofatto", "singolo", "sospeso", "tormento"});
        row("suspended never pending", "alarms", {2026, 3, 10}, {"periodo", "singolo", "tormento"});
        row("suspended not ahead", "ahead", {2026, 3, 10}, {"singolo"});
        // Done: alarm list keeps what is pending; start-up check drops flagfatto "Y".
        row("alarms drop done on the day", "alarms", {2026, 3, 11}, {"fattoprima", "periodo", "tormento"});
        row("startup drops flagfatto Y", "startup", {2026, 3, 11}, {"periodo", "tormento"});
        row("done yesterday is pending today", "alarms", {2026, 3, 12},
            {"periodo", "periodofatto", "senzafatto", "tormento"});
        // Empty texts stored as '' behave as NULL.
        row("empty texts agenda", "agenda", {2026, 3, 20}, {"tormento", "vuoti"});
        row("empty texts startup", "startup", {2026, 3, 20}, {"tormento", "vuoti"});
        row("empty texts ahead", "ahead", {2026, 3, 20}, {"vuoti"});
        row("ahead monthly", "ahead", {2026, 3, 15}, {"bimestrale"});
        row("ahead weekly", "ahead", {2026, 3, 16}, {"quindicinale"});
        // Unreadable dates: fatto as never done, scadenza as no expiry, in every variant.
        const QStringList unreadable = {"fattobarre", "fattorotto", "periodorotto", "scadenzanulla",
                                        "scadenzarotta", "tormento"};
        // Unreadable dates leave fatto as never done and scadenza as no expiry, so the same six
        // rows show in the agenda, alarm and start-up variants.
        for (const char *v : {"agenda", "alarms", "startup"})
            row(qPrintable(QString("unreadable dates, %1").arg(v)), v, {2031, 4, 8}, unreadable);
        row("unreadable dates, ahead", "ahead", {2031, 4, 8}, {"fattobarre", "fattorotto"});
        // A period whose end date cannot be read keeps running.
        row("unreadable period end runs on", "agenda", {2031, 5, 21}, {"periodorotto", "tormento"});
    }
    void rules()
    {
        QFETCH(QString, variant);
        QFETCH(QDate, date);
        QFETCH(QStringList, expected);
        QCOMPARE(sortedIds(m_db, variantNamed(variant), date), expected);
    }

    // The program's own reading of fatto (the agenda's done mark) agrees with
    // the statements: an agenda row is in the alarm list exactly when it is
    // not done, whatever is stored in fatto.
    void doneReadsAlikeInStatementsAndCode()
    {
        // Days in the period and on the unreadable-date rows, where the done marks differ.
        for (const QDate &d : {QDate(2026, 3, 10), QDate(2026, 3, 11), QDate(2026, 3, 12), QDate(2031, 4, 8)}) {
            Query q(m_db);
            DayFilter::agenda(false).prepare(q, d);
            q.open();
            const QStringList alarms = idsOf(m_db, DayFilter::alarms(), d);
            for (int r = 0; r < q.rowCount(); ++r) {
                const QString id = q.valueAt(r, "id").toString();
                // Query::toDate reads fatto the way the code does, and the row must be in the
                // alarm list exactly when isDoneOn says it is not done.
                const bool done = DoneTracking::isDoneOn(Query::toDate(q.valueAt(r, "fatto")), d);
                QVERIFY2(alarms.contains(id) != done, qPrintable(id + " " + d.toString(Qt::ISODate)));
            }
        }
    }

    // The statement binds every day-dependent value; nothing of the date is
    // written into the text, and no double-quoted literal appears.
    void statementTextIsFixed()
    {
        for (const QString &v : QStringList{"agenda", "agenda+sospesi", "alarms", "startup", "ahead"}) {
            const QString sql = variantNamed(v).sql();
            QVERIFY2(!sql.contains('"'), qPrintable(sql));
            QVERIFY(sql.contains(":datefull"));
            QVERIFY(sql.contains(":dddd"));
        }
        QVERIFY(!DayFilter::busy(DayFilter::AllKinds, false).sql().contains("ORDER BY"));
    }

    void ordering()
    {
        Database db;
        openFresh(db, "order.abs");
        const char *day = "2027-07-07";
        // A row inserted without orario or orario2 reads back with the blank mask "  :  ", while
        // an explicit NULL reads as empty text.
        test::addAppointment(db, {{"flag", "O"}, {"id", "Alfa"}, {"datefull", day}, {"orario", "10:00"}, {"orario2", "11:00"}});
        test::addAppointment(db, {{"flag", "O"}, {"id", "Zeta"}, {"datefull", day}, {"orario", "10:00"}, {"orario2", "10:30"}});
        test::addAppointment(db, {{"flag", "O"}, {"id", "Beta"}, {"datefull", day}});
        test::addAppointment(db, {{"flag", "O"}, {"id", "Alfa"}, {"datefull", day}, {"orario", "  .  "}});
        test::addAppointment(db, {{"flag", "O"}, {"id", "Mezzanotte"}, {"datefull", day}, {"orario", "00:00"}});
        test::addAppointment(db, {{"flag", "O"}, {"id", "Nulla"}, {"datefull", day}, {"orario", nullptr}});
        Query q(db);
        DayFilter::agenda(false).prepare(q, QDate(2027, 7, 7));
        q.open();
        QStringList got;
        for (int r = 0; r < q.rowCount(); ++r)
            got << q.valueAt(r, "id").toString() + "@" + q.valueAt(r, "orario").toString() + "-"
                       + q.valueAt(r, "orario2").toString();
        // Rows sort by orario, then orario2, then id. NULL comes first, then "  .  " before "  :
        // " because '.' sorts before ':', then 00:00. The two 10:00 rows go by end time, so Zeta
        // (10:30) comes before Alfa (11:00).
        const QStringList expected = {"Nulla@-  :  ",      "Alfa@  .  -  :  ", "Beta@  :  -  :  ",
                                      "Mezzanotte@00:00-  :  ", "Zeta@10:00-10:30", "Alfa@10:00-11:00"};
        QCOMPARE(got, expected);
    }

    void doneAndUndo()
    {
        Database db;
        openFresh(db, "done.abs");
        // Weekly on Thursdays from 2 April 2026.
        test::addAppointment(db, {{"flag", "W"}, {"id", "giovedi"}, {"datefull", "2026-04-02"},
                                  {"dayofweek", "giovedì"}, {"fatto", "1615-01-01"}});
        // The test takes 1 as the key of the only row in this fresh table.
        const qint64 code = 1;
        const QDate may7(2026, 5, 7), may14(2026, 5, 14), apr30(2026, 4, 30);
        auto pending = [&](const QDate &d) { return idsOf(db, DayFilter::alarms(), d).contains("giovedi"); };
        QVERIFY(pending(may7));

        // toggle marks the row done on the given date and returns the new state; the row then
        // counts as done on that date and on every earlier one.
        auto s = DoneTracking::toggle(db, code, may7);
        QVERIFY(s);
        QCOMPARE(*s, (DoneState{may7, true}));
        QVERIFY(!pending(may7));
        QVERIFY(!pending(apr30));   // earlier occurrences count as done
        QVERIFY(pending(may14));
        QVERIFY(DoneTracking::isDoneOn(s->fatto, apr30));
        QVERIFY(!DoneTracking::isDoneOn(s->fatto, may14));

        // Marking an earlier date done again undoes (D on or before fatto).
        QCOMPARE(DoneTracking::toggled(*s, apr30), DoneTracking::never(apr30));

        // A second toggle on the same date clears the mark to the never-done pair, so the earlier
        // 7 May mark does not come back.
        s = DoneTracking::toggle(db, code, may14);
        QCOMPARE(*s, (DoneState{may14, true}));
        s = DoneTracking::toggle(db, code, may14);
        QCOMPARE(*s, (DoneState{may14.addDays(-150000), false}));
        QVERIFY(pending(may7)); // the earlier done date is lost
        QVERIFY(pending(may14));

        Query q(db);
        q.setSql("SELECT fatto, flagfatto FROM VLarc66 WHERE codimp = 1");
        q.open();
        QCOMPARE(q.text("fatto"), may14.addDays(-150000).toString(Qt::ISODate));
        QCOMPARE(q.text("flagfatto"), QString("N"));

        // A key with no row gives no state.
        QVERIFY(!DoneTracking::toggle(db, 999, may7));
    }

    void doneRules_data()
    {
        QTest::addColumn<QDate>("fatto");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("becomesDone");
        const QDate d(2026, 5, 7);
        // A row that is not marked becomes done on the date whatever fatto holds. A marked row
        // becomes done only when fatto is before the date or missing; otherwise the toggle clears
        // it.
        QTest::newRow("never done") << d.addDays(-150000) << false << d << true;
        QTest::newRow("not marked though fatto ahead") << d.addDays(3) << false << d << true;
        QTest::newRow("marked earlier, later date") << d.addDays(-7) << true << d << true;
        QTest::newRow("marked same date") << d << true << d << false;
        QTest::newRow("marked later date") << d.addDays(7) << true << d << false;
        QTest::newRow("marked, fatto missing") << QDate() << true << d << true;
    }
    void doneRules()
    {
        QFETCH(QDate, fatto);
        QFETCH(bool, marked);
        QFETCH(QDate, date);
        QFETCH(bool, becomesDone);
        const DoneState next = DoneTracking::toggled({fatto, marked}, date);
        QCOMPARE(next, (becomesDone ? DoneState{date, true} : DoneTracking::never(date)));
    }

    void resetOnChangedDate()
    {
        const DoneState done{QDate(2026, 5, 7), true};
        const QDate agenda(2026, 6, 1);
        // afterEdit keeps the state when the date is unchanged, and resets it to the agenda's
        // never-done pair when the date moves.
        QCOMPARE(DoneTracking::afterEdit(done, QDate(2026, 4, 2), QDate(2026, 4, 2), agenda), done);
        QCOMPARE(DoneTracking::afterEdit(done, QDate(2026, 4, 2), QDate(2026, 4, 9), agenda),
                 (DoneState{agenda.addDays(-150000), false}));
        QCOMPARE(DoneTracking::never(agenda).flagText(), QString("N"));
    }

    void purgeKeepsToday()
    {
        Database db;
        openFresh(db, "purge.abs");
        // Only X rows dated before the given day are deleted. ieri goes, oggi stays on its own
        // day, and rows with no mode or with mode T are untouched, so the count returned is 1.
        test::addAppointment(db, {{"flag", "O"}, {"id", "ieri"}, {"datefull", "2026-03-09"}, {"dayofweek", "X"}});
        test::addAppointment(db, {{"flag", "O"}, {"id", "oggi"}, {"datefull", "2026-03-10"}, {"dayofweek", "X"}});
        test::addAppointment(db, {{"flag", "O"}, {"id", "normale"}, {"datefull", "2026-03-01"}});
        test::addAppointment(db, {{"flag", "O"}, {"id", "tormento"}, {"datefull", "2026-03-01"}, {"dayofweek", "T"}});
        QCOMPARE(DoneTracking::purgeExpiredOneShots(db, QDate(2026, 3, 10)), 1);
        Query q(db);
        q.setSql("SELECT id FROM VLarc66 ORDER BY id");
        q.open();
        QStringList left;
        for (int r = 0; r < q.rowCount(); ++r)
            left << q.valueAt(r, "id").toString();
        QCOMPARE(left, (QStringList{"normale", "oggi", "tormento"}));
    }

    // Busy days: the one-pass month statement, the per-day statement and the
    // flags of the day agenda agree on every day, for every choice.
    void busyDaysAgreeWithAgenda_data()
    {
        QTest::addColumn<int>("kinds");
        QTest::addColumn<bool>("suspended");
        // kinds is a bit mask over O, Y, M and W; each kind is tried on its own and also left out.
        QTest::newRow("all") << int(DayFilter::AllKinds) << false;
        QTest::newRow("all with suspended") << int(DayFilter::AllKinds) << true;
        for (char k : {'O', 'Y', 'M', 'W'}) {
            QTest::newRow(qPrintable(QString("only %1").arg(k))) << DayFilter::highlightOnly(k) << false;
            QTest::newRow(qPrintable(QString("except %1").arg(k))) << DayFilter::allKindsExcept(k) << false;
        }
    }
    void busyDaysAgreeWithAgenda()
    {
        QFETCH(int, kinds);
        QFETCH(bool, suspended);
        // March and December 2026 and December 2024, the months in which the fixture's periods and
        // its year-end and ISO-week cases fall.
        for (const QDate &month : {QDate(2026, 3, 1), QDate(2026, 12, 1), QDate(2024, 12, 1)}) {
            const QMap<QDate, QString> busy = BusyDays::ofMonth(m_db, month.year(), month.month(), kinds, suspended);
            for (QDate d = month; d.month() == month.month(); d = d.addDays(1)) {
                Query q(m_db);
                DayFilter::agenda(suspended).prepare(q, d);
                q.open();
                QString flags;
                for (int r = 0; r < q.rowCount(); ++r) {
                    const QString f = q.valueAt(r, "flag").toString();
                    // Only rows whose kind bit is set in the mask count towards the day's code.
                    if (kinds & DayFilter::kindBit(f.at(0).toLatin1()))
                        flags += f;
                }
                // A day with no counted row has no entry in the month map, and value() turns that
                // into a null string.
                const QString expected = flags.isEmpty() ? QString() : BusyDays::kindCode(flags);
                QCOMPARE(busy.value(d), expected);
                QCOMPARE(BusyDays::ofDay(m_db, d, kinds, suspended), expected);
            }
        }
    }

    // Many days in one statement list, day by day, what each day's own
    // statement lists, in the same order (the look-ahead reads it so).
    void rangeAgreesWithEachDay_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<bool>("latestFirst");
        for (const char *v : {"agenda", "agenda+sospesi", "alarms", "startup", "ahead"})
            QTest::newRow(v) << QString(v) << true;
        QTest::newRow("ahead, earliest first") << QString("ahead") << false;
    }
    void rangeAgreesWithEachDay()
    {
        QFETCH(QString, variant);
        QFETCH(bool, latestFirst);
        const DayFilter f = variantNamed(variant);
        const QDate first(2026, 2, 20);
        const int count = 45;
        Query q(m_db);
        // prepareDays puts the day ahead of the requested columns, so row.text(0) is the ISO date
        // and text(1) is the id.
        f.prepareDays(q, first, count, "id, codimp",
                      latestFirst ? DayFilter::DayOrder::LatestFirst : DayFilter::DayOrder::EarliestFirst);
        QStringList range;
        q.scan([&](const RowView &row) { range << row.text(0) + " " + row.text(1); });
        QStringList daily;
        // The statement of one day over the same columns (the command
        // line's day lists) is a form of its own: it too gives each day.
        QStringList oneDay;
        for (int i = 0; i < count; ++i) {
            // With LatestFirst the days run from last to first, so i = 0 is 5 April 2026, which is
            // 20 February plus 44 days.
            const QDate d = first.addDays(latestFirst ? count - 1 - i : i);
            for (const QString &id : idsOf(m_db, f, d))
                daily << Query::isoDate(d) + " " + id;
            Query single(m_db);
            // The one-day range always uses EarliestFirst, since with a single day the order of
            // days cannot differ.
            f.prepareDays(single, d, 1, "id, codimp", DayFilter::DayOrder::EarliestFirst);
            single.scan([&](const RowView &row) { oneDay << row.text(0) + " " + row.text(1); });
        }
        QVERIFY(!daily.isEmpty());
        QCOMPARE(range, daily);
        QCOMPARE(oneDay, daily);
    }

    // Unordered, the same rows: each appointment once a day, also a period
    // on its first day and a torment appointment, which two clauses take.
    void unorderedRangeHoldsTheSameRows()
    {
        for (const char *v : {"agenda", "alarms", "startup", "ahead"}) {
            const DayFilter f = variantNamed(v);
            auto rows = [&](DayFilter::DayOrder order) {
                Query q(m_db);
                // Each row holds the day and the codimp.
                f.prepareDays(q, QDate(2026, 2, 20), 45, "codimp", order);
                QStringList r;
                q.scan([&](const RowView &row) { r << row.text(0) + " " + row.text(1); });
                return r;
            };
            QStringList unordered = rows(DayFilter::DayOrder::None);
            const QStringList ordered = rows(DayFilter::DayOrder::EarliestFirst);
            QVERIFY(!ordered.isEmpty());
            // There are no duplicates: a period on its first day, or a torment row matched by two
            // clauses, still appears once per day.
            QCOMPARE(QSet<QString>(unordered.cbegin(), unordered.cend()).size(), unordered.size());
            unordered.sort();
            QStringList expected = ordered;
            expected.sort();
            QCOMPARE(unordered, expected);
        }
    }

    // Sorting a day's list in memory (daylists::sort, by listsBefore())
    // gives the statements' ORDER BY order: NULL before empty text, code
    // points (a character past U+FFFF after U+E000..U+FFFF, where UTF-16
    // would put it before), codimp last.
    void listOrderInMemoryIsTheStatementsOrder()
    {
        Database db;
        openFresh(db, "listorder.abs");
        Query q(db);
        q.setSql("CREATE TABLE k (codimp INTEGER PRIMARY KEY, orario TEXT, orario2 TEXT, id TEXT)");
        q.exec();
        const QList<QVariant> times = {QVariant(), QString(""), QString("09:00"), QString("9:00"), QString("  :  ")};
        // The ids mix NULL, empty text, case, a trailing space and characters outside ASCII, where
        // code-point order and UTF-16 order can part.
        const QList<QVariant> ids = {QVariant(), QString(""), QString("b"), QString("B"), QString::fromUtf8("\xef\xbf\xbd"),
                                     QString::fromUtf8("\xf0\x9f\x98\x80"), QString::fromUtf8("\xee\x80\x80z"), QString("b ")};
        int code = 0;
        // Two rounds insert every combination twice, so codimp alone has to settle the ties.
        for (int round = 0; round < 2; ++round)
            for (const QVariant &t : times)
                for (const QVariant &t2 : {QVariant(), QVariant(QString("10:00"))})
                    for (const QVariant &id : ids) {
                        q.setSql("INSERT INTO k VALUES (:c, :o, :o2, :id)");
                        // Keys are 1000 - (code * 7 % 997): code 1 gives 993, code 2 gives 986 and
                        // code 160 gives 877. Because 997 is prime, the 160 rows all get different
                        // keys.
                        q.setInt("c", 1000 - ++code * 7 % 997); // codimp not in insertion order
                        auto bind = [&](const char *name, const QVariant &v) {
                            if (v.isNull())
                                q.setNull(name);
                            else if (v.toString().isEmpty())
                                q.setText(name, "EMPTY"); // setText() would store "" as NULL
                            else
                                q.setText(name, v.toString());
                        };
                        bind("o", t);
                        bind("o2", t2);
                        bind("id", id);
                        q.exec();
                    }
        // Turns the placeholders into real empty text, so orario and id each hold both NULL and
        // ''.
        q.setSql("UPDATE k SET orario = '' WHERE orario = 'EMPTY'");
        q.exec();
        q.setSql("UPDATE k SET id = '' WHERE id = 'EMPTY'");
        q.exec();

        // Reads codimp, orario, orario2 and id into AppointmentRow, the form that daylists::sort
        // takes.
        auto read = [&](const QString &sql) {
            QList<AppointmentRow> items;
            q.setSql(sql);
            q.scan([&](const RowView &row) {
                AppointmentRow r;
                r.codimp = row.integer(0);
                r.orario = row.text(1);
                r.orario2 = row.text(2);
                r.id = row.text(3);
                items.append(r);
            });
            return items;
        };
        const QList<AppointmentRow> bySql = read("SELECT codimp, orario, orario2, id FROM k ORDER BY orario, orario2, id, codimp");
        // Reading in random order ensures the result comes from daylists::sort and not from the
        // order the rows were read in.
        QList<AppointmentRow> inMemory = read("SELECT codimp, orario, orario2, id FROM k ORDER BY random()");
        daylists::sort(inMemory);
        QCOMPARE(inMemory.size(), bySql.size());
        // Rows are compared by codimp, since only the key tells apart rows whose texts are equal.
        for (int i = 0; i < bySql.size(); ++i)
            QCOMPARE(inMemory.at(i).codimp, bySql.at(i).codimp);
    }

    void busyCodes()
    {
        Database db;
        openFresh(db, "busy.abs");
        test::addAppointment(db, {{"flag", "O"}, {"id", "uno"}, {"datefull", "2026-03-10"}});
        test::addAppointment(db, {{"flag", "Y"}, {"id", "anno"}, {"datefull", "2020-03-10"}, {"data", "03/10"}});
        test::addAppointment(db, {{"flag", "W"}, {"id", "lun"}, {"datefull", "2026-03-09"}, {"dayofweek", "lunedì"}});
        test::addAppointment(db, {{"flag", "W"}, {"id", "sosp"}, {"datefull", "2026-03-01"},
                                  {"dayofweek", "martedì"}, {"sospeso", "Y"}});
        // In March 2026 the one-shot and the yearly row meet on the 10th, the Monday weekly row
        // fills every Monday from the 9th, and the suspended Tuesday row is left out.
        const QMap<QDate, QString> all = BusyDays::ofMonth(db, 2026, 3, DayFilter::AllKinds, false);
        // Each code holds one letter per kind in the order O, Y, M, W, with X wherever that kind
        // is absent.
        const QMap<QDate, QString> expected{{QDate(2026, 3, 9), "XXXW"},  {QDate(2026, 3, 10), "OYXX"},
                                            {QDate(2026, 3, 16), "XXXW"}, {QDate(2026, 3, 23), "XXXW"},
                                            {QDate(2026, 3, 30), "XXXW"}};
        QCOMPARE(all, expected);
        QCOMPARE(BusyDays::ofDay(db, QDate(2026, 3, 10), DayFilter::allKindsExcept('Y'), false), QString("OXXX"));
        QCOMPARE(BusyDays::ofDay(db, QDate(2026, 3, 10), DayFilter::highlightOnly('Y'), false), QString("XYXX"));
        // With suspended rows included, Tuesday the 10th also takes W from sosp.
        QCOMPARE(BusyDays::ofDay(db, QDate(2026, 3, 10), DayFilter::AllKinds, true), QString("OYXW"));
        // With W left out, the 10th is the only busy day.
        QCOMPARE(BusyDays::ofMonth(db, 2026, 3, DayFilter::allKindsExcept('W'), false).keys(),
                 (QList<QDate>{QDate(2026, 3, 10)}));
    }

    // Every variant reads VLarc66 through its indexes only.
    void plansUseIndexes()
    {
        // Each filter is checked twice, through its own day statement and through the month
        // statement that BusyDays builds from it.
        const QList<DayFilter> filters = {DayFilter::agenda(false), DayFilter::agenda(true), DayFilter::alarms(),
                                          DayFilter::startupCheck(), DayFilter::lookAhead(),
                                          DayFilter::busy(DayFilter::AllKinds, false),
                                          DayFilter::busy(DayFilter::allKindsExcept('O'), true)};
        auto planOf = [&](Query &q) {
            q.open();
            QStringList plan;
            for (int r = 0; r < q.rowCount(); ++r)
                plan << q.valueAt(r, "detail").toString();
            return plan.join('\n');
        };
        for (const DayFilter &f : filters) {
            Query q(m_db);
            f.prepare(q, QDate(2026, 3, 10));
            // EXPLAIN QUERY PLAN reports how SQLite would read the bound statement; "SCAN VLarc66"
            // in its output would mean a read of the whole table.
            q.setSql("EXPLAIN QUERY PLAN " + q.sql());
            const QString plan = planOf(q);
            QVERIFY2(!plan.contains("SCAN VLarc66"), qPrintable(f.sql() + "\n" + plan));
            Query m(m_db);
            BusyDays::prepareMonth(m, 2026, 3, f);
            m.setSql("EXPLAIN QUERY PLAN " + m.sql());
            const QString monthPlan = planOf(m);
            // Every look narrows by more than the kind: by the flag alone
            // it would read every row of the kind, day after day.
            QVERIFY2(!monthPlan.contains("SCAN VLarc66") && !monthPlan.contains("(flag=?)"), qPrintable(monthPlan));
        }
        Query ahead(m_db);
        // The look-ahead over 30 days, latest first.
        DayFilter::lookAhead().prepareDays(ahead, QDate(2026, 3, 10), 30, "codimp", DayFilter::DayOrder::LatestFirst);
        ahead.setSql("EXPLAIN QUERY PLAN " + ahead.sql());
        const QString aheadPlan = planOf(ahead);
        QVERIFY2(!aheadPlan.contains("SCAN VLarc66") && !aheadPlan.contains("(flag=?)"), qPrintable(aheadPlan));
        // What the command line lists comes from the kinds' indexes: over
        // many days from them alone, never from the rows; one day's list
        // through its one condition, the same indexes.
        auto listedPlanOf = [&](const DayFilter &f, int days) {
            Query listed(m_db);
            // These are the columns a listing reads; the kinds' indexes must hold all of them for
            // COVERING INDEX to appear in the plan.
            f.prepareDays(listed, QDate(2026, 3, 10), days, "codimp, flag, id, orario, orario2, fatto, sospeso, anticipa",
                          DayFilter::DayOrder::None);
            listed.setSql("EXPLAIN QUERY PLAN " + listed.sql());
            return planOf(listed);
        };
        const QString manyDays = listedPlanOf(DayFilter::lookAhead(), 30);
        for (const QString &plan : {manyDays, listedPlanOf(DayFilter::agenda(false), 1)}) {
            for (const char *index : {"VLarc66_oneshots (flag=? AND datefull=?)", "VLarc66_spans", "VLarc66_months",
                                      "VLarc66_weeks", "VLarc66_years"})
                QVERIFY2(plan.contains(QString("COVERING INDEX ") + index), qPrintable(plan));
            QVERIFY2(!plan.contains("SCAN VLarc66"), qPrintable(plan));
        }
        // Every search of VLarc66 in the many-days plan is a covering one, so no table row is
        // read.
        QCOMPARE(manyDays.count("SEARCH VLarc66 USING COVERING INDEX"), manyDays.count("SEARCH VLarc66"));
        // Whether anything is announced: through the flagged rows only (with
        // none flagged, a look over every row at start-up).
        Query flagged(m_db);
        // Asks whether any unsuspended row is flagged to be announced ahead.
        flagged.setSql("EXPLAIN QUERY PLAN SELECT 1 FROM VLarc66 WHERE anticipa = 'Y' AND (sospeso <> 'Y' OR sospeso IS NULL) LIMIT 1");
        QVERIFY2(planOf(flagged).contains("VLarc66_ahead"), qPrintable(planOf(flagged)));
        Query q(m_db);
        // The unary + keeps SQLite from using an index on flag or datefull, so only dayofweek is
        // left to choose the index.
        q.setSql("EXPLAIN QUERY PLAN DELETE FROM VLarc66 WHERE (+flag = 'O' and dayofweek = 'X' and +datefull < :datefull)");
        q.setText("datefull", "2026-03-10");
        // Through the few "X" rows, not every past one-shot appointment.
        QVERIFY2(planOf(q).contains("VLarc66_mode (dayofweek=?)"), qPrintable(planOf(q)));
    }
};

QTEST_GUILESS_MAIN(TestDayFilter)
#include "tst_dayfilter.moc"
