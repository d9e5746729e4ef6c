/*
 * Widget tests for BusyDayCalendar, the month grid that lights busy days. They cover cell geometry
 * and hit-testing, header names, mouse and key signals, the sorted set of lit dates, the order in
 * which background colours win, kind strips drawn along lit cells, and extreme dates. Most tests
 * first call setUpSide, so the widget's size, row height, empty weekend and select colour match
 * the side calendar's. The pixel and column arithmetic below depends on those values. Tests that
 * send input show the widget and wait for it to be exposed first.
 */
#include "agenda/ui/BusyDayCalendar.h"
#include "platform/Regional.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vk;

class TestBusyDayCalendar : public QObject {
    Q_OBJECT

    // The side calendar's own set-up.
    void setUpSide(BusyDayCalendar &c)
    {
        // At 201 pixels the seven columns come to 28 pixels each (201 / 7 rounded down), and the
        // column checks below divide by that.
        c.resize(201, 193);
        c.setDefaultRowHeight(26);
        c.setWeekEnd({});
        c.setColorLightSelect(Qt::blue);
    }

private slots:
    void daysSitUnderTheirWeekday()
    {
        BusyDayCalendar c(Regional::system());
        setUpSide(c);
        // Selecting a date shows its month; cellRect and dateAt then answer only for that month's
        // days.
        c.setCalendarDate(QDate(2026, 3, 15)); // 1 March 2026 is a Sunday
        QCOMPARE(c.dateAt(c.cellRect(QDate(2026, 3, 1)).center()), QDate(2026, 3, 1));
        // With the default Monday start, Sunday 1 March sits in column 6, and Monday 2 March opens
        // the next row in column 0.
        QCOMPARE(c.cellRect(QDate(2026, 3, 1)).left() / 28, 6);   // Monday first: Sunday last
        QCOMPARE(c.cellRect(QDate(2026, 3, 2)).left() / 28, 0);
        // Every day of the month must round-trip: the centre of its cell maps back to the same
        // date.
        for (int d = 1; d <= 31; ++d) {
            const QDate date(2026, 3, d);
            QCOMPARE(c.dateAt(c.cellRect(date).center()), date);
        }
        // (10, 10) falls in the header row, above the first 26-pixel day row, so no date is
        // reported.
        QVERIFY(!c.dateAt(QPoint(10, 10)).isValid());              // header row
        // One column left of 1 March is a leading February cell; dateAt reports no date for days
        // outside the shown month.
        QVERIFY(!c.dateAt(c.cellRect(QDate(2026, 3, 1)).center() - QPoint(28, 0)).isValid());
        QVERIFY(!c.cellRect(QDate(2026, 4, 1)).isValid());          // another month
        // With Sunday as the first day, 1 March moves to column 0 at x = 0.
        c.setStartOfWeek(0);                                        // Sunday first
        QCOMPARE(c.cellRect(QDate(2026, 3, 1)).left(), 0);
    }

    // Each weekday name of the header fits its cell with a gap on both
    // sides at the side calendar's size and font: no "marmer".
    void weekdayNamesStandApart()
    {
        BusyDayCalendar c(Regional::system());
        setUpSide(c);
        // The check is made at the side calendar's 201-pixel width with a 10-point font.
        QFont f = c.font();
        f.setPointSize(10);
        c.setFont(f);
        const QFontMetrics fm(c.font());
        for (int column = 0; column < 7; ++column) {
            const QString name = c.headerText(column);
            QVERIFY(!name.isEmpty());
            // Each name needs its advance plus 2 pixels on each side within 201 / 7 - 1 = 27
            // pixels; the name is printed on failure.
            QVERIFY2(fm.horizontalAdvance(name) + 4 <= c.width() / 7 - 1, qPrintable(name));
        }
        // Wide enough, the names keep their three letters.
        c.resize(400, 193);
        // Column 0 is Monday under the default week start.
        QCOMPARE(c.headerText(0), QStringLiteral("lun"));
    }

