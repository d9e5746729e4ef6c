/*
 * Tests SectionList, the paged list of one kind of appointment, and SectionModel, which shows it.
 * Each test fills an AppointmentArchive, takes a SectionFilter from filter(), changes it, passes
 * it to setFilter and calls reload. It then reads the list back through count, text, key and
 * rowOfKey; total counts every row of the kind whatever the filter. The cases cover literal text
 * search, the period and month filters, the order of each kind, the index behind the weekly plan,
 * pages compared with the unpaged SectionQuery, date patterns in the model and the report of a
 * page that cannot be read.
 */
#include "platform/Regional.h"
#include "AppointmentFixture.h"
#include "agenda/AgendaIndexes.h"
#include "agenda/SectionList.h"
#include "agenda/SectionModel.h"

#include <QtTest>

using namespace vk;
using vk::test::AppointmentArchive;

namespace {
// These are plain ints so they fit the int test column; the test maps N to Field::Notes and any
// other value to Description.
constexpr int D = 0, N = 1; // search in description or notes

// Collects the id of every row the list holds, in list order; it is only meaningful after reload.
QStringList ids(SectionList &list)
{
    QStringList out;
    for (int r = 0; r < list.count(); ++r)
        out << list.text(r, QStringLiteral("id"));
    return out;
}
} // namespace

