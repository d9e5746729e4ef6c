/*
 * Checks Regional: the day and month names and the date separator of the system locale under
 * tests, and format(), which fills a pattern of letter codes from a date and a time. Each data row
 * is one pattern, formatted for Friday 6 March 2026 at 14:05:09 under a fixed Italian locale.
 */
#include "platform/Regional.h"

#include <QtTest>

using namespace vk;

class TestRegional : public QObject {
    Q_OBJECT
private slots:
    void italianNamesUnderTests()
    {
        // The test environment is expected to give an Italian system locale; day 1 is Monday and
        // month 3 is March.
        const Regional &r = Regional::system();
        QCOMPARE(r.longDayName(1), QString("lunedì"));
        QCOMPARE(r.longMonthName(3), QString("marzo"));
        QCOMPARE(r.dateSeparator(), QChar('/'));
    }

    void patterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("long") << "dddd d mmmm yyyy" << "venerdì 6 marzo 2026";
        QTest::newRow("dd/mm/yyyy") << "dd/mm/yyyy" << "06/03/2026";
        QTest::newRow("mm/dd") << "mm/dd" << "03/06";
        QTest::newRow("mmmm dd, yyyy") << "mmmm dd, yyyy" << "marzo 06, 2026";
        QTest::newRow("time") << "hh.nn.ss" << "14.05.09";
        // "mm" right after "hh" stands for minutes, so 14:05 prints 05, not the month 03.
        QTest::newRow("m after h") << "hh:mm" << "14:05";
        QTest::newRow("clock") << "dddd d mmmm yyyy - hh:mm:ss" << "venerdì 6 marzo 2026 - 14:05:09";
        // With am/pm the hours go to a 12-hour clock: 14 prints as 02, followed by the lowercase
        // marker.
        QTest::newRow("ampm") << "hh:mm:ss am/pm" << "02:05:09 pm";
        // Text in double quotes is copied as it stands, so its letters are not read as day codes.
        QTest::newRow("quoted") << "\"giorno\" d" << "giorno 6";
        QTest::newRow("ddd mmm yy") << "ddd d mmm yy" << "ven 6 mar 26";
    }
    void patterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        // A fixed Italian locale, so these rows do not depend on the system locale.
        const Regional r(QLocale(QLocale::Italian, QLocale::Italy));
        QCOMPARE(r.format(pattern, QDate(2026, 3, 6), QTime(14, 5, 9)), expected);
    }
};

QTEST_GUILESS_MAIN(TestRegional)
#include "tst_regional.moc"