    void clicksAndDoubleClicks()
    {
        BusyDayCalendar c(Regional::system());
        setUpSide(c);
        c.setCalendarDate(QDate(2026, 3, 15));
        c.show();
        // Mouse events need a mapped window, so the test waits until it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        QSignalSpy click(&c, &BusyDayCalendar::dateClicked);
        QSignalSpy dbl(&c, &BusyDayCalendar::dateDoubleClicked);

        QTest::mouseClick(&c, Qt::LeftButton, {}, c.cellRect(QDate(2026, 3, 10)).center());
        QCOMPARE(click.count(), 1);
        // dateClicked carries the button first and the date second; a left click also selects the
        // date.
        QCOMPARE(click.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
        QCOMPARE(click.at(0).at(1).toDate(), QDate(2026, 3, 10));
        QCOMPARE(c.calendarDate(), QDate(2026, 3, 10));

        // A right click reports through the same signal, with its own button.
        QTest::mouseClick(&c, Qt::RightButton, {}, c.cellRect(QDate(2026, 3, 20)).center());
        QCOMPARE(click.last().at(0).value<Qt::MouseButton>(), Qt::RightButton);
        QCOMPARE(click.last().at(1).toDate(), QDate(2026, 3, 20));

        click.clear();
        // The spy is cleared first, so any emission from a header click would show in the count.
        QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(10, 5));   // header
        QCOMPARE(click.count(), 0);

        // A double click reports only the date, and nothing on the header.
        QTest::mouseDClick(&c, Qt::LeftButton, {}, c.cellRect(QDate(2026, 3, 15)).center());
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(dbl.at(0).at(0).toDate(), QDate(2026, 3, 15));
        dbl.clear();
        QTest::mouseDClick(&c, Qt::LeftButton, {}, QPoint(10, 5));
        QCOMPARE(dbl.count(), 0);
    }

    void litDatesStaySortedAndUnique()
    {
        BusyDayCalendar c(Regional::system());
        // The inputs test the lit set's rules: 9 March added twice is kept once, the invalid date
        // is dropped, the 1800 date far from the shown month is kept, and all are held in
        // ascending order.
        c.lightDate(QDate(2026, 3, 9));
        c.lightDate(QDate(2026, 3, 2));
        c.lightDate(QDate(2026, 3, 9));
        c.lightDate(QDate(1800, 1, 1));
        c.lightDate(QDate());
        QCOMPARE(c.litDates(), (QList<QDate>{QDate(1800, 1, 1), QDate(2026, 3, 2), QDate(2026, 3, 9)}));
        QVERIFY(c.isLit(QDate(2026, 3, 2)));
        QVERIFY(!c.isLit(QDate(2026, 3, 3)));
        QVERIFY(!c.isLit(QDate()));
        c.clearLit();
        QVERIFY(c.litDates().isEmpty());
        // A date whose code was never set reads "XXXX", the code the strip test uses for no strip
        // at any of the four positions.
        QCOMPARE(c.kindCode(QDate(2026, 3, 2)), QString("XXXX"));
    }

    void backgrounds()
    {
        BusyDayCalendar c(Regional::system());
        c.resize(201, 193);
        c.setDefaultRowHeight(26);
        c.setColorLight(Qt::yellow);
        c.setColorLightSelect(Qt::blue);
        // 10 March is both selected and lit, so its background shows which of the two colours
        // wins.
        c.setCalendarDate(QDate(2026, 3, 10));       // a Tuesday
        c.lightDate(QDate(2026, 3, 10));
        c.lightDate(QDate(2026, 3, 11));
        c.lightDate(QDate(2026, 3, 14));             // Saturday
        const QColor base = c.palette().color(QPalette::Base);
        // Expected order: selected and lit takes the select colour, lit alone takes the light
        // colour, and neither takes the palette's Base. On the default weekend, a lit day takes
        // colorLightSunday and an unlit one colorSunday.
        QCOMPARE(c.cellBackground(QDate(2026, 3, 10)), QColor(Qt::blue));     // selected, lit
        QCOMPARE(c.cellBackground(QDate(2026, 3, 11)), QColor(Qt::yellow));   // lit
        QCOMPARE(c.cellBackground(QDate(2026, 3, 12)), base);                 // plain
        QCOMPARE(c.cellBackground(QDate(2026, 3, 14)), c.colorLightSunday()); // weekend, lit
        QCOMPARE(c.cellBackground(QDate(2026, 3, 15)), c.colorSunday());      // weekend
        c.setCalendarDate(QDate(2026, 3, 12));
        // A selected cell that is not lit takes the palette's Highlight colour.
        QCOMPARE(c.cellBackground(QDate(2026, 3, 12)), c.palette().color(QPalette::Highlight));
        // With no weekend days, Saturday and Sunday fall back to the ordinary lit and plain
        // colours.
        c.setWeekEnd({});
        QCOMPARE(c.cellBackground(QDate(2026, 3, 14)), QColor(Qt::yellow));
        QCOMPARE(c.cellBackground(QDate(2026, 3, 15)), base);
    }

