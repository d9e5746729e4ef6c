/*
 * Tests Deposit, which moves one-shot appointment rows from VLarc66 into VLshot80 by date range
 * and brings them back. Each test fills an archive and then checks the counts and the range ends
 * in either order. It also checks that a round trip restores every row with its key. A move that
 * fails partway, or that meets a key already in use, must throw DbError and leave both tables as
 * they were.
 */
#include "AppointmentFixture.h"
#include "agenda/Deposit.h"
#include "store/DbError.h"

#include <QtTest>

using namespace vk;
using vk::test::AppointmentArchive;

namespace {
// Last year's and this year's one-shot appointments, a yearly one, with
// every column filled so that a lost value shows.
void fill(AppointmentArchive &a)
{
    // These are twelve 2025 rows, one per month on the 10th, all inside the deposit range. With
    // the five one-shots added below they give the 17 one-shot rows that counts sees; the yearly
    // row is not counted.
    for (int i = 0; i < 12; ++i) {
        const QDate d = QDate(2025, 1 + i, 10);
        a.add({{QStringLiteral("flag"), QStringLiteral("O")}, {QStringLiteral("id"), QStringLiteral("Vecchio %1").arg(i)},
               {QStringLiteral("note"), QStringLiteral("nota '%1'").arg(i)}, {QStringLiteral("datefull"), d},
               {QStringLiteral("dayofweek"), i % 2 ? QStringLiteral("T") : QStringLiteral("X")},
               {QStringLiteral("orario"), QStringLiteral("10:00")}, {QStringLiteral("orario2"), QStringLiteral("11:00")},
               {QStringLiteral("ricerca"), QStringLiteral("Rossi")}, {QStringLiteral("allegato"), QStringLiteral("C:\\a.txt")},
               {QStringLiteral("fatto"), d}, {QStringLiteral("flagfatto"), QStringLiteral("Y")},
               {QStringLiteral("anticipa"), QStringLiteral("Y")}, {QStringLiteral("sospeso"), QStringLiteral("N")},
               {QStringLiteral("flagscad"), QStringLiteral("Y")}, {QStringLiteral("scadenza"), d.addDays(3)}});
    }
    a.oneShot(QStringLiteral("Quest'anno"), QDate(2026, 2, 1));
    a.oneShot(QStringLiteral("Futuro"), QDate(2026, 12, 31));
    a.oneShot(QStringLiteral("Capodanno"), QDate(2025, 1, 1));
    a.oneShot(QStringLiteral("San Silvestro"), QDate(2025, 12, 31));
    a.oneShot(QStringLiteral("Vigilia"), QDate(2024, 12, 31));
    a.add({{QStringLiteral("flag"), QStringLiteral("Y")}, {QStringLiteral("id"), QStringLiteral("Annuale 2025")},
           {QStringLiteral("datefull"), QDate(2025, 5, 5)}});
}
} // namespace

