// The day rule worked out in the program gives, row by row and day by day,
// what the day agenda's statement gives, for every stored oddity the
// statement has an answer to; rows it cannot read go to the engine.

#include "AppointmentFixture.h"
#include "agenda/AppointmentDays.h"
#include "agenda/DayFilter.h"
#include "agenda/DayRule.h"
#include "store/RowView.h"

#include <QtTest>

using namespace vk;
using namespace vk::test;

class TestDayRule : public QObject {
    Q_OBJECT

private:
    // Rows written as literals, so that empty texts stay empty (the adapter
    // binds them as NULL) and odd values reach the archive as they are.
    static void insertRows(Database &db)
    {
        const char *rows[] = {
            // flag, datefull, flagscad, scadenza, dayofmonth, dayofweek, data
            "'O', '2026-03-10', NULL, NULL, NULL, NULL, NULL",
            "'O', '2026-03-10 10:00', NULL, NULL, NULL, NULL, NULL",      // text after the date
            "'O', '2026-3-9', NULL, NULL, NULL, NULL, NULL",              // not ISO
            "'O', '2026-03-01', 'Y', '2026-03-20', NULL, NULL, NULL",     // period
            "'O', '2026-03-01', 'Y', '20/03/2026', NULL, NULL, NULL",     // unreadable end: no end
            "'O', '2026-03-01', '', '2026-03-05', NULL, NULL, NULL",      // empty switch
            "'O', '2026-03-01', 'Y', '2026-02-01', NULL, NULL, NULL",     // ends before it starts
            "'O', '2026-04-01', 'N', NULL, NULL, 'T', NULL",              // torment
            "'O', NULL, 'Y', '2026-05-01', NULL, 'T', NULL",              // no start
            "'M', '2025-01-31', 'N', NULL, '31', NULL, NULL",             // day 31
            "'M', '2025-01-15', 'N', NULL, '15', 'PA', NULL",             // odd months only
            "'M', '2025-01-15', 'N', NULL, '15', '', NULL",               // empty marker
            "'M', '2025-01-07', 'N', NULL, '7', NULL, NULL",              // one digit: never
            "'M', '2025-01-07', 'X', '2026-06-07', '07', 'DI', NULL",     // other switch with an end
            "'W', '2025-12-01', 'N', NULL, 'PA', 'lunedì', NULL",         // alternate weeks over week 53
            "'W', '2025-12-02', 'N', NULL, 'DI', 'martedì', NULL",
            "'W', '2026-01-01', 'Y', '2026-08-31', NULL, 'giovedì', NULL",
            "'W', '2026-01-01', 'N', NULL, NULL, 'Giovedì', NULL",        // other case: never
            "'W', '2026-02-01', 'N', NULL, NULL, 'T', NULL",              // torment of another flag
            "'Y', '2024-02-29', 'N', NULL, 'SI', NULL, '02/29'",
            "'Y', '2027-05-01', 'N', NULL, 'NO', NULL, '05/01'",          // every year, start ahead
            "'Y', '2027-05-01', 'N', NULL, 'SI', NULL, '05/01'",
            "'Y', '2020-06-10', 'Y', '2026-12-31', 'SI', 'PA', '06/10'",  // odd ISO years
            "'Y', '2020-06-10', 'N', NULL, 'SI', NULL, '6/10'",           // unpadded: never
            "'w', '2025-12-01', 'N', NULL, NULL, 'lunedì', NULL",         // unknown flag
        };
        Query q(db);
        for (const char *values : rows) {
            q.setSql(QStringLiteral("INSERT INTO VLarc66 (flag, datefull, flagscad, scadenza, dayofmonth, dayofweek, data) "
                                    "VALUES (%1)")
                         .arg(QString::fromUtf8(values)));
            q.exec();
        }
    }

private slots:
    void daysAreTheStatementsDays()
    {
        AppointmentArchive a;
        insertRows(a.db);
        const QDate first(2025, 12, 20), last(2027, 1, 10);

        // The statement, one day at a time.
        QHash<qint64, QSet<QDate>> statement;
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            Query q(a.db);
            DayFilter::agenda(true).prepare(q, d);
            q.open();
            for (int r = 0; r < q.rowCount(); ++r)
                statement[q.valueAt(r, q.fieldIndex(QStringLiteral("codimp"))).toLongLong()].insert(d);
        }

        const DayRule rule(first, last);
        Query q(a.db);
        q.setSql(QStringLiteral("SELECT codimp, %1 FROM VLarc66").arg(DayRule::columns()));
        int rows = 0;
        q.scan([&](const RowView &row) {
            ++rows;
            const qint64 codimp = row.integer(0);
            const DayRule::Stored stored = DayRule::Stored::read(row, 1);
            QVERIFY(stored.plain);
            QSet<QDate> ours;
            for (int i : rule.daysOf(stored))
                ours.insert(rule.day(i));
            QCOMPARE(ours, statement.value(codimp));
            // One day outside the range, as the export asks of a start date.
            for (const QDate &d : {QDate(2024, 2, 29), QDate(2025, 1, 31), QDate(2025, 12, 1), QDate(2028, 5, 1)}) {
                Query one(a.db);
                DayFilter::agenda(true).prepare(one, d);
                one.open();
                bool listed = false;
                for (int r = 0; r < one.rowCount(); ++r)
                    listed = listed || one.valueAt(r, one.fieldIndex(QStringLiteral("codimp"))).toLongLong() == codimp;
                QCOMPARE(DayRule::fallsOn(stored, d), listed);
            }
        });
        QCOMPARE(rows, 25);

        // The same through AppointmentDays, and a row holding a number where
        // the rule reads text goes to the engine.
        Query blob(a.db);
        blob.setSql(QStringLiteral("INSERT INTO VLarc66 (flag, datefull, dayofmonth) VALUES ('M', X'323032352D30312D3031', '10')"));
        blob.exec();
        const qint64 odd = blob.lastInsertId();
        QList<qint64> keys = statement.keys();
        keys << odd;
        AppointmentDays days(a.db, first, last);
        const QHash<qint64, QSet<QDate>> found = days.of(keys);
        for (qint64 k : statement.keys())
            QCOMPARE(found.value(k), statement.value(k));
        QSet<QDate> engine;
        for (QDate d = first; d <= last; d = d.addDays(1))
            if (AppointmentDays::fallsOn(a.db, odd, d))
                engine.insert(d);
        QCOMPARE(found.value(odd), engine);
    }
};

QTEST_GUILESS_MAIN(TestDayRule)
#include "tst_dayrule.moc"
