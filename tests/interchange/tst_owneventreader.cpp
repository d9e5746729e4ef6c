// The short way to an event of the program's own shapes: whatever it reads
// equals what libical's parser makes of the same lines, property by
// property and field by field; the export's every shape takes it; any other
// line leaves the event to libical.

#include "CalendarFixture.h"
#include "interchange/CalendarExport.h"
#include "interchange/IcsReader.h"
#include "interchange/OwnEventReader.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QtTest>

using namespace vk;
using namespace vk::test;
using namespace vk::ical;

namespace {

// Every line ending becomes CRLF. Existing CRLFs are first collapsed to LF so the second replace
// does not double them; for example "a\r\nb\n" becomes "a\r\nb\r\n".
QByteArray calendar(const QByteArray &body)
{
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Prova//IT\n" + body + "END:VCALENDAR\n";
    return text.replace("\r\n", "\n").replace("\n", "\r\n");
}

QString timeText(const icaltimetype &t)
{
    // With no zone the field reads "-", and a zone without a TZID reads "?". Two parses therefore
    // differ here whenever one binds a zone and the other does not.
    const char *zone = t.zone ? icaltimezone_get_tzid(const_cast<icaltimezone *>(t.zone)) : "-";
    return QStringLiteral("%1-%2-%3 %4:%5:%6 date=%7 dst=%8 zone=%9")
        .arg(t.year)
        .arg(t.month)
        .arg(t.day)
        .arg(t.hour)
        .arg(t.minute)
        .arg(t.second)
        .arg(t.is_date)
        .arg(t.is_daylight)
        .arg(QString::fromUtf8(zone ? zone : "?"));
}

// Everything of a component the import can reach: kinds, parameters, values
// as written and, for times and rules, their fields.
QStringList fields(icalcomponent *c)
{
    QStringList out;
    // An event neither path built shows as one marker line, so that the two lists still line up.
    if (!c)
        return {QStringLiteral("(nessuno)")};
    out << QStringLiteral("BEGIN %1").arg(QString::fromLatin1(icalcomponent_kind_to_string(icalcomponent_isa(c))));
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY)) {
        icalvalue *v = icalproperty_get_value(p);
        QString line = QString::fromLatin1(icalproperty_get_property_name(p)) + QLatin1Char(' ')
                       + QString::fromLatin1(icalvalue_kind_to_string(icalvalue_isa(v)));
        for (icalparameter *a = icalproperty_get_first_parameter(p, ICAL_ANY_PARAMETER); a;
             a = icalproperty_get_next_parameter(p, ICAL_ANY_PARAMETER))
            line += QStringLiteral(" [%1]").arg(QString::fromUtf8(icalparameter_as_ical_string(a)));
        line += QStringLiteral(" = ") + QString::fromUtf8(icalvalue_as_ical_string(v));
        // Next to the value as written, the parsed fields of times, periods, rules and durations
        // are printed. This way a difference in fields such as is_date, is_daylight or the zone
        // shows up even when the written text matches.
        switch (icalvalue_isa(v)) {
        case ICAL_DATE_VALUE:
        case ICAL_DATETIME_VALUE:
            line += QStringLiteral(" | ") + timeText(icalvalue_get_datetime(v));
            break;
        case ICAL_DATETIMEPERIOD_VALUE:
            // For a period, only the time field of the value is printed.
            line += QStringLiteral(" | ") + timeText(icalvalue_get_datetimeperiod(v).time);
            break;
        case ICAL_RECUR_VALUE: {
            const icalrecurrencetype r = icalvalue_get_recur(v);
            line += QStringLiteral(" | freq=%1 interval=%2 count=%3 until ").arg(r.freq).arg(r.interval).arg(r.count)
                    + timeText(r.until);
            break;
        }
        case ICAL_DURATION_VALUE:
            line += QStringLiteral(" | %1 s").arg(icaldurationtype_as_int(icalvalue_get_duration(v)));
            break;
        default:
            break;
        }
        out << line;
    }
    // Sub-components such as VALARM are dumped recursively after the parent's properties, so the
    // order of alarms is compared as well.
    for (icalcomponent *sub = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); sub;
         sub = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        out << fields(sub);
    // The complete serialized component comes last, and libical's buffer is freed after it has
    // been copied.
    char *text = icalcomponent_as_ical_string_r(c);
    out << QString::fromUtf8(text);
    icalmemory_free_buffer(text);
    return out;
}

struct Read {
    QList<QStringList> fields;
    QStringList texts;   // SUMMARY and DESCRIPTION as the import gets them
    QStringList remarks;
    // There is one flag per event read, telling whether the short way took it.
    QList<bool> own;
};