class TestDeposit : public QObject {
    Q_OBJECT

private slots:
    void depositAndFetchKeepEveryColumn()
    {
        AppointmentArchive a;
        fill(a);
        // The whole table is captured, keys included, so the state after the round trip can be
        // compared with it.
        const QStringList before = a.dump(QStringLiteral("VLarc66"));
        Deposit dep(a.db);
        QCOMPARE(dep.counts().inUse, 17);
        QCOMPARE(dep.counts().deposited, 0);
        // The expected result is the 2024-12-31 row, the oldest one-shot date in the archive.
        QCOMPARE(dep.earliestOneShot(QDate(2026, 1, 1)), QDate(2024, 12, 31));

        // Dates in reverse order; both ends included, nothing outside.
        QCOMPARE(dep.deposit(QDate(2025, 12, 31), QDate(2025, 1, 1)), 14);
        // The 14 moved rows are the twelve monthly rows plus Capodanno and San Silvestro, which
        // sit on the range ends. Vigilia and the two 2026 rows stay, which leaves 3 in use.
        Deposit::Counts c = dep.counts();
        QCOMPARE(c.inUse, 3);
        QCOMPARE(c.deposited, 14);
        QCOMPARE(c.total(), 17);
        // The yearly row dated 2025-05-05 lies inside the range but stays, because only one-shot
        // rows move.
        QCOMPARE(a.scalar(QStringLiteral("SELECT COUNT(*) FROM VLarc66 WHERE flag = 'Y'")), 1);

        // Fetching a period with nothing deposited changes nothing.
        QCOMPARE(dep.fetch(QDate(2020, 1, 1), QDate(2020, 12, 31)), 0);
        QCOMPARE(dep.counts().deposited, 14);

        // March holds one deposited row, 2025-03-10, and fetchAll returns the other 13.
        QCOMPARE(dep.fetch(QDate(2025, 3, 1), QDate(2025, 3, 31)), 1);
        QCOMPARE(dep.fetchAll(), 13);
        QCOMPARE(dep.counts().deposited, 0);
        QCOMPARE(dep.counts().total(), dep.counts().inUse);
        // The same rows, keys included.
        QCOMPARE(a.dump(QStringLiteral("VLarc66")), before);
    }

    void aFailingMoveLeavesBothTablesAsBefore()
    {
        AppointmentArchive a;
        fill(a);
        Deposit dep(a.db);
        // June holds one row, so VLshot80 already has content when the triggers are added, and
        // each fetch below has something to move.
        dep.deposit(QDate(2025, 6, 1), QDate(2025, 6, 30));
        const QStringList arc = a.dump(QStringLiteral("VLarc66"));
        const QStringList shot = a.dump(QStringLiteral("VLshot80"));
        // The second statement of each move fails after the first has run.
        test::execRaw(a.db, "CREATE TRIGGER no_delete_arc BEFORE DELETE ON VLarc66 BEGIN SELECT RAISE(ABORT, 'no'); END");
        test::execRaw(a.db, "CREATE TRIGGER no_delete_shot BEFORE DELETE ON VLshot80 BEGIN SELECT RAISE(ABORT, 'no'); END");
        // Each call has to undo the insert it made into the other table before its delete aborted,
        // otherwise the dumps below would differ.
        QVERIFY_THROWS_EXCEPTION(DbError, dep.deposit(QDate(2025, 1, 1), QDate(2025, 12, 31)));
        QVERIFY_THROWS_EXCEPTION(DbError, dep.fetch(QDate(2025, 1, 1), QDate(2025, 12, 31)));
        QVERIFY_THROWS_EXCEPTION(DbError, dep.fetchAll());
        QCOMPARE(a.dump(QStringLiteral("VLarc66")), arc);
        QCOMPARE(a.dump(QStringLiteral("VLshot80")), shot);
    }

    void aKeyTakenMeanwhileStopsTheReturnWhole()
    {
        AppointmentArchive a;
        fill(a);
        Deposit dep(a.db);
        dep.deposit(QDate(2025, 1, 1), QDate(2025, 12, 31));
        // A restored archive could hold a live row with a deposited key.
        Query q(a.db);
        // The new live row takes the largest deposited key, so returning that row would collide
        // with it.
        q.setSql(QStringLiteral("INSERT INTO VLarc66 (codimp, flag, id) SELECT MAX(codimp), 'O', 'intruso' FROM VLshot80"));
        q.exec();
        const QStringList shot = a.dump(QStringLiteral("VLshot80"));
        // The return is all or nothing: no row comes back, even though the other 13 have free
        // keys.
        QVERIFY_THROWS_EXCEPTION(DbError, dep.fetchAll());
        QCOMPARE(a.dump(QStringLiteral("VLshot80")), shot);
        // 4 is the three one-shots left in use plus the inserted row with flag 'O'.
        QCOMPARE(dep.counts().inUse, 4);
    }
};

QTEST_GUILESS_MAIN(TestDeposit)
#include "tst_deposit.moc"
