/*
 * Checks the dayinfo helpers and the program's "info" command against fixed expectations.
 * Data-driven slots pair a _data table with a checker that fetches each row. The zodiac and season
 * rows test both ends of each range. The moon rows give bounds on the lit fraction and, where it
 * is clear, which side grows. The picture test builds MoonPhase values by hand, and commandLine
 * runs the real executable in a scratch program directory and reads its stdout, stderr and exit
 * code.
 */
#include "TestSupport.h"
#include "tools/DayInfo.h"
#include "tools/gui/MoonPicture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace vk;

class TestDayInfo : public QObject {
    Q_OBJECT
private slots:
    // Both ends of every range, and the days just outside them.
    void zodiacAndSeason_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("season");
        // Names each data row by its zero-padded date, so a failing row is reported as e.g.
        // "2025-06-21".
        auto row = [](int y, int m, int d, const char *sign, const char *season) {
            QTest::addRow("%04d-%02d-%02d", y, m, d)
                << QDate(y, m, d) << QString::fromUtf8(sign) << QString::fromUtf8(season);
        };
        // The expected texts carry a leading space; the hints checked below do not.
        row(2025, 1, 1, " Capricorno", " Inverno");
        row(2025, 1, 20, " Capricorno", " Inverno");
        row(2025, 1, 21, " Acquario", " Inverno");
        row(2025, 2, 19, " Acquario", " Inverno");
        row(2025, 2, 20, " Pesci", " Inverno");
        // The leap day falls inside Pesci; a date that exists only in leap years must still land
        // in a range.
        row(2024, 2, 29, " Pesci", " Inverno");
        row(2025, 3, 20, " Pesci", " Inverno");
        row(2025, 3, 21, " Ariete", " Primavera");
        row(2025, 4, 20, " Ariete", " Primavera");
        row(2025, 4, 21, " Toro", " Primavera");
        row(2025, 5, 20, " Toro", " Primavera");
        row(2025, 5, 21, " Gemelli", " Primavera");
        row(2025, 6, 20, " Gemelli", " Primavera");
        // The season changes on 21 June while the sign changes on the 22nd, so the two lookups
        // keep separate boundaries.
        row(2025, 6, 21, " Gemelli", " Estate");
        row(2025, 6, 22, " Cancro", " Estate");
        row(2025, 7, 22, " Cancro", " Estate");
        row(2025, 7, 23, " Leone", " Estate");
        row(2025, 8, 23, " Leone", " Estate");
        row(2025, 8, 24, " Vergine", " Estate");
        row(2025, 9, 22, " Vergine", " Estate");
        row(2025, 9, 23, " Bilancia", " Autunno");
        row(2025, 10, 22, " Bilancia", " Autunno");
        row(2025, 10, 23, " Scorpione", " Autunno");
        row(2025, 11, 22, " Scorpione", " Autunno");
        row(2025, 11, 23, " Sagittario", " Autunno");
        row(2025, 12, 21, " Sagittario", " Autunno");
        row(2025, 12, 22, " Capricorno", " Inverno");
        row(2025, 12, 31, " Capricorno", " Inverno");
        // The first and last dates QDate can hold must not fall outside every range.
        row(1, 1, 1, " Capricorno", " Inverno");
        row(9999, 12, 31, " Capricorno", " Inverno");
    }
    void zodiacAndSeason()
    {
        QFETCH(QDate, date);
        QFETCH(QString, sign);
        QFETCH(QString, season);
        QCOMPARE(dayinfo::zodiac(date).text, sign);
        QCOMPARE(dayinfo::season(date).text, season);
    }

    void hintsHaveNameAndRange()
    {
        // A hint is the name without the leading space, a newline, then "dal <first day> al <last
        // day>" of the range the date falls in.
        QCOMPARE(dayinfo::zodiac(QDate(2025, 1, 5)).hint(),
                 QString("Capricorno\ndal 22 Dicembre al 20 Gennaio"));
        QCOMPARE(dayinfo::season(QDate(2025, 7, 1)).hint(),
                 QString("Estate\ndal 21 Giugno al 22 Settembre"));
    }

    // Published phases (UTC): the lit fraction at noon of the day and the
    // side that grows.
    void moonPhases_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("minLit");
        QTest::addColumn<double>("maxLit");
        // For new and full moon the growing side is not checked, so the row uses -1 and the
        // checker skips the comparison.
        QTest::addColumn<int>("waxing"); // 1 yes, 0 no, -1 either
        QTest::newRow("new 2025-01-29") << QDate(2025, 1, 29) << 0.0 << 0.02 << -1;
        QTest::newRow("first quarter 2025-01-06") << QDate(2025, 1, 6) << 0.35 << 0.55 << 1;
        QTest::newRow("full 2025-01-13") << QDate(2025, 1, 13) << 0.97 << 1.0 << 1;
        QTest::newRow("last quarter 2025-01-21") << QDate(2025, 1, 21) << 0.45 << 0.65 << 0;
        QTest::newRow("waning gibbous 2025-01-16") << QDate(2025, 1, 16) << 0.80 << 0.95 << 0;
        QTest::newRow("full 2000-01-21") << QDate(2000, 1, 21) << 0.97 << 1.0 << -1;
        QTest::newRow("new 1969-07-14") << QDate(1969, 7, 14) << 0.0 << 0.03 << -1;
        QTest::newRow("crescent 1969-07-20") << QDate(1969, 7, 20) << 0.25 << 0.45 << 1;
        QTest::newRow("full 2030-06-15") << QDate(2030, 6, 15) << 0.97 << 1.0 << -1;
    }
    void moonPhases()
    {
        QFETCH(QDate, date);
        QFETCH(double, minLit);
        QFETCH(double, maxLit);
        QFETCH(int, waxing);
        const dayinfo::MoonPhase p = dayinfo::moonPhase(date);
        // On failure the message prints the computed illumination, so a drifting value can be
        // seen.
        QVERIFY2(p.illumination >= minLit && p.illumination <= maxLit,
                 qPrintable(QString::number(p.illumination)));
        if (waxing >= 0)
            QCOMPARE(p.waxing, waxing == 1);
        QVERIFY(p.ageDays >= 0 && p.ageDays <= dayinfo::SynodicMonth);
    }

    void moonAgeGrowsDayByDay()
    {
        // From one new moon to the next the age grows by about a day a day.
        QDate d(2025, 1, 30);
        double previous = dayinfo::moonPhase(d).ageDays;
        for (int i = 1; i < 27; ++i) {
            const double age = dayinfo::moonPhase(d.addDays(i)).ageDays;
            QVERIFY2(age - previous > 0.7 && age - previous < 1.3, qPrintable(QString::number(i)));
            previous = age;
        }
    }

    void farDatesStayInRange()
    {
        // Year 1, the first day of the Gregorian calendar and year 9999 must still give an
        // illumination in [0, 1], an age in [0, SynodicMonth] and a 32×32 picture.
        for (const QDate &d : {QDate(1, 1, 1), QDate(1582, 10, 15), QDate(9999, 12, 31)}) {
            const dayinfo::MoonPhase p = dayinfo::moonPhase(d);
            QVERIFY(p.illumination >= 0 && p.illumination <= 1);
            QVERIFY(p.ageDays >= 0 && p.ageDays <= dayinfo::SynodicMonth);
            QCOMPARE(dayinfo::moonPicture(p).size(), QSize(32, 32));
        }
    }

    // The picture: right half lit while waxing at first quarter, left half
    // while waning at last quarter; nothing lit at new moon; corners clear.
    void moonPictureSides()
    {
        // Samples the grey level on row 16, the middle row of the 32-pixel picture. Column 5 is
        // near the left edge, 26 near the right and 16 the centre.
        auto brightness = [](const QImage &img, int x) { return qGray(img.pixel(x, 16)); };
        // Only elongation and waxing are set, so the picture is expected to depend on these two
        // fields alone.
        dayinfo::MoonPhase q;
        q.elongation = 90;
        q.waxing = true;
        QImage img = dayinfo::moonPicture(q);
        QVERIFY(brightness(img, 26) > 200);
        QVERIFY(brightness(img, 5) < 100);
        q.elongation = 270;
        q.waxing = false;
        img = dayinfo::moonPicture(q);
        QVERIFY(brightness(img, 5) > 200);
        QVERIFY(brightness(img, 26) < 100);
        q.elongation = 0;
        q.waxing = true;
        img = dayinfo::moonPicture(q);
        QVERIFY(brightness(img, 16) < 100);
        // The top-left corner lies outside the disc and must stay fully transparent.
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
        q.elongation = 180;
        img = dayinfo::moonPicture(q);
        // At an elongation of 180 both sides are lit.
        QVERIFY(brightness(img, 5) > 200 && brightness(img, 26) > 200);
    }

    void commandLine()
    {
        test::ProgramDir dir;
        // Passes the date as a positional argument and --json.
        test::CliResult r = test::runCli({"info", "2025-01-13", "--json"}, dir.path());
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value("zodiac").toString(), QString("Capricorno"));
        QCOMPARE(o.value("season").toString(), QString("Inverno"));
        const QJsonObject moon = o.value("moon").toObject();
        QVERIFY(moon.value("illumination").toDouble() >= 0.97);
        QVERIFY(moon.value("waxing").isBool());
        QVERIFY(moon.contains("age_days"));
        // Keys in the documented order.
        QVERIFY(r.out.startsWith("{\"zodiac\": \"Capricorno\", \"season\": \"Inverno\", \"moon\": {\"illumination\": "));

        // Options come before the command here. With no positional date, --today supplies it, and
        // 22 June gives Cancro.
        r = test::runCli({"--json", "--today", "2025-06-22", "info"}, dir.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("zodiac").toString(), QString("Cancro"));

        r = test::runCli({"info", "2025-03-21"}, dir.path());
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("Zodiaco: Ariete"));
        QVERIFY(r.out.contains("Stagione: Primavera"));
        QVERIFY(r.out.contains("Luna: illuminata al "));
        // The text output is checked too, and running "info" must not create the archive file in
        // the work folder.
        QVERIFY2(!QFile::exists(dir.workFolder() + "/vkarc.abs"), "info opens no archive");

        // Each bad input is rejected with exit code 2 and "data non valida" on stderr. They are an
        // impossible day, a word, other field orders, missing zero padding, a time part, a leading
        // space, slashes and a non-ASCII first character.
        for (const char *bad : {"2025-02-30", "domani", "13/01/2025", "2025-3-21", "2025-03-21T10:00", " 2025-03-21",
                                "2025/03/21", "\uff12025-03-21"}) {
            r = test::runCli({"info", bad}, dir.path());
            QCOMPARE(r.exitCode, 2);
            QVERIFY(r.err.contains("data non valida"));
        }
        // Two positional dates are also a usage error with exit code 2.
        r = test::runCli({"info", "2025-01-01", "2025-01-02"}, dir.path());
        QCOMPARE(r.exitCode, 2);
    }
};

// Runs the test under a core application without a GUI event loop.
QTEST_GUILESS_MAIN(TestDayInfo)
#include "tst_dayinfo.moc"