class TestSectionList : public QObject {
    Q_OBJECT

private slots:
    // Texts typed into the search box reach the engine as they are: quotes,
    // LIKE wildcards, comment marks and backslashes match themselves.
    void searchMatchesWhatWasTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("field"); // 0 description, 1 notes
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain, any case") << QStringLiteral("CAFF") << D << QStringList{QStringLiteral("Caffè da Gino")};
        // An empty text adds no condition, so all seven one-shot rows come back newest first. The
        // yearly row never appears in a one-shot list.
        QTest::newRow("empty lists every row") << QString() << D
            << QStringList{QStringLiteral("50% sconto"), QStringLiteral("500 sconto"), QStringLiteral("a_b"),
                           QStringLiteral("axb"), QStringLiteral("Caffè da Gino"), QStringLiteral("Dell'Orto \"Il Capo\""),
                           QStringLiteral("C:\\dati; --fine")};
        // If % acted as a wildcard, "500 sconto" would match as well.
        QTest::newRow("percent is a percent") << QStringLiteral("50%") << D << QStringList{QStringLiteral("50% sconto")};
        // If _ acted as a wildcard, "axb" would match as well.
        QTest::newRow("underscore is an underscore") << QStringLiteral("a_b") << D << QStringList{QStringLiteral("a_b")};
        QTest::newRow("single quote") << QStringLiteral("dell'") << D << QStringList{QStringLiteral("Dell'Orto \"Il Capo\"")};
        QTest::newRow("double quote") << QStringLiteral("\"il") << D << QStringList{QStringLiteral("Dell'Orto \"Il Capo\"")};
        QTest::newRow("backslash, semicolon, dashes") << QStringLiteral("\\dati; --") << D
                                                       << QStringList{QStringLiteral("C:\\dati; --fine")};
        QTest::newRow("accented letters") << QStringLiteral("caffè") << D << QStringList{QStringLiteral("Caffè da Gino")};
        // Case is folded for accented letters too: CAFFÈ has to find Caffè, not only the plain
        // ASCII letters.
        QTest::newRow("accented letters, other case") << QStringLiteral("CAFFÈ") << D << QStringList{QStringLiteral("Caffè da Gino")};
        QTest::newRow("nothing matches") << QStringLiteral("zzz") << D << QStringList{};
        // Only axb has notes, "chiamare gino", so upper-case GINO shows that the notes search
        // ignores case.
        QTest::newRow("notes") << QStringLiteral("GINO") << N << QStringList{QStringLiteral("axb")};
        QTest::newRow("notes, empty: every row") << QString() << N
            << QStringList{QStringLiteral("50% sconto"), QStringLiteral("500 sconto"), QStringLiteral("a_b"),
                           QStringLiteral("axb"), QStringLiteral("Caffè da Gino"), QStringLiteral("Dell'Orto \"Il Capo\""),
                           QStringLiteral("C:\\dati; --fine")};
    }
    void searchMatchesWhatWasTyped()
    {
        QFETCH(QString, text);
        QFETCH(int, field);
        QFETCH(QStringList, expected);
        AppointmentArchive a;
        const QDate d(2026, 3, 1);
        // Listed newest first: give each a later date than the next.
        const QStringList all{QStringLiteral("50% sconto"), QStringLiteral("500 sconto"), QStringLiteral("a_b"),
                              QStringLiteral("axb"), QStringLiteral("Caffè da Gino"),
                              QStringLiteral("Dell'Orto \"Il Capo\""), QStringLiteral("C:\\dati; --fine")};
        // Each row is dated one day before the previous one, starting from 2026-03-01, so the
        // newest-first list keeps the order of all; only axb gets notes.
        for (int i = 0; i < all.size(); ++i)
            a.oneShot(all.at(i), d.addDays(-i), all.at(i) == QLatin1String("axb") ? QStringLiteral("chiamare gino") : QString());
        // This yearly row contains "Caffè", but the one-shot list must leave it out and total must
        // not count it.
        a.add({{QStringLiteral("flag"), QStringLiteral("Y")}, {QStringLiteral("id"), QStringLiteral("Caffè annuale")}});

        SectionList list(a.db, Kind::OneShot);
        SectionFilter f = list.filter();
        f.text = text;
        f.field = field == N ? SectionFilter::Field::Notes : SectionFilter::Field::Description;
        list.setFilter(f);
        list.reload();
        QCOMPARE(ids(list), expected);
        // total ignores the text filter and stays at 7 whatever matched.
        QCOMPARE(list.total(), all.size());
    }

    void periodFilterInEitherOrderIncludesBothEnds()
    {
        AppointmentArchive a;
        for (int day = 3; day <= 12; ++day)
            a.oneShot(QStringLiteral("giorno %1").arg(day), QDate(2026, 3, day));
        SectionList list(a.db, Kind::OneShot);
        SectionFilter f = list.filter();
        f.period = true;
        f.from = QDate(2026, 3, 5);
        f.to = QDate(2026, 3, 10);
        list.setFilter(f);
        list.reload();
        const QStringList forward = ids(list);
        // The 5th to the 10th inclusive is six days, and newest first puts giorno 10 at the top.
        QCOMPARE(forward.size(), 6);
        QCOMPARE(forward.first(), QStringLiteral("giorno 10"));
        QCOMPARE(forward.last(), QStringLiteral("giorno 5"));
        // Swapping the ends has to give the same rows, so the list orders the pair of dates
        // itself.
        std::swap(f.from, f.to);
        list.setFilter(f);
        list.reload();
        QCOMPARE(ids(list), forward);
        QCOMPARE(list.count(), 6);
        // total stays 10, for days 3 to 12, because the period only narrows count.
        QCOMPARE(list.total(), 10);
    }

    void orderOfEachKind()
    {
        AppointmentArchive a;
        a.oneShot(QStringLiteral("b"), QDate(2026, 1, 2), QString(), QStringLiteral("09:00"));
        a.oneShot(QStringLiteral("a"), QDate(2026, 1, 2), QString(), QStringLiteral("09:00"));
        a.oneShot(QStringLiteral("senza ora"), QDate(2026, 1, 2));
        a.oneShot(QStringLiteral("vecchio"), QDate(2025, 1, 2));
        SectionList shot(a.db, Kind::OneShot);
        shot.reload();
        // On the same date the row without a time comes first, and the two 09:00 rows keep the
        // order a then b, even though dates run newest first.
        QCOMPARE(ids(shot), (QStringList{QStringLiteral("senza ora"), QStringLiteral("a"), QStringLiteral("b"),
                                         QStringLiteral("vecchio")}));
        SectionFilter f = shot.filter();
        // In ascending order the 2025 row comes first.
        f.descending = false;
        shot.setFilter(f);
        shot.reload();
        QCOMPARE(ids(shot).first(), QStringLiteral("vecchio"));

        // Weekly: Sunday first, then by name, time and description.
        auto weekly = [&](const QString &id, int index, const QString &day) {
            a.add({{QStringLiteral("flag"), QStringLiteral("W")}, {QStringLiteral("id"), id},
                   {QStringLiteral("dayindex"), index}, {QStringLiteral("dayofweek"), day}});
        };
        // The rows are inserted out of order, so the expected order must come from dayindex, where
        // domenica is 1, and not from insertion.
        weekly(QStringLiteral("sabato"), 7, QStringLiteral("sabato"));
        weekly(QStringLiteral("domenica"), 1, QStringLiteral("domenica"));
        weekly(QStringLiteral("lunedì"), 2, QStringLiteral("lunedì"));
        SectionList week(a.db, Kind::Weekly);
        week.reload();
        QCOMPARE(ids(week), (QStringList{QStringLiteral("domenica"), QStringLiteral("lunedì"), QStringLiteral("sabato")}));
        SectionFilter wf = week.filter();
        // The weekday filter ignores case, the accented Ì included.
        wf.weekday = QStringLiteral("LUNEDÌ");
        week.setFilter(wf);
        week.reload();
        QCOMPARE(ids(week), QStringList{QStringLiteral("lunedì")});

        // Monthly: by the two-digit day text.
        for (const char *day : {"12", "05", "31"})
            a.add({{QStringLiteral("flag"), QStringLiteral("M")}, {QStringLiteral("id"), QString::fromLatin1(day)},
                   {QStringLiteral("dayofmonth"), QString::fromLatin1(day)}});
        // The day texts "05", "12" and "31" are compared as text; with two digits that gives the
        // same order as numbers.
        SectionList month(a.db, Kind::Monthly);
        month.reload();
        QCOMPARE(ids(month), (QStringList{QStringLiteral("05"), QStringLiteral("12"), QStringLiteral("31")}));
    }

    // The weekly tab reads its first page in order from its own index, not
    // by sorting every weekly row; the other tabs' plans are those they had
    // without that index.
    void weeklyOrderComesFromAnIndex()
    {
        AppointmentArchive a;
        // Creates the agenda indexes, VLarc66_weeklist among them.
        AgendaIndexes::ensure(a.db);
        // Returns the EXPLAIN QUERY PLAN detail lines for a first page of 50 rows of a kind, using
        // that kind's start filter and the given direction.
        auto planOf = [&](Kind kind, bool descending) {
            SectionFilter f = SectionFilter::startFor(kind);
            f.descending = descending;
            const SectionQuery sq(kind, f);
            Query q(a.db);
            q.setSql(QStringLiteral("EXPLAIN QUERY PLAN ") + sq.pageSql(50));
            sq.bind(q);
            q.open();
            QStringList plan;
            for (int r = 0; r < q.rowCount(); ++r)
                plan << q.valueAt(r, QStringLiteral("detail")).toString();
            return plan.join(QLatin1Char('\n'));
        };
        const QString weekly = planOf(Kind::Weekly, false);
        // A TEMP B-TREE step would mean the rows are sorted after they are read, instead of being
        // read in index order.
        QVERIFY2(weekly.contains(QStringLiteral("VLarc66_weeklist")) && !weekly.contains(QStringLiteral("TEMP B-TREE")),
                 qPrintable(weekly));
        const QList<Kind> others = {Kind::OneShot, Kind::Yearly, Kind::Monthly};
        QStringList before;
        for (const Kind k : others)
            for (const bool desc : {false, true})
                before << planOf(k, desc);
        // Dropping the weekly index has to leave the plans of the other three kinds in both
        // directions exactly as they were.
        Query drop(a.db);
        drop.setSql(QStringLiteral("DROP INDEX VLarc66_weeklist"));
        drop.exec();
        QStringList without;
        for (const Kind k : others)
            for (const bool desc : {false, true})
                without << planOf(k, desc);
        QCOMPARE(before, without);
    }

    void monthFilterOfYearly()
    {
        AppointmentArchive a;
        // Yearly rows keep the month and day as MM/dd text in data, next to the full date.
        auto yearly = [&](const QString &id, const QDate &d) {
            a.add({{QStringLiteral("flag"), QStringLiteral("Y")}, {QStringLiteral("id"), id},
                   {QStringLiteral("datefull"), d}, {QStringLiteral("data"), d.toString(QStringLiteral("MM/dd"))}});
        };
        yearly(QStringLiteral("bisestile"), QDate(2024, 2, 29));
        yearly(QStringLiteral("marzo tardi"), QDate(1990, 3, 30));
        yearly(QStringLiteral("marzo presto"), QDate(2001, 3, 2));
        yearly(QStringLiteral("aprile"), QDate(2001, 4, 1));
        SectionList list(a.db, Kind::Yearly);
        SectionFilter f = list.filter();
        f.month = 3;
        list.setFilter(f);
        list.reload();
        // The 2001 row on March 2 comes before the 1990 row on March 30, so the order follows
        // month and day and not the stored year.
        QCOMPARE(ids(list), (QStringList{QStringLiteral("marzo presto"), QStringLiteral("marzo tardi")}));
        f.month = 2;
        list.setFilter(f);
        list.reload();
        // February 29 of a leap year still falls under month 2.
        QCOMPARE(ids(list), QStringList{QStringLiteral("bisestile")});
        // Month 0 turns the month filter off, so all four rows come back.
        f.month = 0;
        list.setFilter(f);
        list.reload();
        QCOMPARE(list.count(), 4);
    }

    // A long list is read page by page: every row number shows the row the
    // whole query puts there, and keys are found wherever they are.
    void pagesAgreeWithTheWholeQuery_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("text");
        QTest::newRow("no search") << 500 << QString();
        QTest::newRow("search matching few") << 500 << QStringLiteral("riga 1");
        // There are more rows than SparseLimit and every one of them matches, so the matched set
        // is larger than that limit.
        QTest::newRow("search matching many") << SectionList::SparseLimit + 300 << QStringLiteral("RIGA");
        // Only odd rows carry rigà, so this search matches a different subset than "riga 1",
        // through a folded accented capital.
        QTest::newRow("accented search") << 500 << QStringLiteral("RIGÀ 1");
    }
    void pagesAgreeWithTheWholeQuery()
    {
        QFETCH(int, rows);
        QFETCH(QString, text);
        AppointmentArchive a;
        // The bulk insert runs as one transaction.
        a.db.begin();
        for (int i = 0; i < rows; ++i)
            a.oneShot(QStringLiteral("%1 %2").arg(i % 2 ? QStringLiteral("rigà") : QStringLiteral("riga")).arg(i % 37),
                      QDate(2020, 1, 1).addDays(i % 90));
        a.db.commit();
        a.db.begin();
        Query v(a.db);
        // This row is put straight into VLshot80: depositCount must see it, but the list and total
        // must not.
        v.setSql(QStringLiteral("INSERT INTO VLshot80 (flag, id) VALUES ('O', 'depositato')"));
        v.exec();
        a.db.commit();

        SectionList list(a.db, Kind::OneShot);
        SectionFilter f = list.filter();
        f.text = text;
        list.setFilter(f);
        list.reload();
        Query whole(a.db);
        // The same filter run without paging gives the reference row for every row number.
        const SectionQuery sq(Kind::OneShot, f);
        whole.setSql(sq.selectSql());
        sq.bind(whole);
        whole.open();
        // The comparison is only meaningful if the rows span more than one page.
        QVERIFY(whole.rowCount() > SectionList::PageSize);
        QCOMPARE(list.count(), whole.rowCount());
        QCOMPARE(list.depositCount(), 1);
        // total counts every inserted row, whether the filter matched it or not, and never the
        // deposited one.
        QCOMPARE(list.total(), rows);
        // The walk goes back from the last row in steps of 7, so later pages are read before
        // earlier ones and rowOfKey has to find keys on any page.
        for (int r = whole.rowCount() - 1; r >= 0; r -= 7) {
            QCOMPARE(list.key(r), whole.valueAt(r, QStringLiteral("codimp")).toLongLong());
            QCOMPARE(list.rowOfKey(whole.valueAt(r, QStringLiteral("codimp")).toLongLong()), r);
        }
        // A key that is not in the list gives -1.
        QCOMPARE(list.rowOfKey(999999), -1);
        // A row number one past the end gives an invalid QVariant.
        QVERIFY(!list.value(whole.rowCount(), QStringLiteral("id")).isValid());
    }

    void modelFormatsDatesWithThePattern()
    {
        AppointmentArchive a;
        a.oneShot(QStringLiteral("visita"), QDate(2026, 3, 5), QStringLiteral("portare esami"));
        SectionModel m(a.db, Kind::OneShot, Regional::system());
        test::checkModel(&m);
        m.reload();
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.columnCount(), 5);
        // With the default pattern from Regional::system, column 0 shows the date with the weekday
        // and month in words.
        QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("giovedì 5 marzo 2026"));
        QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
        // In this pattern mm is the month, as 05/03/2026 shows, and changing the pattern emits
        // exactly one dataChanged.
        m.setDatePattern(QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("05/03/2026"));
        QCOMPARE(m.data(m.index(0, 3)).toString(), QStringLiteral("visita"));
        // Column 4 answers HasNotesRole with whether the row has notes.
        QVERIFY(m.data(m.index(0, 4), SectionModel::HasNotesRole).toBool());
        QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Data"));
    }

    // A later page that cannot be read while a view paints: its rows show
    // empty, the rows read before stay, the owner hears it once, and no
    // exception leaves data().
    void unreadablePageKeepsTheRowsReadBefore()
    {
        AppointmentArchive a;
        // Ten rows beyond one page, so the row at PageSize + 5 lies on the second page.
        for (int i = 0; i < SectionList::PageSize + 10; ++i)
            a.oneShot(QStringLiteral("riga %1").arg(i, 3, 10, QLatin1Char('0')), QDate(2026, 3, 1).addDays(i));
        SectionModel m(a.db, Kind::OneShot, Regional::system());
        m.reload();
        // Reading row 0 loads the first page before the table is dropped.
        const QString first = m.data(m.index(0, 3)).toString();
        QVERIFY(!first.isEmpty());
        Query drop(a.db);
        // With the table gone, any page read after this point fails.
        drop.setSql(QStringLiteral("DROP TABLE VLarc66"));
        drop.exec();
        QSignalSpy failed(&m, &SectionModel::readFailed);
        const int late = SectionList::PageSize + 5;
        QVariant v;
        try {
            v = m.data(m.index(late, 3));
            // A second row on the same failed page must not report again, which the count of 1
            // below checks.
            m.data(m.index(late + 1, 3));
        } catch (...) {
            QFAIL("an exception left data()");
        }
        QVERIFY(!v.isValid());
        QCOMPARE(m.data(m.index(0, 3)).toString(), first);
        // QTRY_COMPARE waits, because the signal can arrive after data() has returned.
        QTRY_COMPARE(failed.count(), 1);
        // The signal carries a non-empty message.
        QVERIFY(!failed.first().first().toString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSectionList)
#include "tst_sectionlist.moc"