    // Strips of the kinds present, along the bottom of a lit cell only.
    void kindStrips()
    {
        BusyDayCalendar c(Regional::system());
        setUpSide(c);
        // Selecting 1 March leaves 11 March lit but unselected, so its background is the light
        // colour and not the select colour.
        c.setCalendarDate(QDate(2026, 3, 1));
        const std::array<QColor, 4> colours{QColor(Qt::red), QColor(Qt::green), QColor(Qt::cyan),
                                            QColor(Qt::magenta)};
        c.setStripColours(colours);
        c.lightDate(QDate(2026, 3, 11));
        c.setKindCode(QDate(2026, 3, 11), "OXXW");
        // 12 March gets a code but is not lit, so it must draw no strip.
        c.setKindCode(QDate(2026, 3, 12), "OYMW");   // not lit: no strips
        const QImage img = c.grab().toImage();
        const QRect cell = c.cellRect(QDate(2026, 3, 11));
        // Strips lie along the bottom of the cell. Sampling 2 pixels above the bottom edge, in the
        // middle of each quarter of the width, reads one strip per code position.
        const int y = cell.bottom() - 2;
        const int w = cell.width() / 4;
        auto at = [&](const QRect &r, int i) { return QColor(img.pixel(r.left() + w * i + w / 2, y)); };
        // Position 0 ('O') draws the first strip colour and position 3 ('W') the fourth; positions
        // holding 'X' leave the lit yellow showing.
        QCOMPARE(at(cell, 0), QColor(Qt::red));
        QCOMPARE(at(cell, 1), QColor(Qt::yellow));
        QCOMPARE(at(cell, 2), QColor(Qt::yellow));
        QCOMPARE(at(cell, 3), QColor(Qt::magenta));
        // Near the top of the cell the lit colour shows, so the strips cover only a band at the
        // bottom.
        QCOMPARE(QColor(img.pixel(cell.center().x(), cell.top() + 2)), QColor(Qt::yellow));
        const QRect plain = c.cellRect(QDate(2026, 3, 12));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(at(plain, i), c.palette().color(QPalette::Base));

        c.setStripBorder(true);
        const QImage bordered = c.grab().toImage();
        // With borders on, the strip's left edge is black while its middle keeps the strip colour.
        QCOMPARE(QColor(bordered.pixel(cell.left(), y)), QColor(Qt::black));
        QCOMPARE(QColor(bordered.pixel(cell.left() + w / 2, y)), QColor(Qt::red));
    }

    void arrowKeysMoveAndReportOnRelease()
    {
        BusyDayCalendar c(Regional::system());
        setUpSide(c);
        // 31 January is the last day of its month, so one step right crosses into February.
        c.setCalendarDate(QDate(2026, 1, 31));
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        QSignalSpy keyed(&c, &BusyDayCalendar::dateKeyed);
        // A press moves the selection at once, but dateKeyed waits for the key release.
        QTest::keyPress(&c, Qt::Key_Right);
        QCOMPARE(c.calendarDate(), QDate(2026, 2, 1));
        QCOMPARE(keyed.count(), 0);
        QTest::keyRelease(&c, Qt::Key_Right);
        QCOMPARE(keyed.count(), 1);
        QCOMPARE(keyed.at(0).at(0).toDate(), QDate(2026, 2, 1));
        // Up moves back one week, from 1 February to 25 January; PageDown then moves one month
        // ahead, to 25 February.
        QTest::keyClick(&c, Qt::Key_Up);
        QCOMPARE(keyed.last().at(0).toDate(), QDate(2026, 1, 25));
        QTest::keyClick(&c, Qt::Key_PageDown);
        QCOMPARE(keyed.last().at(0).toDate(), QDate(2026, 2, 25));
        // A key that does not navigate reports nothing, so the count stays at 3.
        QTest::keyClick(&c, Qt::Key_A);
        QCOMPARE(keyed.count(), 3);
    }

    void farDatesDraw()
    {
        BusyDayCalendar c(Regional::system());
        setUpSide(c);
        // The dates are 1 January of year 1, a leap day in 1600 and 31 December 9999; each must
        // draw, light and hit-test.
        for (const QDate &d : {QDate(1, 1, 1), QDate(1600, 2, 29), QDate(9999, 12, 31)}) {
            c.setCalendarDate(d);
            c.lightDate(d);
            QVERIFY(!c.grab().isNull());
            QCOMPARE(c.dateAt(c.cellRect(d).center()), d);
        }
        c.setCalendarDate(QDate(9999, 12, 31));
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        // Stepping right from 31 December 9999 leaves the selection where it was.
        QTest::keyClick(&c, Qt::Key_Right);                 // no day after 9999
        QCOMPARE(c.calendarDate(), QDate(9999, 12, 31));
    }
};

QTEST_MAIN(TestBusyDayCalendar)
#include "tst_busydaycalendar.moc"
