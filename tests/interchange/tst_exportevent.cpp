// The export's two writers of one VEVENT agree byte for byte: the text
// written line by line and libical's writing of the component built from
// the same appointment, days added and removed included; and the days the
// text writer gives an event's rule are libical's.

#include "CalendarFixture.h"
#include "interchange/EventExpansion.h"
#include "interchange/ExportEvent.h"
#include "agenda/TimeText.h"

#include <QtTest>

using namespace vk;
using namespace vk::exportrow;
using namespace vk::test;

namespace {

// Builds a one-line appointment called "Impegno" on the given date; the end time is kept only when
// a start time is given, so row(kind, d, {}, t) yields a row with no times at all and is written
// as an all-day event.
Row row(Kind kind, const QDate &start, std::optional<QTime> from = {}, std::optional<QTime> to = {})
{
    Row r;
    r.kind = kind;
    r.id = QStringLiteral("Impegno");
    r.datefull = start;
    r.from = from;
    r.to = from ? to : std::nullopt;
    return r;
}

// Writes the event the libical way: EventComponent builds the VEVENT, each excluded and then each
// added day is attached as an EXDATE or RDATE in list order, and libical serializes the whole. The
// buffer from icalcomponent_as_ical_string_r belongs to the caller, so it is copied into the
// QByteArray and then freed.
QByteArray componentText(const EventComponent &c, const Row &r, const Shape &s, const QList<QDate> &ex,
                         const QList<QDate> &rd)
{
    ical::Component ev(c.event(r, s, QStringLiteral("4d7c1a52-8a8e-4c7e-9a0e-1f2a3b4c5d6e")));
    for (const QDate &d : ex)
        c.addDate(ev.get(), ICAL_EXDATE_PROPERTY, d, r);
    for (const QDate &d : rd)
        c.addDate(ev.get(), ICAL_RDATE_PROPERTY, d, r);
    char *text = icalcomponent_as_ical_string_r(ev.get());
    const QByteArray out(text);
    icalmemory_free_buffer(text);
    return out;
}

} // namespace

