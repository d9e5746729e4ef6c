// Rules that only repeat their start are walked without libical's iterator;
// what comes out must be what the iterator gives, over every frequency,
// interval, awkward start day, kind of start and of UNTIL, and ranges that
// begin long after the start.

#include "CalendarFixture.h"
#include "interchange/EventExpansion.h"
#include "interchange/PlainRule.h"

#include <QtTest>

#include <cstdlib>

using namespace vk;
using namespace vk::test;

namespace {

// Pairs a DTSTART line with the DTEND line that eventText puts right after it. In every entry of
// Starts both lines use the same form: date, floating, UTC or Europe/Rome.
struct Start {
    const char *line;    // the DTSTART line
    const char *dtend;   // and its DTEND line
};

// Every start the table runs through: ends of months, 29 February, all-day,
// floating, UTC near midnight and in Rome on the days the clocks change.
const Start Starts[] = {
    {"DTSTART;VALUE=DATE:20240131", "DTEND;VALUE=DATE:20240201"},
    {"DTSTART;VALUE=DATE:20240229", "DTEND;VALUE=DATE:20240302"},
    {"DTSTART;VALUE=DATE:20230830", "DTEND;VALUE=DATE:20230831"},
    {"DTSTART:20240130T100000", "DTEND:20240130T110000"},
    {"DTSTART:20240229T233000", "DTEND:20240301T003000"},
    {"DTSTART:20230329T023000", "DTEND:20230329T033000"},
    {"DTSTART:20230329T023000Z", "DTEND:20230329T033000Z"},
    {"DTSTART:20230531T233000Z", "DTEND:20230601T003000Z"},
    {"DTSTART:20240128T000000Z", "DTEND:20240128T010000Z"},
    {"DTSTART;TZID=Europe/Rome:20240331T023000", "DTEND;TZID=Europe/Rome:20240331T033000"},
    {"DTSTART;TZID=Europe/Rome:20231029T023000", "DTEND;TZID=Europe/Rome:20231029T023000"},
    {"DTSTART;TZID=Europe/Rome:20240229T003000", "DTEND;TZID=Europe/Rome:20240302T003000"},
    {"DTSTART;TZID=Europe/Rome:20230131T090000", "DTEND;TZID=Europe/Rome:20230131T100000"},
    {"DTSTART;TZID=Europe/Rome:20230131T023000", "DTEND;TZID=Europe/Rome:20230131T033000"},
    {"DTSTART;TZID=Europe/Rome:20230329T021500", "DTEND;TZID=Europe/Rome:20230329T031500"},
};

// Rules ending before, inside and after the ranges, of every form.
const char *const Untils[] = {"", ";UNTIL=20230615", ";UNTIL=20261130", ";UNTIL=20300331", ";UNTIL=20261130T223000Z",
                              ";UNTIL=20261129T223000", ";UNTIL=20260630T000000Z", ";UNTIL=20260131T090000"};

// A window for EventExpansion::expand. from and to are the days passed to it, and most is the
// limit given as its third argument. Once a walk reaches that limit, the truncated flag is what
// the two walks must agree on.
struct Range {
    QDate from, to;
    int most;
};

// The first range covers the starts themselves, so no walk has to jump ahead. The others begin
// years after every start, so both sides must skip forward before yielding anything. The last
// range spans about 426 days. A DAILY rule with no INTERVAL and no UNTIL before it therefore gives
// more starts than its limit of 300.
const Range Ranges[] = {
    {QDate(2023, 1, 1), QDate(2024, 12, 31), 400}, // from the start: no jump
    {QDate(2026, 5, 14), QDate(2027, 5, 13), 500},
    {QDate(2026, 2, 27), QDate(2026, 3, 3), 100},
    {QDate(2029, 12, 30), QDate(2031, 3, 1), 300}, // daily rules are cut short
};

// One expansion, reduced to text so that two walks can be compared with ==. Each line joins the
// raw ical time, the ISO start and the length, in the order the expansion gave them.
struct Walked {
    QStringList lines;
    bool truncated = false;
    QString problem;
};

// Expands the event over the range once. plain chooses the walk: true for the PlainRule walk,
// false for libical's iterator, which firstDifference labels "libical". Both results go through
// the same formatting, so any difference in raw time, start, length, truncation or problem shows
// up in the comparison.
Walked walk(const QByteArray &event, const Range &range, bool plain)
{
    ical::Component ev(icalcomponent_new_from_string(event.constData()));
    const ical::ZoneResolver zones(nullptr);
    ical::EventExpansion expansion(ev.get(), zones);
    expansion.setPlainRules(plain);
    const ical::Expansion e = expansion.expand(range.from, range.to, range.most);
    Walked w;
    // The format of each line is "<raw ical time> <ISO start> <length>", with one space between
    // the fields.
    for (const ical::Occurrence &o : e.occurrences)
        w.lines << QString::fromLatin1(icaltime_as_ical_string(o.raw)) + QLatin1Char(' ')
                       + o.start.toString(Qt::ISODate) + QLatin1Char(' ') + QString::number(o.length);
    w.truncated = e.truncated;
    w.problem = e.problem;
    return w;
}

// Where two walks part, for the message of a failure.
QByteArray firstDifference(const Walked &ours, const Walked &theirs)
{
    // i stops at the first unequal line or at the end of the shorter list. QStringList::value
    // returns an empty string past the end, so a walk that merely stops early shows an empty side
    // in the message.
    qsizetype i = 0;
    while (i < ours.lines.size() && i < theirs.lines.size() && ours.lines.at(i) == theirs.lines.at(i))
        ++i;
    return "\nstart " + QByteArray::number(i) + " of " + QByteArray::number(ours.lines.size()) + " against "
           + QByteArray::number(theirs.lines.size()) + "\nours:    " + ours.lines.value(i).toLatin1()
           + "\nlibical: " + theirs.lines.value(i).toLatin1();
}

// The first starts of the event's rule, from its start and from a few
// days later, step for step as libical's iterator gives them.
bool sameStarts(const QByteArray &text)
{
    ical::Component ev(icalcomponent_new_from_string(text.constData()));
    const ical::ZoneResolver zones(nullptr);
    const ical::EventExpansion expansion(ev.get(), zones);
    // The same start the expansion works from, so both iterators below begin where expand would.
    const icaltimetype start = expansion.start();
    const icalrecurrencetype rule = icalproperty_get_rrule(icalcomponent_get_first_property(ev.get(), ICAL_RRULE_PROPERTY));
    // An invalid QDate compares from the event's own start. The later days test the jump path,
    // with 29 February 2028 among them.
    for (const QDate &day : {QDate(), QDate(2024, 3, 30), QDate(2026, 5, 11), QDate(2026, 6, 30), QDate(2028, 2, 29)}) {
        // Built again for each day, because jumpTo and next move its position. Sharing one across
        // passes would start each pass where the last one stopped.
        std::optional<ical::PlainRule> ours = ical::PlainRule::of(rule, start, zones);
        if (!ours)
            return true; // a time of day the clocks skip: libical's own
        icalrecur_iterator *theirs = icalrecur_iterator_new(rule, start);
        // Both sides jump only when the day falls after the start's date. A day on or before the
        // start is therefore walked from the start, like the invalid day.
        if (day.isValid() && QDate(start.year, start.month, start.day) < day) {
            // Copying start keeps its zone and its date or date-time kind. Only the day changes,
            // moved to midnight, so libical's restart point matches the day given to jumpTo.
            icaltimetype at = start;
            at.year = day.year();
            at.month = day.month();
            at.day = day.day();
            at.hour = at.minute = at.second = 0;
            icalrecur_iterator_set_start(theirs, at);
            ours->jumpTo(day);
        }
        bool same = true;
        // At most 40 steps, and the loop stops at the first mismatch. The two values are compared
        // before the null-time check, so libical's end must fall on the same step as ours.
        for (int i = 0; i < 40 && same; ++i) {
            const icaltimetype a = ours->next(), b = icalrecur_iterator_next(theirs);
            same = qstrcmp(icaltime_as_ical_string(a), icaltime_as_ical_string(b)) == 0;
            if (!same)
                qWarning("from %s: %s against %s", qPrintable(day.toString(Qt::ISODate)), icaltime_as_ical_string(a),
                         icaltime_as_ical_string(b));
            if (icaltime_is_null_time(b))
                break;
        }
        // Freed before the early return, so a mismatch does not leave the iterator allocated.
        icalrecur_iterator_free(theirs);
        if (!same)
            return false;
    }
    return true;
}

// Builds a minimal VEVENT with CRLF line ends and a fixed UID, then the start pair and the rule.
// rule brings its own "RRULE:" prefix.
QByteArray eventText(const Start &s, const QByteArray &rule)
{
    return QByteArray("BEGIN:VEVENT\r\nUID:x\r\n") + s.line + "\r\n" + s.dtend + "\r\n" + rule + "\r\nEND:VEVENT\r\n";
}

} // namespace

