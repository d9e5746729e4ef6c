/*
 * Qt Test cases for the timespan helpers: signed day counts and whole anniversaries between dates,
 * time-of-day differences in four units, rejection of malformed time text, and the program's
 * "span" command. Each test slot reads the rows of its matching _data slot through QFETCH. The
 * command-line tests run the program against a fresh directory from test::ProgramDir and check its
 * exit code, standard output and standard error.
 */
#include "TestSupport.h"
#include "tools/TimeSpan.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace vk;

class TestTimeSpan : public QObject {
    Q_OBJECT
private slots:
    void dates_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("second");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<int>("years");
        auto row = [](const char *name, QDate a, QDate b, qint64 days, int years) {
            QTest::newRow(name) << a << b << days << years;
        };
        row("same day", QDate(2024, 5, 5), QDate(2024, 5, 5), 0, 0);
        // Days are signed and negative when the second date is earlier, while years stays a
        // non-negative count of full anniversaries in either direction.
        row("back over a leap day", QDate(2024, 3, 1), QDate(2023, 3, 1), -366, 1);
        row("on over a leap day", QDate(2023, 3, 1), QDate(2024, 3, 1), 366, 1);
        row("365 days, one anniversary", QDate(2022, 3, 10), QDate(2023, 3, 10), 365, 1);
        row("one day short of it", QDate(2022, 3, 10), QDate(2023, 3, 9), 364, 0);
        // Years counts only completed anniversaries: 10 March comes before 25 March, so 351 days
        // still give 0.
        row("same month, not a year", QDate(2023, 3, 25), QDate(2024, 3, 10), 351, 0);
        row("up to 29 February", QDate(2023, 3, 1), QDate(2024, 2, 29), 365, 0);
        // From 29 February, 28 February of a non-leap year counts as the anniversary, but 27
        // February does not, as the next row shows.
        row("29 February to 28 February", QDate(2024, 2, 29), QDate(2025, 2, 28), 365, 1);
        row("29 February to 27 February", QDate(2024, 2, 29), QDate(2025, 2, 27), 364, 0);
        row("four leap years", QDate(2020, 2, 29), QDate(2024, 2, 29), 1461, 4);
        row("end of year", QDate(2023, 12, 31), QDate(2024, 1, 1), 1, 0);
        row("whole range", QDate(1, 1, 1), QDate(9999, 12, 31), 3652058, 9998);
    }
    void dates()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, second);
        QFETCH(qint64, days);
        QFETCH(int, years);
        const timespan::DateSpan s = timespan::between(first, second);
        QCOMPARE(s.days, days);
        QCOMPARE(s.years, years);
    }

    void times_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QList<qint64>>("expected"); // hours, minutes, seconds, milliseconds
        QTest::newRow("same time") << "10:00" << "10:00" << QList<qint64>{0, 0, 0, 0};
        // Each unit holds the whole span truncated to that unit, not a remainder: 90 minutes gives
        // 1 hour, 90 minutes and 5400 seconds.
        QTest::newRow("whole span in each unit") << "10:00" << "11:30" << QList<qint64>{1, 90, 5400, 5400000};
        // The difference stays within one day rather than wrapping past midnight: 23:00 and 01:00
        // give 22 hours, 22 × 3600 = 79200 seconds.
        QTest::newRow("absolute within the day") << "23:00:00" << "01:00:00" << QList<qint64>{22, 1320, 79200, 79200000};
        QTest::newRow("thirty seconds") << "10:00:00" << "10:00:30" << QList<qint64>{0, 0, 30, 30000};
        // A fraction of one digit reads as tenths, so ".5" is 500 ms, and 1250 − 500 = 750.
        QTest::newRow("milliseconds") << "00:00:00.5" << "00:00:01.250" << QList<qint64>{0, 0, 0, 750};
        QTest::newRow("the whole day") << "00:00" << "23:59:59.999" << QList<qint64>{23, 1439, 86399, 86399999};
    }
    void times()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QList<qint64>, expected);
        const auto a = timespan::parseTime(first);
        const auto b = timespan::parseTime(second);
        // Both texts must parse before they are dereferenced below.
        QVERIFY(a && b);
        const timespan::TimeSpan s = timespan::between(*a, *b);
        QCOMPARE((QList<qint64>{s.hours, s.minutes, s.seconds, s.milliseconds}), expected);
    }

    void badTimes_data()
    {
        QTest::addColumn<QString>("text");
        // The rejected forms cover hour 24, minute 60, a missing or one-digit minute, second 61, a
        // four-digit fraction, a dot separator, a sign and letters.
        for (const char *t : {"", "24:00", "12:60", "12", "12:5", "12:00:61", "12:00:00.1234", "12.00", "-1:00", "ab:cd"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void badTimes()
    {
        QFETCH(QString, text);
        QVERIFY(!timespan::parseTime(text));
    }

    // The command line gives the same figures as the dialog.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("json");
        QTest::newRow("dates") << QStringList{"2024-03-01", "2023-03-01"} << 0 << R"({"days": -366, "years": 1})";
        // 22 hours less 250 ms is 79199750 ms, which truncates to 21 hours and 1319 minutes.
        QTest::newRow("times") << QStringList{"23:00", "01:00:00.250"} << 0
                               << R"({"hours": 21, "minutes": 1319, "seconds": 79199, "milliseconds": 79199750})";
        // Mixing a date with a time, an impossible date such as 2023-02-29, or a single value all
        // end with exit code 2.
        QTest::newRow("date and time") << QStringList{"2024-03-01", "10:00"} << 2 << "";
        QTest::newRow("bad date") << QStringList{"2023-02-29", "2023-03-01"} << 2 << "";
        QTest::newRow("one value") << QStringList{"10:00"} << 2 << "";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, json);
        test::ProgramDir pd;
        const test::CliResult r = test::runCli(QStringList{"--json", "span"} + args, pd.path());
        QCOMPARE(r.exitCode, exitCode);
        // On failure nothing goes to standard output and standard error starts with the program
        // name.
        if (exitCode != 0) {
            QVERIFY(r.out.isEmpty());
            QVERIFY(r.err.startsWith("velmora: "));
            return;
        }
        // Parsed objects are compared, so key order and spacing in the output do not matter.
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object(), QJsonDocument::fromJson(json.toUtf8()).object());
    }

    void commandLineText()
    {
        test::ProgramDir pd;
        const test::CliResult r = test::runCli({"span", "10:00", "11:30"}, pd.path());
        QCOMPARE(r.exitCode, 0);
        // Without --json the same figures print as one labelled line per unit.
        QCOMPARE(r.out, QString("in Ore: 1\nin Minuti: 90\nin Secondi: 5400\nin Millisecondi: 5400000\n"));
    }
};

QTEST_GUILESS_MAIN(TestTimeSpan)
#include "tst_timespan.moc"