Read readAll(const QByteArray &file, bool ownShapes)
{
    QByteArray bytes = file;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    IcsReader reader;
    // Without own shapes, every event is left to libical. That makes this read the reference the
    // short way is held to.
    reader.setOwnShapes(ownShapes);
    Read r;
    // If the scan refuses the file, only the refusal is recorded and every per-event list stays
    // empty.
    if (!reader.scan(in)) {
        r.remarks << reader.refusal();
        return r;
    }
    for (const EventSpan &span : reader.events()) {
        const ParsedEvent ev = reader.read(in, span);
        // The stand-in of a long text is the reader's own.
        static const QRegularExpression token(QStringLiteral("velmora-testo-lungo-[0-9a-z]+-"));
        // Replacing the token with a fixed text makes the comparison independent of the suffix
        // that follows it.
        r.fields << fields(ev.component()).replaceInStrings(token, QStringLiteral("(testo lungo)"));
        // Texts are recorded only when a component exists, while remarks, the problem and the own
        // flag are recorded for every event.
        if (ev.component())
            r.texts << ev.text(icalcomponent_get_summary(ev.component()))
                    << ev.text(icalcomponent_get_description(ev.component()));
        r.remarks << ev.remarks << ev.problem;
        r.own << ev.ownShape;
    }
    return r;
}

// The file is read twice, the fast way and the reference way. The fast read's flags must match the
// expected ones, and the reference must never report the short way. The dumps, texts and remarks
// of the two must then match.
void compareBothWays(const QByteArray &file, const QList<bool> &own)
{
    const Read fast = readAll(file, true);
    const Read reference = readAll(file, false);
    QCOMPARE(fast.own, own);
    QVERIFY(!reference.own.contains(true));
    QCOMPARE(fast.fields.size(), reference.fields.size());
    // Comparing event by event makes a failure point at the event whose dump differs, not at the
    // whole list.
    for (qsizetype i = 0; i < fast.fields.size(); ++i)
        QCOMPARE(fast.fields.at(i), reference.fields.at(i));
    QCOMPARE(fast.texts, reference.texts);
    QCOMPARE(fast.remarks, reference.remarks);
}

// Every event gets the same UID and DTSTAMP, and the lines under test sit between them and
// END:VEVENT.
QByteArray vevent(const QByteArray &lines)
{
    return "BEGIN:VEVENT\nUID:e1@velmora\nDTSTAMP:20260601T000000Z\n" + lines + "\nEND:VEVENT\n";
}

// The zone definition is written into the file here, so that one case gives the parser a VTIMEZONE
// for its TZID while another case has a TZID with none.
const QByteArray Rome = "BEGIN:VTIMEZONE\nTZID:Europe/Rome\nBEGIN:STANDARD\nDTSTART:19701025T030000\n"
                        "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
                        "END:STANDARD\nBEGIN:DAYLIGHT\nDTSTART:19700329T020000\n"
                        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
                        "END:DAYLIGHT\nEND:VTIMEZONE\n";

} // namespace

class TestOwnEventReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useRomeTime(); }

    // Each row is a calendar and one expected flag that holds for every event in it.
    void readsWhatLibicalReads_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("own"); // takes the short way

        QTest::newRow("tutto il giorno")
            << calendar(vevent("SUMMARY:Gita\nCATEGORIES:Singoli\nDTSTART;VALUE=DATE:20260710\n"
                              "DTEND;VALUE=DATE:20260713"))
            << true;
        QTest::newRow("fuso, alterna, eccezioni, avvisi")
            << calendar(Rome
                        + vevent("SUMMARY:Bisettimanale\\, di\\; lunedì\\\\ é 日本\n"
                                "DESCRIPTION:prima riga\\nseconda\\N: riga\n"
                                "DTSTART;TZID=Europe/Rome:20260302T100000\nDTEND;TZID=Europe/Rome:20260302T113000\n"
                                "RRULE:FREQ=WEEKLY;UNTIL=20270301T225959Z;INTERVAL=2\n"
                                "EXDATE;TZID=Europe/Rome:20260316T100000\nRDATE;TZID=Europe/Rome:20260317T100000\n"
                                "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Bisettimanale\nTRIGGER:PT0S\nEND:VALARM\n"
                                "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Bisettimanale\nTRIGGER:-P7D\nEND:VALARM"))
            << true;
        // This event names a zone that the file does not define.
        QTest::newRow("fuso senza VTIMEZONE")
            << calendar(vevent("SUMMARY:x\nDTSTART;TZID=America/New_York:20260617T090000")) << true;
        QTest::newRow("UTC e fluttuante")
            << calendar(vevent("SUMMARY:UTC\nDTSTART:20260617T070000Z\nDTEND:20260617T080000Z\n"
                              "RRULE:FREQ=DAILY;UNTIL=20260625T060000Z")
                        + vevent("SUMMARY:Fluttuante\nDTSTART:20260617T090000\n"
                                "RRULE:FREQ=MONTHLY;UNTIL=20291231T235959\nEXDATE:20260717T090000\n"
                                "RDATE:20260718T090000"))
            << true;
        // Alarm triggers here are negative and positive, in weeks and in days with hours, minutes
        // and seconds. The start is 29 February with an every-other-year rule and dates both added
        // and taken out.
        QTest::newRow("annuale, date aggiunte e tolte")
            << calendar(vevent("SUMMARY:29 febbraio\nDTSTART;VALUE=DATE:20240229\nDTEND;VALUE=DATE:20240301\n"
                              "RRULE:FREQ=YEARLY;UNTIL=20300101;INTERVAL=2\nEXDATE;VALUE=DATE:20260228\n"
                              "RDATE;VALUE=DATE:20270301\nBEGIN:VALARM\nTRIGGER:-PT15M\nEND:VALARM\n"
                              "BEGIN:VALARM\nTRIGGER:P2W\nEND:VALARM\nBEGIN:VALARM\nTRIGGER:-P1DT2H30M10S\nEND:VALARM"))
            << true;
        // The folded continuation lines start with a space or a tab, and a trailing space sits
        // before a fold. This still counts as the short way.
        QTest::newRow("righe ripiegate")
            << calendar(vevent("SUMMARY:Una riunione dal titolo lungo che libical ripiega a settantacinqu\n"
                              " e byte\nDESCRIPTION:caffè \n è tè\\n\n\t ancora\nDTSTART;VALUE=DATE:20260701"))
            << true;
        // A series and a moved occurrence of it (RECURRENCE-ID) come as two separate events, and
        // both take the short way.
        QTest::newRow("ripetizione modificata")
            << calendar(vevent("SUMMARY:Serie\nDTSTART:20260617T090000\nRRULE:FREQ=WEEKLY")
                        + vevent("SUMMARY:Spostata\nRECURRENCE-ID:20260624T090000\nDTSTART:20260625T090000"))
            << true;
        // The description exceeds IcsLimits::MaxLineBytes by 10 bytes, so the reader sets it aside
        // under a token that fields() replaces.
        QTest::newRow("testo lungo messo da parte")
            << calendar(vevent("SUMMARY:Lungo\nDESCRIPTION:" + QByteArray(IcsLimits::MaxLineBytes + 10, 'a')
                              + "\nDTSTART;VALUE=DATE:20260701"))
            << true;
        // An impossible day, month and hour still take the short way. What is checked is only that
        // both paths make the same of them.
        QTest::newRow("data che non esiste")
            << calendar(vevent("SUMMARY:x\nDTSTART;VALUE=DATE:20260230\nDTEND:20261399T250000")) << true;
        // The file is Windows-1252: its lines reach the reader in UTF-8.
        QTest::newRow("Windows-1252") << calendar(vevent("SUMMARY:caff\xE8\nDTSTART;VALUE=DATE:20260701")) << true;

        // Anything else goes to libical.
        const std::pair<const char *, QByteArray> others[] = {
            {"nome minuscolo", "summary:minuscolo\nDTSTART;VALUE=DATE:20260701"},
            {"parametro di lingua", "SUMMARY;LANGUAGE=it:x\nDTSTART;VALUE=DATE:20260701"},
            {"virgola non protetta", "SUMMARY:virgola, non protetta\nDTSTART;VALUE=DATE:20260701"},
            {"virgolette", "SUMMARY:\"virgolette\"\nDTSTART;VALUE=DATE:20260701"},
            {"escape sconosciuto", "SUMMARY:x\\tabulazione\nDTSTART;VALUE=DATE:20260701"},
            {"spazio in fondo", "SUMMARY:caffè \nDTSTART;VALUE=DATE:20260701"},
            {"TZID tra virgolette", "SUMMARY:x\nDTSTART;TZID=\"Europe/Rome\":20260701T100000"},
            {"TZID e UTC", "SUMMARY:x\nDTSTART;TZID=Europe/Rome:20260701T100000Z"},
            {"data senza VALUE", "SUMMARY:x\nDTSTART:20260701"},
            {"VALUE=DATE con ora", "SUMMARY:x\nDTSTART;VALUE=DATE:20260701T100000"},
            {"data di soli zeri", "SUMMARY:x\nDTSTART;VALUE=DATE:20260701\nRDATE;VALUE=DATE:00000000"},
            {"anno oltre il 3000", "SUMMARY:x\nDTSTART;VALUE=DATE:20260701\nRDATE;VALUE=DATE:35880101"},
            {"fine oltre il 3000", "SUMMARY:x\nDTSTART:20260701T100000\nRRULE:FREQ=DAILY;UNTIL=30010101T000000Z"},
            {"più date in una riga", "SUMMARY:x\nDTSTART;VALUE=DATE:20260701\nEXDATE;VALUE=DATE:20260708,20260715"},
            {"BYDAY", "SUMMARY:x\nDTSTART;VALUE=DATE:20260701\nRRULE:FREQ=WEEKLY;BYDAY=WE"},
            {"COUNT", "SUMMARY:x\nDTSTART;VALUE=DATE:20260701\nRRULE:FREQ=WEEKLY;COUNT=3"},
            {"FREQ non prima", "SUMMARY:x\nDTSTART;VALUE=DATE:20260701\nRRULE:INTERVAL=2;FREQ=WEEKLY"},
            {"DURATION", "SUMMARY:x\nDTSTART:20260701T100000\nDURATION:PT1H"},
            {"STATUS", "SUMMARY:x\nDTSTART:20260701T100000\nSTATUS:CANCELLED"},
            {"ATTACH", "SUMMARY:x\nDTSTART:20260701T100000\nATTACH:https://example.org/x"},
            {"TRIGGER RELATED", "SUMMARY:x\nDTSTART:20260701T100000\nBEGIN:VALARM\nTRIGGER;RELATED=END:-PT5M\nEND:VALARM"},
            {"TRIGGER a un'ora", "SUMMARY:x\nDTSTART:20260701T100000\nBEGIN:VALARM\nTRIGGER:20260701T080000Z\nEND:VALARM"},
            {"componente annidato", "SUMMARY:x\nDTSTART:20260701T100000\nBEGIN:VTODO\nSUMMARY:dentro\nEND:VTODO"},
            {"data con un seguito ripiegato", "SUMMARY:x\nDTSTART;VALUE=DATE:20260701\n SUMMARY:dopo uno spazio"},
        };
        // Each body is a single event that must be refused by the short way, so the reader leaves
        // it to libical.
        for (const auto &[name, body] : others)
            QTest::newRow(name) << calendar(vevent(body)) << false;
    }

    void readsWhatLibicalReads()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, own);
        const Read fast = readAll(file, true);
        // The expected flag is repeated once for each event the fast read found.
        compareBothWays(file, QList<bool>(fast.own.size(), own));
        // If nothing were read, the comparisons above would pass with empty lists. This check
        // makes sure at least one event was actually read.
        QVERIFY(!fast.own.isEmpty());
    }

    // Every appointment the export writes takes the short way and reads as
    // libical reads it.
    void theExportTakesTheShortWay()
    {
        CalendarArchive a;
        a.addEveryShape();
        const QString Y = QStringLiteral("Y");
        // This adds a suspended weekly appointment with a start time.
        a.weekly("Settimanale sospeso", {2026, 3, 3}, {}, {{"orario", QStringLiteral("18:00")}, {"sospeso", Y}});
        // This event starts at 23:00 and ends at 01:00, so it goes past midnight.
        a.oneShot("Fino a mezzanotte", {2027, 4, 2},
                  {{"orario", QStringLiteral("23:00")}, {"orario2", QStringLiteral("01:00")}});
        // A 200-character note with a semicolon makes the export both escape and fold the line.
        a.oneShot("Note lunghe", {2027, 5, 2}, {{"note", QStringLiteral("ripiegate; ") + QString(200, QLatin1Char('x'))}});
        CalendarExportOptions eo;
        eo.today = QDate(2026, 6, 15);
        const QByteArray ics = CalendarExport(a.db(), calendarClock(), eo).build().ics;
        // These checks make sure the export actually contains zoned times and excluded days, so
        // those forms get tested by the short way.
        QVERIFY(ics.contains("TZID=Europe/Rome"));
        QVERIFY(ics.contains("EXDATE"));
        // All but the web address (ATTACH), which libical reads.
        QList<bool> own;
        // Each event's text runs from its BEGIN:VEVENT to the next END:VEVENT. It is expected to
        // take the short way unless that text contains ATTACH.
        for (qsizetype at = ics.indexOf("BEGIN:VEVENT"); at >= 0; at = ics.indexOf("BEGIN:VEVENT", at + 1))
            own << !ics.mid(at, ics.indexOf("END:VEVENT", at) - at).contains("ATTACH");
        // There are twelve events in all, counting the three added here, and exactly one of them
        // carries ATTACH.
        QCOMPARE(own.size(), 12);
        QCOMPARE(own.count(false), 1);
        compareBothWays(ics, own);
    }
};

QTEST_GUILESS_MAIN(TestOwnEventReader)
#include "tst_owneventreader.moc"