class TestExportEvent : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useRomeTime();
        // The ical layer is set up once here, before any case builds a component or asks for the
        // local zone.
        ical::init();
    }

    // Each case in a zone of its own name and on a system that runs on UTC
    // (times then end in "Z").
    void textIsLibicalsText_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("zone");
        const char *names[] = {"all day", "timed with end", "timed without end", "weekly until, alternate",
                               "monthly until, timed", "yearly every other", "daily torment", "period of days",
                               "texts to escape and fold", "web address, suspended, announced ahead",
                               "empty description and accents", "advance of a week"};
        // Twelve names under two zones make 24 rows. The index picks the branch in
        // textIsLibicalsText's switch, so the order of the names must follow the case labels, with
        // index 0 being the all-day default.
        for (const char *zone : {"Europe/Rome", "UTC"})
            for (int i = 0; i < int(sizeof(names) / sizeof(names[0])); ++i)
                QTest::addRow("%s, %s", names[i], zone) << i << QByteArray(zone);
    }

    void textIsLibicalsText()
    {
        QFETCH(int, index);
        QFETCH(QByteArray, zone);
        // tzset makes the C library read TZ again. The scope guard puts Rome back even when a
        // QCOMPARE returns early, so the following rows and tests still run in their zone.
        qputenv("TZ", zone);
        tzset();
        const auto rome = qScopeGuard([] { useRomeTime(); });
        // This is the precondition the "Z" rows rely on: ical::localZone gives libical's UTC zone
        // exactly when the process runs on UTC.
        QVERIFY((ical::localZone() == icaltimezone_get_utc_timezone()) == (zone == "UTC"));
        CalendarExportOptions o;
        o.today = QDate(2026, 6, 15);
        const QTime ten(10, 0), half(11, 30);
        Row r = row(Kind::OneShot, QDate(2026, 7, 1));
        Shape s;
        switch (index) {
        case 1: r = row(Kind::OneShot, QDate(2026, 7, 1), ten, half); break;
        case 2: r = row(Kind::OneShot, QDate(2026, 12, 1), ten); break;
        case 3:
            r = row(Kind::Weekly, QDate(2026, 3, 2), ten, half);
            s.freq = ICAL_WEEKLY_RECURRENCE;
            // An interval of 2 on a weekly rule is the alternate-weeks case, ending on the until
            // date.
            s.interval = 2;
            s.until = QDate(2026, 11, 30);
            break;
        case 4:
            r = row(Kind::Monthly, QDate(2026, 1, 28), QTime(23, 45));
            s.freq = ICAL_MONTHLY_RECURRENCE;
            s.until = QDate(2027, 3, 28);
            break;
        case 5:
            r = row(Kind::Yearly, QDate(2024, 12, 28));
            s.freq = ICAL_YEARLY_RECURRENCE;
            s.interval = 2;
            break;
        case 6:
            r = row(Kind::OneShot, QDate(2026, 6, 10));
            s.freq = ICAL_DAILY_RECURRENCE;
            break;
        // A one-shot row with lastAllDay set is a run of whole days, from 10 August through 20
        // August.
        case 7: r = row(Kind::OneShot, QDate(2026, 8, 10)); s.lastAllDay = QDate(2026, 8, 20); break;
        case 8:
            r = row(Kind::Weekly, QDate(2026, 6, 16), ten);
            // Commas, semicolons, a backslash, quotes, non-Latin text and a trailing space all
            // need escaping, and the 70 extra characters push the line past the length at which it
            // must be folded.
            r.id = QStringLiteral("Corso, di; nuoto\\ \"a\" 日本 ") + QString(70, QLatin1Char('x'));
            r.note = QStringLiteral("Riga uno\nriga: due\r\nriga tre");
            s.freq = ICAL_WEEKLY_RECURRENCE;
            break;
        case 9:
            r = row(Kind::Monthly, QDate(2026, 2, 3), ten, half);
            r.allegato = QStringLiteral("https://example.org/a,b;c");
            r.sospeso = true;
            r.anticipa = true;
            s.freq = ICAL_MONTHLY_RECURRENCE;
            break;
        case 10:
            r = row(Kind::Yearly, QDate(2026, 9, 9));
            r.id = QStringLiteral("Compleanno di Niccolò");
            r.anticipa = true;
            s.freq = ICAL_YEARLY_RECURRENCE;
            break;
        case 11:
            o.advanceDays = 7;
            r = row(Kind::OneShot, QDate(2026, 9, 9), ten);
            r.anticipa = true;
            break;
        }
        // Each case gets its own row number, from 1 to 12.
        r.codimp = index + 1;
        s.start = r.datefull;
        const QDateTime stamp(QDate(2026, 6, 15), QTime(8, 30), Qt::UTC);
        // Both writers share the same options, zone and DTSTAMP. Any byte that differs therefore
        // comes from how they write, not from what they were given.
        const EventComponent component(o, ical::localZone(), stamp);
        const EventText text(o, ical::localZone(), component);
        // Every row here must be a shape the text writer takes. The shapes it refuses are covered
        // by otherShapesAreLeftToLibical.
        QVERIFY(text.handles(r, s));
        // The extra days are derived from the start. For case 3, a start on 2026-03-02 gives
        // EXDATEs on 03-09 and 03-16 and an RDATE on 03-03.
        const QList<QDate> ex{s.start.addDays(7), s.start.addDays(14)};
        const QList<QDate> rd{s.start.addDays(1)};
        QCOMPARE(text.event(r, s, QStringLiteral("4d7c1a52-8a8e-4c7e-9a0e-1f2a3b4c5d6e"), ex, rd),
                 componentText(component, r, s, ex, rd));

        // The days of its rule over two years, as libical expands them.
        const QDate first(2026, 6, 15), last(2028, 6, 14);
        ical::Component ev(component.event(r, s, QStringLiteral("x")));
        const ical::ZoneResolver zones(nullptr);
        // The component gets a throwaway UID, since only its days matter. The expansion is sorted
        // because calendarDays is compared as an ordered list.
        QList<QDate> theirs = ical::EventExpansion(ev.get(), zones).expand(first, last, 5000).days().values();
        std::sort(theirs.begin(), theirs.end());
        QCOMPARE(calendarDays(r, s, first, last), theirs);
    }

    void storedTimesReadAsTheParserReadsThem()
    {
        for (const char *t : {"09:30", "23:59", "00:00", "09.30", "  :  ", "  .  ", "", "24:00", "12:60", "9:30",
                              " 9:30", "09:30:15", "09:3x", "x9:30", "0930", "09:30 ", "\u0669\u0669:30", "09\u200b30"}) {
            // storedTime must agree with the parser on every input: well-formed times, other
            // separators, blanks, out-of-range hours and minutes, seconds, stray spaces or
            // letters, and non-ASCII characters.
            const QString text = QString::fromUtf8(t);
            QCOMPARE(storedTime(text), timetext::parse(text));
        }
    }

    // These shapes must be refused by the text writer: a monthly start on the 31st, a yearly start
    // on 29 February, and a time range whose end is earlier than its start. With no local zone, a
    // timed event is refused as well, while an all-day one is still taken.
    void otherShapesAreLeftToLibical()
    {
        CalendarExportOptions o;
        const EventComponent component(o, ical::localZone(), QDateTime::fromSecsSinceEpoch(0));
        const EventText text(o, ical::localZone(), component);
        Shape s;
        s.start = QDate(2026, 1, 31);
        s.freq = ICAL_MONTHLY_RECURRENCE;
        QVERIFY(!text.handles(row(Kind::Monthly, s.start), s)); // months that lack the day
        s.start = QDate(2024, 2, 29);
        s.freq = ICAL_YEARLY_RECURRENCE;
        QVERIFY(!text.handles(row(Kind::Yearly, s.start), s));
        s.start = QDate(2026, 10, 24);
        s.freq = ICAL_NO_RECURRENCE;
        QVERIFY(!text.handles(row(Kind::OneShot, s.start, QTime(22, 30), QTime(1, 0)), s)); // ends the next day
        const EventText floating(o, nullptr, component);
        QVERIFY(!floating.handles(row(Kind::OneShot, s.start, QTime(10, 0)), s));
        QVERIFY(floating.handles(row(Kind::OneShot, s.start), s));
    }
};

QTEST_GUILESS_MAIN(TestExportEvent)
#include "tst_exportevent.moc"