class TestRuleExpansion : public QObject {
    Q_OBJECT

private slots:
    // Qt runs this once, before the first test function.
    void initTestCase()
    {
        useRomeTime();
        ical::init();
    }

    // One row per frequency. Each row runs the whole start, interval and UNTIL table in
    // startsAreLibicals.
    void startsAreLibicals_data()
    {
        QTest::addColumn<QByteArray>("freq");
        for (const char *f : {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"})
            QTest::newRow(f) << QByteArray(f);
    }

    // Per frequency this makes 15 starts × 3 intervals × 8 UNTIL forms = 360 rules. Each rule is
    // checked step by step by sameStarts, then walked both ways over the 4 ranges, so 1440 pairs
    // of walks per row.
    void startsAreLibicals()
    {
        QFETCH(QByteArray, freq);
        int compared = 0;
        for (const Start &s : Starts) {
            for (const char *interval : {"", ";INTERVAL=2", ";INTERVAL=3"}) {
                for (const char *until : Untils) {
                    // UNTIL comes before INTERVAL, for example
                    // "RRULE:FREQ=DAILY;UNTIL=20230615;INTERVAL=2". The empty entry of Untils
                    // gives a rule with no end.
                    const QByteArray rule = "RRULE:FREQ=" + freq + until + interval;
                    const QByteArray text = eventText(s, rule);
                    QVERIFY2(sameStarts(text), (s.line + (' ' + rule)).constData());
                    for (const Range &range : Ranges) {
                        const Walked ours = walk(text, range, true), theirs = walk(text, range, false);
                        const QByteArray where = QByteArray(s.line) + ' ' + rule + " from "
                                                 + range.from.toString(Qt::ISODate).toLatin1();
                        // The lines are compared first, with the first difference in the message.
                        // truncated and problem are checked on their own, so a walk can fail on
                        // the flag or the message alone.
                        QVERIFY2(ours.lines == theirs.lines, (where + firstDifference(ours, theirs)).constData());
                        QVERIFY2(ours.truncated == theirs.truncated, where.constData());
                        QVERIFY2(ours.problem == theirs.problem, where.constData());
                        compared += ours.lines.size();
                    }
                }
            }
        }
        // If every walk came out empty, all the comparisons above would pass. This count rules
        // that out.
        QVERIFY(compared > 100);
    }

    // Far from today: the jump lands in the iterator's last year, or the
    // start lies beyond it (libical then gives nothing but the start).
    void startsAreLibicalsAtTheEndsOfTime_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QDate>("from");
        QTest::newRow("into the last year")
            << eventText({"DTSTART:00010131T100000", "DTEND:00010131T110000"}, "RRULE:FREQ=MONTHLY") << QDate(2582, 6, 1);
        QTest::newRow("days to its end")
            << eventText({"DTSTART;VALUE=DATE:20000101", "DTEND;VALUE=DATE:20000102"}, "RRULE:FREQ=DAILY;INTERVAL=3")
            << QDate(2582, 12, 20);
        QTest::newRow("start beyond it")
            << eventText({"DTSTART:25900101T100000", "DTEND:25900101T110000"}, "RRULE:FREQ=YEARLY") << QDate(2590, 1, 1);
        QTest::newRow("range beyond it")
            << eventText({"DTSTART:20200101T100000", "DTEND:20200101T110000"}, "RRULE:FREQ=WEEKLY") << QDate(2700, 1, 1);
        QTest::newRow("Julian start")
            << eventText({"DTSTART;TZID=Europe/Rome:10100208T131500", "DTEND;TZID=Europe/Rome:10100208T141500"},
                         "RRULE:FREQ=WEEKLY;INTERVAL=2")
            << QDate(2026, 6, 15);
        QTest::newRow("Gregorian from its first day")
            << eventText({"DTSTART:15821015T100000", "DTEND:15821015T110000"}, "RRULE:FREQ=WEEKLY;INTERVAL=3")
            << QDate(2026, 6, 15);
        QTest::newRow("its first whole year")
            << eventText({"DTSTART:15830107T100000", "DTEND:15830107T110000"}, "RRULE:FREQ=DAILY;INTERVAL=3")
            << QDate(2026, 6, 15);
        QTest::newRow("year one")
            << eventText({"DTSTART:00010101T100000", "DTEND:00010101T110000"}, "RRULE:FREQ=WEEKLY;INTERVAL=3")
            << QDate(1, 3, 1);
    }

    void startsAreLibicalsAtTheEndsOfTime()
    {
        QFETCH(QByteArray, text);
        QFETCH(QDate, from);
        // A year from the row's day, with 500 as the limit. Even DAILY;INTERVAL=3, at about 122
        // starts a year, stays below it.
        const Range range{from, from.addYears(1), 500};
        const Walked ours = walk(text, range, true), theirs = walk(text, range, false);
        QCOMPARE(ours.lines, theirs.lines);
        QCOMPARE(ours.truncated, theirs.truncated);
        QCOMPARE(ours.problem, theirs.problem);
    }

    // The rules the export writes are all walked here; anything more goes
    // to libical.
    void onlyPlainRulesAreWalkedHere()
    {
        // A floating start, so no zone enters the question of which rules qualify.
        const icaltimetype start = icaltime_from_string("20260131T100000");
        const ical::ZoneResolver zones(nullptr);
        // These use only FREQ, INTERVAL and UNTIL, as a date or a UTC time. Each must give a
        // PlainRule.
        for (const char *plain : {"FREQ=DAILY", "FREQ=WEEKLY;INTERVAL=2", "FREQ=MONTHLY;UNTIL=20270131T225959Z",
                                  "FREQ=YEARLY;UNTIL=20300101;INTERVAL=3"})
            QVERIFY2(ical::PlainRule::of(icalrecurrencetype_from_string(plain), start, zones), plain);
        // Each of these adds one thing beyond those parts: HOURLY, COUNT, a BY part, WKST, or
        // RSCALE with SKIP. Each must be refused.
        for (const char *other : {"FREQ=HOURLY", "FREQ=DAILY;COUNT=3", "FREQ=WEEKLY;BYDAY=MO,WE",
                                  "FREQ=MONTHLY;BYMONTHDAY=-1", "FREQ=YEARLY;BYMONTH=2", "FREQ=DAILY;BYHOUR=9",
                                  "FREQ=MONTHLY;BYSETPOS=1;BYDAY=MO", "FREQ=WEEKLY;INTERVAL=2;WKST=SU",
                                  "RSCALE=GREGORIAN;FREQ=YEARLY;SKIP=FORWARD"}) {
            icalrecurrencetype rule = icalrecurrencetype_from_string(other);
            // Read before the free, and the free comes before QVERIFY2. A failing QVERIFY2 returns
            // from the test at once and would skip the free.
            const bool walkedHere = ical::PlainRule::of(rule, start, zones).has_value();
            free(rule.rscale); // the reading's own copy of the calendar's name
            QVERIFY2(!walkedHere, other);
        }
    }
};

QTEST_GUILESS_MAIN(TestRuleExpansion)
#include "tst_ruleexpansion.moc"
