/*
 * Tests the per-date pieces the agenda builds: ISO week and year, day and month texts in storage
 * form, the parity markers a date filter excludes, and the start markers a dialog stores.
 * isoWeekOf is checked against hand-picked year edges, then day by day against QDate::weekNumber.
 * DayPieces::of is checked against fixed rows, against Regional::storage formatting, and under a
 * changed default locale. startMarkersOf is checked on its own values and against the excluded
 * markers of the same date.
 */
#include "agenda/DayPieces.h"
#include "platform/Regional.h"

#include <QtTest>

using namespace vk;

class TestDayPieces : public QObject {
    Q_OBJECT

private slots:
    void isoWeek_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("week");
        QTest::addColumn<int>("year");
        // Years with a week 53 (2015, 2020, 2026 end on a Thursday or later).
        QTest::newRow("2015-12-31 week 53") << QDate(2015, 12, 31) << 53 << 2015;
        // 1 January 2016 is a Friday, so ISO week 1 of 2016 starts on Monday 4 January, and the
        // days before it still count in week 53 of 2015.
        QTest::newRow("2016-01-01 in 53 of 2015") << QDate(2016, 1, 1) << 53 << 2015;
        QTest::newRow("2016-01-03 sunday still 2015") << QDate(2016, 1, 3) << 53 << 2015;
        QTest::newRow("2016-01-04 monday week 1") << QDate(2016, 1, 4) << 1 << 2016;
        QTest::newRow("2020-12-31 week 53") << QDate(2020, 12, 31) << 53 << 2020;
        QTest::newRow("2021-01-01 in 53 of 2020") << QDate(2021, 1, 1) << 53 << 2020;
        QTest::newRow("2026-12-31 week 53") << QDate(2026, 12, 31) << 53 << 2026;
        // 31 December in week 1 of the next year.
        QTest::newRow("2024-12-31 week 1 of 2025") << QDate(2024, 12, 31) << 1 << 2025;
        // 1 January 2020 is a Wednesday, so the Monday before it, 30 December 2019, already opens
        // week 1 of 2020.
        QTest::newRow("2019-12-30 week 1 of 2020") << QDate(2019, 12, 30) << 1 << 2020;
        QTest::newRow("2018-12-31 week 1 of 2019") << QDate(2018, 12, 31) << 1 << 2019;
        // 1 January in week 52 of the year before.
        QTest::newRow("2022-01-01 week 52 of 2021") << QDate(2022, 1, 1) << 52 << 2021;
        QTest::newRow("2023-01-01 week 52 of 2022") << QDate(2023, 1, 1) << 52 << 2022;
        QTest::newRow("2023-01-02 week 1") << QDate(2023, 1, 2) << 1 << 2023;
        QTest::newRow("plain mid-year") << QDate(2026, 3, 5) << 10 << 2026;
        QTest::newRow("leap day") << QDate(2024, 2, 29) << 9 << 2024;
    }
    void isoWeek()
    {
        QFETCH(QDate, date);
        QFETCH(int, week);
        QFETCH(int, year);
        // The week and the year must be compared together, because near 1 January the ISO year
        // differs from date.year().
        const IsoWeek w = isoWeekOf(date);
        QCOMPARE(w.week, week);
        QCOMPARE(w.year, year);
    }

    void isoWeekAgreesWithQtOverManyYears()
    {
        // The loop runs from 1995 through 2044 inclusive, about 18,000 days, so every weekday on
        // which a year can start is covered several times.
        for (QDate d(1995, 1, 1); d < QDate(2045, 1, 1); d = d.addDays(1)) {
            int y = 0;
            const int w = d.weekNumber(&y);
            const IsoWeek mine = isoWeekOf(d);
            // The failure message is the first differing date in ISO text, so only that one date
            // is reported.
            if (mine.week != w || mine.year != y)
                QFAIL(qPrintable(d.toString(Qt::ISODate)));
        }
    }

    void pieces_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("dd");
        QTest::addColumn<QString>("dddd");
        QTest::addColumn<QString>("mmdd");
        QTest::addColumn<QString>("mp");
        QTest::addColumn<QString>("wp");
        QTest::addColumn<QString>("yp");
        // dayIndex counts Sunday as 1 and Saturday as 7, so Thursday, which is Qt's day 4, becomes
        // 5.
        QTest::addColumn<int>("dayIndex");
        // 5 March 2026: month 3 odd, ISO week 10 even, year 2026 even.
        QTest::newRow("2026-03-05") << QDate(2026, 3, 5) << "05" << "giovedì" << "03/05" << "PA" << "DI" << "DI" << 5;
        // 31 December 2024 is in week 1 of 2025: week odd, year odd.
        QTest::newRow("2024-12-31") << QDate(2024, 12, 31) << "31" << "martedì" << "12/31" << "DI" << "PA" << "PA" << 3;
        // 1 January 2021 is in week 53 of 2020.
        QTest::newRow("2021-01-01") << QDate(2021, 1, 1) << "01" << "venerdì" << "01/01" << "PA" << "PA" << "DI" << 6;
        // Sunday and Saturday are the ends of the dayIndex range, 1 and 7.
        QTest::newRow("sunday") << QDate(2026, 12, 13) << "13" << "domenica" << "12/13" << "DI" << "DI" << "DI" << 1;
        QTest::newRow("saturday") << QDate(2026, 12, 12) << "12" << "sabato" << "12/12" << "DI" << "DI" << "DI" << 7;
    }
    void pieces()
    {
        QFETCH(QDate, date);
        QFETCH(QString, dd);
        QFETCH(QString, dddd);
        QFETCH(QString, mmdd);
        QFETCH(QString, mp);
        QFETCH(QString, wp);
        QFETCH(QString, yp);
        QFETCH(int, dayIndex);
        // In the rows above, an odd month gives excludedMonth "PA" and an even one gives "DI", and
        // the same holds for the ISO week and the ISO year.
        const DayPieces p = DayPieces::of(date);
        QCOMPARE(p.dd, dd);
        QCOMPARE(p.dddd, dddd);
        QCOMPARE(p.mmdd, mmdd);
        QCOMPARE(p.excludedMonth, mp);
        QCOMPARE(p.excludedWeek, wp);
        QCOMPARE(p.excludedYear, yp);
        QCOMPARE(p.dayIndex, dayIndex);
        // isoText must match Qt's ISO text exactly, for example "2026-03-05".
        QCOMPARE(p.isoText, date.toString(Qt::ISODate));
    }

    // Every day of a leap year and the next, asked for twice: the pieces
    // kept of an earlier date never stand for another's.
    void piecesOfEveryDayAskedAgain()
    {
        // The storage Regional is the reference, so any difference in padding or in day names
        // between the two shows up on the first affected date.
        const Regional &r = Regional::storage();
        // The second round asks for the same dates again, so results held from the first round are
        // checked against the reference a second time.
        for (int round = 0; round < 2; ++round)
            for (QDate d(2024, 1, 1); d < QDate(2026, 1, 1); d = d.addDays(1)) {
                const DayPieces p = DayPieces::of(d);
                QCOMPARE(p.dd, r.format(QStringLiteral("dd"), d));
                QCOMPARE(p.dddd, r.format(QStringLiteral("dddd"), d));
                QCOMPARE(p.mmdd, r.format(QStringLiteral("mm/dd"), d));
            }
    }

    // The pieces are those the archive holds, whatever the display language.
    void storageFormWhateverTheDisplay()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const DayPieces p = DayPieces::of(QDate(2026, 5, 7));
        // The default locale is restored before any check, because a failing QCOMPARE returns at
        // once and would leave German as the default for later tests.
        QLocale::setDefault(before);
        QCOMPARE(p.mmdd, QString("05/07"));
        QCOMPARE(p.dddd, QString("giovedì"));
        const Regional de(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(de.dayNameFromStorage(p.dddd), QString("Donnerstag"));
        // A name that is not a stored day name is returned unchanged.
        QCOMPARE(de.dayNameFromStorage("nessuno"), QString("nessuno"));
    }

    // A dialog stores the parity of the start; the date filter excludes the
    // other one, so an appointment always falls on its own start date.
    void startMarkersFallOnTheirStart_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("week");
        QTest::addColumn<QString>("year");
        QTest::newRow("march, week 10, 2026") << QDate(2026, 3, 5) << "DI" << "PA" << "PA";
        QTest::newRow("31 dec 2024 in 2025") << QDate(2024, 12, 31) << "PA" << "DI" << "DI";
        QTest::newRow("1 jan 2021 in 53/2020") << QDate(2021, 1, 1) << "DI" << "DI" << "PA";
    }
    void startMarkersFallOnTheirStart()
    {
        QFETCH(QDate, start);
        QFETCH(QString, month);
        QFETCH(QString, week);
        QFETCH(QString, year);
        const StartMarkers m = startMarkersOf(start);
        QCOMPARE(m.month, month);
        QCOMPARE(m.week, week);
        QCOMPARE(m.year, year);
        const DayPieces p = DayPieces::of(start);
        // An excluded marker equal to the start marker would drop the appointment from its own
        // start date.
        QVERIFY(p.excludedMonth != m.month);
        QVERIFY(p.excludedWeek != m.week);
        QVERIFY(p.excludedYear != m.year);
    }
};

// The test runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDayPieces)
#include "tst_daypieces.moc"
