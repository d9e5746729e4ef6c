// The calendar export: each appointment's VEVENT, expanded by libical's own
// recurrence iterator, falls on exactly the days the day agenda shows it,
// over the next five years.

#include "CalendarFixture.h"
#include "interchange/CalendarExport.h"
#include "interchange/IcalSupport.h"
#include "store/Uids.h"

#include <QtTest>

using namespace vk;
using namespace vk::test;

namespace {

// Turns a UTF-8 string returned by libical, such as a SUMMARY or a UID, into a QString, so it can
// be compared with the archive's texts, which hold accents, a backslash and CJK characters.
QString text(const char *s) { return QString::fromUtf8(s); }

// Context passed to collect through libical's void pointer: the set of days that one event
// touches, and whether its DTSTART is a date, which decides how each span is read.
struct SpanDays {
    QSet<QDate> *days;
    bool allDay;
};

// Callback for icalcomponent_foreach_recurrence, called once for each occurrence inside the
// window. The component argument goes unused: the span and the SpanDays context carry all it
// needs.
void collect(icalcomponent *, icaltime_span *span, void *data)
{
    auto *d = static_cast<SpanDays *>(data);
    // All-day spans are turned into dates in UTC. Timed ones are turned into dates in the
    // process's local zone, which is Europe/Rome once useRomeTime has run.
    if (d->allDay) {
        // An all-day event covers its days up to the one before its end.
        const QDate from = QDateTime::fromSecsSinceEpoch(span->start, Qt::UTC).date();
        // The end of an all-day span is exclusive. DTSTART 20260701 with DTEND 20260702 gives from
        // = to = 1 July, a single day. A span from 10 March to 13 March covers 10, 11 and 12
        // March.
        const QDate to = QDateTime::fromSecsSinceEpoch(span->end, Qt::UTC).date().addDays(-1);
        // qMax keeps the loop to at least one pass, so a span whose end is not after its start
        // still marks its first day.
        for (QDate x = from; x <= qMax(from, to); x = x.addDays(1))
            d->days->insert(x);
    } else {
        // A timed occurrence counts only on the local day it starts. Notte, from 22:30 on 24
        // October 2026 to 01:00, is therefore placed on the 24th alone.
        d->days->insert(QDateTime::fromSecsSinceEpoch(span->start).date());
    }
}

// What a standard reader makes of the file: for each day of the range, the
// summaries of the events that fall on it, sorted.
QMap<QDate, QStringList> calendarDays(const QByteArray &ics, const QDate &first, const QDate &last)
{
    // libical's own parser reads the exported bytes. If nothing parses, the empty map returned
    // makes firstDifference report the agenda's first day.
    ical::Component cal(icalparser_parse_string(ics.constData()));
    QMap<QDate, QStringList> out;
    if (!cal)
        return out;
    // The window is two days wider on each side than the range asked for. It is built from local
    // midnights and handed to libical in UTC, so occurrences near the edges are not lost to the
    // zone offset. Days outside first..last are dropped again below.
    const icaltimetype from = icaltime_from_timet_with_zone(
        QDateTime(first.addDays(-2), QTime(0, 0)).toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    const icaltimetype to = icaltime_from_timet_with_zone(
        QDateTime(last.addDays(2), QTime(0, 0)).toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    for (icalcomponent *ev = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT); ev;
         ev = icalcomponent_get_next_component(cal.get(), ICAL_VEVENT_COMPONENT)) {
        QSet<QDate> days;
        // A date-valued DTSTART marks the whole event as all-day. collect then reads each of its
        // spans as whole days ending the day before their end.
        SpanDays data{&days, icalcomponent_get_dtstart(ev).is_date != 0};
        // libical applies RRULE, EXDATE and RDATE here by itself, so the days found do not depend
        // on how the export understands its own rules.
        icalcomponent_foreach_recurrence(ev, from, to, collect, &data);
        // Because the days go into a set first, an event adds its summary at most once per day,
        // even when two of its spans cover the same day.
        for (const QDate &d : days)
            if (d >= first && d <= last)
                out[d] << text(icalcomponent_get_summary(ev));
    }
    // Sorted like the lists that agenda() builds, so two maps with the same events on each day
    // compare equal whatever the order of the VEVENTs.
    for (QStringList &l : out)
        l.sort();
    return out;
}

// Walks the union of both maps' days in date order. For the earliest day whose lists differ, it
// returns a line naming the day, the agenda's list and the calendar's. A day missing from one map
// counts as an empty list there. Empty text means the two maps agree.
QString firstDifference(const QMap<QDate, QStringList> &ours, const QMap<QDate, QStringList> &theirs)
{
    QSet<QDate> all;
    for (auto it = ours.cbegin(); it != ours.cend(); ++it)
        all.insert(it.key());
    for (auto it = theirs.cbegin(); it != theirs.cend(); ++it)
        all.insert(it.key());
    QList<QDate> sorted(all.cbegin(), all.cend());
    std::sort(sorted.begin(), sorted.end());
    for (const QDate &d : sorted)
        if (ours.value(d) != theirs.value(d))
            return QStringLiteral("%1: agenda %2, calendario %3")
                .arg(d.toString(Qt::ISODate), ours.value(d).join(QLatin1Char(',')), theirs.value(d).join(QLatin1Char(',')));
    return {};
}

// Returns the first VEVENT of the calendar whose SUMMARY equals the given text, or nullptr when
// none does.
icalcomponent *eventNamed(icalcomponent *cal, const QString &summary)
{
    for (icalcomponent *ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
         ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT))
        if (text(icalcomponent_get_summary(ev)) == summary)
            return ev;
    return nullptr;
}

// Writes every property of the given kind back as its iCalendar line, trimmed of the line ending.
// Tests can then compare parameters and values exactly as written, e.g.
// "DTSTART;TZID=Europe/Rome:20260616T180000".
QStringList propertyLines(icalcomponent *ev, icalproperty_kind kind)
{
    QStringList lines;
    for (icalproperty *p = icalcomponent_get_first_property(ev, kind); p; p = icalcomponent_get_next_property(ev, kind))
        lines << text(icalproperty_as_ical_string(p)).trimmed();
    return lines;
}

const QString Y = QStringLiteral("Y");
// The same day as calendarClock's fixed moment, so the exported window and the agenda window start
// together.
const QDate Today(2026, 6, 15);

// Every export here starts from Today, whatever options the test passes in.
CalendarExportResult exportAll(CalendarArchive &a, CalendarExportOptions o = {})
{
    o.today = Today;
    return CalendarExport(a.db(), calendarClock(), o).build();
}

} // namespace

class TestCalendarExport : public QObject {
    Q_OBJECT

private slots:
    void eachEventFallsOnTheAgendasDaysForFiveYears()
    {
        CalendarArchive a;
        // The time pair is shared by several appointments below. An appointment without orario
        // keeps the fixture's "  :  " and is exported as all-day.
        const QString time = QStringLiteral("10:00"), end = QStringLiteral("11:30");
        // Alternate weeks across the 53-week year 2026, by ISO week parity.
        a.weekly("Bisettimanale pari", {2026, 3, 2}, "PA", {{"orario", time}, {"orario2", end}});
        // Starts on Thursday 1 January 2026, which lies in ISO week 1 of 2026. The rule written
        // for it has to keep matching the agenda's weeks past week 53.
        a.weekly("Bisettimanale dispari", {2026, 1, 1}, "DI");
        // The expiry of 1 March 2027 is a Monday, while the appointment falls on Wednesdays from
        // 17 June 2026. The last occurrence is the last Wednesday before it.
        a.weekly("Settimanale che scade", {2026, 6, 17}, {}, {{"flagscad", Y}, {"scadenza", QDate(2027, 3, 1)}});
        // 15 June 2026 is a Monday, but the stored weekday is Tuesday. The exported rule must fall
        // on whichever days the agenda lists.
        a.weekly("Giorno diverso dalla data", {2026, 6, 15}, {}, {{"dayofweek", QStringLiteral("martedì")}});
        // Weekly on Sundays from 22 March 2026. The next Sunday, 29 March, is when the clock goes
        // forward and 02:30 local time does not exist. The occurrence must still land on that
        // Sunday.
        a.weekly("Domenica all'ora che salta", {2026, 3, 22}, {}, {{"orario", QStringLiteral("02:30")}});
        // All day on Sundays every other week: the calendar's rule meets the
        // Sundays the clock moves on (28 March 2027) in the weeks off.
        a.weekly("Bisettimanale di domenica", {2026, 3, 15}, "DI");
        // Suspended appointments are exported by default and agenda(true) shows them, so this one
        // has to appear on both sides.
        a.weekly("Sospeso", {2026, 6, 16}, {}, {{"sospeso", Y}});
        // Alternate years around New Year, by ISO week-numbering year.
        a.yearly("Biennale 31 dicembre", {2024, 12, 31}, "DI");
        // 1 January 2027 is a Friday in ISO week 53 of 2026. 29 December 2025 is a Monday in ISO
        // week 1 of 2026, and 31 December 2024 lies in week 1 of 2025. Each belongs to the
        // week-numbering year next to its calendar year.
        a.yearly("Biennale 1 gennaio", {2027, 1, 1}, "PA");
        a.yearly("Biennale 29 dicembre", {2025, 12, 29}, "PA");
        a.yearly("Biennale di mezza estate", {2026, 7, 1}, "PA", "SI", {{"orario", time}});
        // 29 February occurs only in 2028 inside the window. The other years must give the same
        // days as the agenda, whichever those are.
        a.yearly("29 febbraio", {2024, 2, 29});
        // Its date lies in 2029, inside the window, with "NO" where the others pass "SI".
        a.yearly("Senza anno d'inizio", {2029, 7, 4}, {}, "NO");
        // The expiry is the yearly date itself, 10 August 2029, so the last occurrence sits on the
        // expiry day.
        a.yearly("Annuale che scade", {2020, 8, 10}, {}, "SI", {{"flagscad", Y}, {"scadenza", QDate(2029, 8, 10)}});
        // Months that lack the day.
        a.monthly("Mensile 31", {2026, 1, 31});
        // Alternate months on the 29th cross February, which has no 29th in 2027, 2029 and 2030
        // (2028 being the only leap year in the window).
        a.monthly("Bimestrale 29", {2026, 1, 29}, "DI");
        a.monthly("Bimestrale 30", {2026, 4, 30}, "PA", {{"orario", time}});
        a.monthly("Mensile che scade", {2026, 5, 30}, {}, {{"flagscad", Y}, {"scadenza", QDate(2027, 2, 15)}});
        // The stored day of the month, 20, differs from the date's 15.
        a.monthly("Giorno del mese diverso", {2026, 6, 15}, {}, {{"dayofmonth", QStringLiteral("20")}});
        // One-shot ones, periods and modes.
        a.oneShot("Singolo", {2026, 9, 10}, {{"orario", time}, {"orario2", QStringLiteral("11:00")}});
        // Before Today: it is still exported (it is among the 27 events), but it must fall on no
        // compared day.
        a.oneShot("Passato", {2025, 1, 5});
        // A one-shot with an expiry after its day covers 10 to 12 March 2027 on both sides.
        a.oneShot("Periodo", {2027, 3, 10}, {{"flagscad", Y}, {"scadenza", QDate(2027, 3, 12)}});
        a.oneShot("Periodo con orario", {2027, 4, 1},
                  {{"flagscad", Y}, {"scadenza", QDate(2027, 4, 5)}, {"orario", QStringLiteral("09:00")}});
        a.oneShot("Tormento", {2026, 6, 10}, {{"dayofweek", QStringLiteral("T")}});
        a.oneShot("Elimina dopo", {2026, 7, 1}, {{"dayofweek", QStringLiteral("X")}});
        // The expiry lies before the appointment's own day.
        a.oneShot("Scadenza prima del giorno", {2026, 8, 1}, {{"flagscad", Y}, {"scadenza", QDate(2026, 7, 1)}});
        // Runs past midnight. collect counts a timed event only on its starting day.
        a.oneShot("Notte", {2026, 10, 24}, {{"orario", QStringLiteral("22:30")}, {"orario2", QStringLiteral("01:00")}});

        const CalendarExportResult r = exportAll(a);
        // One event for each appointment added above: 7 weekly, 7 yearly, 5 monthly and 8
        // one-shot, including the past, suspended and oddly expiring ones. None is skipped.
        QCOMPARE(r.events, 27);
        QVERIFY2(r.skipped.isEmpty(), qPrintable(r.skipped.join('\n')));
        // The last compared day is ExactYears after Today. agenda() and calendarDays() both cover
        // that same inclusive range.
        const QDate last = Today.addYears(CalendarExport::ExactYears);
        // Agenda first and calendar second, the order the message's "agenda ..., calendario ..."
        // names them in.
        const QString diff = firstDifference(a.agenda(Today, last), calendarDays(r.ics, Today, last));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void eventCarriesWhatTheAppointmentSays()
    {
        CalendarArchive a;
        // Commas, a semicolon, a backslash and CJK characters in the summary exercise iCalendar
        // escaping. The note's CRLF comes back as a single LF in DESCRIPTION.
        a.weekly("Corso, di; nuoto\\ 日本", {2026, 6, 16}, "DI",
                 {{"orario", QStringLiteral("18:00")}, {"orario2", QStringLiteral("19:30")}, {"anticipa", Y},
                  {"note", QStringLiteral("riga uno\r\nriga due")}, {"allegato", QStringLiteral("https://example.org/a")},
                  {"flagscad", Y}, {"scadenza", QDate(2027, 6, 30)}});
        a.oneShot("Senza orario", {2026, 7, 1}, {{"allegato", QStringLiteral("C:\\documenti\\x.doc")}});
        CalendarExportOptions o;
        // advanceDays sets the offset of the notice alarm, seen below as TRIGGER:-P3D.
        o.advanceDays = 3;
        const CalendarExportResult r = exportAll(a, o);
        ical::Component cal(icalparser_parse_string(r.ics.constData()));
        QVERIFY(cal);

        icalcomponent *ev = eventNamed(cal.get(), "Corso, di; nuoto\\ 日本");
        QVERIFY(ev);
        // The UID is the one UidStore holds for appointment key 1, the first row of this fresh
        // archive, and it is 36 characters long.
        QCOMPARE(text(icalcomponent_get_uid(ev)), UidStore(a.db()).uidOf(UidStore::Section::Appointment, 1));
        QCOMPARE(text(icalcomponent_get_uid(ev)).size(), 36);
        QCOMPARE(text(icalcomponent_get_description(ev)), QStringLiteral("riga uno\nriga due"));
        QCOMPARE(propertyLines(ev, ICAL_DTSTART_PROPERTY), QStringList{"DTSTART;TZID=Europe/Rome:20260616T180000"});
        // In the RRULE checked next, 30 June 2027 ends at 23:59:59 summer time in Rome (UTC+2),
        // hence 21:59:59Z. INTERVAL=2 goes with the DI marker.
        QCOMPARE(propertyLines(ev, ICAL_DTEND_PROPERTY), QStringList{"DTEND;TZID=Europe/Rome:20260616T193000"});
        // The expiry is the end of its local day, in UTC.
        QCOMPARE(propertyLines(ev, ICAL_RRULE_PROPERTY), QStringList{"RRULE:FREQ=WEEKLY;UNTIL=20270630T215959Z;INTERVAL=2"});
        // The category names the appointment's kind, weekly here.
        QCOMPARE(propertyLines(ev, ICAL_CATEGORIES_PROPERTY), QStringList{"CATEGORIES:Settimanali"});
        QCOMPARE(propertyLines(ev, ICAL_ATTACH_PROPERTY), QStringList{"ATTACH:https://example.org/a"});
        // The triggers of all VALARMs are gathered in file order.
        QStringList triggers;
        for (icalcomponent *al = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT); al;
             al = icalcomponent_get_next_component(ev, ICAL_VALARM_COMPONENT))
            triggers << propertyLines(al, ICAL_TRIGGER_PROPERTY);
        // One alarm fires at the start. Because anticipa is Y, a second fires advanceDays, here 3,
        // before it.
        QCOMPARE(triggers, (QStringList{"TRIGGER:PT0S", "TRIGGER:-P3D"}));
        // The zone the times name comes with the file.
        icalcomponent *tz = icalcomponent_get_first_component(cal.get(), ICAL_VTIMEZONE_COMPONENT);
        QVERIFY(tz);
        // The VTIMEZONE is named after the zone the process runs in, the same TZID the DTSTART and
        // DTEND carry.
        QCOMPARE(propertyLines(tz, ICAL_TZID_PROPERTY), QStringList{"TZID:Europe/Rome"});

        // An appointment without time: an all-day event, no alarm; a file
        // path is no address another calendar can open.
        ev = eventNamed(cal.get(), "Senza orario");
        QVERIFY(ev);
        // Date-valued DTSTART, with an exclusive DTEND on the next day.
        QCOMPARE(propertyLines(ev, ICAL_DTSTART_PROPERTY), QStringList{"DTSTART;VALUE=DATE:20260701"});
        QCOMPARE(propertyLines(ev, ICAL_DTEND_PROPERTY), QStringList{"DTEND;VALUE=DATE:20260702"});
        // The fixture's default anticipa is N and there is no time, so no alarm is written.
        QVERIFY(!icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT));
        // The Windows path is dropped, while the https address of the first event went out as
        // ATTACH.
        QVERIFY(propertyLines(ev, ICAL_ATTACH_PROPERTY).isEmpty());
        // No STATUS line appears anywhere in the file.
        QVERIFY(!r.ics.contains("STATUS"));
        // Lines end in CRLF, as iCalendar requires.
        QVERIFY(r.ics.contains("\r\n"));
    }

    void kindsAndSuspendedChoose()
    {
        CalendarArchive a;
        a.oneShot("Uno", {2026, 7, 1});
        a.yearly("Due", {2026, 7, 2});
        a.monthly("Tre", {2026, 7, 3});
        a.weekly("Quattro", {2026, 7, 4}, {}, {{"sospeso", Y}});
        // The default options export every kind and also the suspended ones: 4 events.
        QCOMPARE(exportAll(a).events, 4);
        CalendarExportOptions o;
        o.includeSuspended = false;
        QCOMPARE(exportAll(a, o).events, 3);
        // parseKinds accepts a comma list with spaces. With weekly and oneshot chosen and
        // suspended ones back in, only Uno and the suspended weekly Quattro remain.
        QVERIFY(CalendarExport::parseKinds("weekly, oneshot", &o.kinds));
        o.includeSuspended = true;
        const CalendarExportResult r = exportAll(a, o);
        QCOMPARE(r.events, 2);
        QVERIFY(r.ics.contains("SUMMARY:Uno") && r.ics.contains("SUMMARY:Quattro"));
        // One unknown name fails the whole list, and so does an empty list.
        QVERIFY(!CalendarExport::parseKinds("weekly,daily", &o.kinds));
        QVERIFY(!CalendarExport::parseKinds("", &o.kinds));
    }

    void eachAppointmentGoesOutUnderItsOwnUid()
    {
        // The UIDs are read for a range of keys at once: links of other
        // sections, occurrence links and appointments left out sit among
        // the appointments' own, the first and the last included.
        CalendarArchive a;
        // Positions in key, in the order the appointments were inserted.
        enum { First, Weekly, Plain, Last };
        const QList<qint64> key{a.oneShot("Primo", {2026, 7, 1}), a.weekly("Settimanale", {2026, 7, 2}),
                                a.oneShot("Senza", {2026, 7, 3}), a.oneShot("Ultimo", {2026, 7, 4})};
        // Writes a row straight into VLuid27, tying a UID to a section, a key, a day and a kind
        // letter. This sets up exactly the rows the export has to choose among.
        auto link = [&](const char *section, qint64 code, const char *uid, const char *kind) {
            Query q(a.db());
            q.setSql("INSERT INTO VLuid27 (sezione, codice, uid, giorno, tipo) VALUES (:s, :c, :u, '2026-07-03', :t)");
            q.setText("s", text(section));
            q.setInt("c", code);
            q.setText("u", text(uid));
            q.setText("t", text(kind));
            q.exec();
        };
        // Kind E on section A: the export takes it as Primo's UID.
        link("A", key.at(First), "primo@altro-calendario", "E");
        link("A", key.at(Weekly), "settimanale", "P");
        // Plain has only a row of section C and one of kind V. Neither is taken as its UID, so the
        // export issues a new one and stores it.
        link("C", key.at(Plain), "un-contatto", "P");
        link("A", key.at(Plain), "una-occorrenza", "V");
        // Last's row, kind P, sits at the end of the key range and is used.
        link("A", key.at(Last), "ultimo", "P");
        CalendarExportOptions o;
        // Only one-shots: Weekly and its UID row stay out of the export, leaving 3 events.
        QVERIFY(CalendarExport::parseKinds("oneshot", &o.kinds));
        const CalendarExportResult r = exportAll(a, o);
        QCOMPARE(r.events, 3);
        ical::Component cal(icalparser_parse_string(r.ics.constData()));
        auto uidOf = [&](const char *summary) { return text(icalcomponent_get_uid(eventNamed(cal.get(), text(summary)))); };
        QCOMPARE(uidOf("Primo"), QStringLiteral("primo@altro-calendario"));
        QCOMPARE(uidOf("Ultimo"), QStringLiteral("ultimo"));
        const QString issued = uidOf("Senza");
        QVERIFY(issued != QLatin1String("un-contatto") && issued != QLatin1String("una-occorrenza"));
        QCOMPARE(UidStore(a.db()).uidOf(UidStore::Section::Appointment, key.at(Plain)), issued);
        // One appointment alone reads its own the same way.
        CalendarExport one(a.db(), calendarClock(), o);
        // A single-appointment export reads the same rows. Last goes out as "ultimo", and Weekly,
        // outside the chosen kinds, gives no event.
        QVERIFY(one.event(key.at(Last))->contains("UID:ultimo\r\n"));
        QVERIFY(!one.event(key.at(Weekly)));
    }

    void appointmentThatFallsOnNoDayIsLeftOutAndSaid()
    {
        CalendarArchive a;
        // A weekly appointment whose weekday name is none of this language's.
        a.weekly("Giorno sconosciuto", {2026, 6, 15}, {}, {{"dayofweek", QStringLiteral("Monday")}});
        // With no day to fall on, the appointment gives no event. It is not an error: it is listed
        // in skipped under its description.
        const CalendarExportResult r = exportAll(a);
        QCOMPARE(r.events, 0);
        QCOMPARE(r.skipped.size(), 1);
        QVERIFY(r.skipped.first().contains("Giorno sconosciuto"));
    }

    // A second, independent calendar program reads the file: calcurse, where
    // it is installed, lists the same appointments on a sample of days.
    void calcurseReadsTheSameDays()
    {
        // Runs only where a calcurse executable is found on PATH.
        const QString calcurse = QStandardPaths::findExecutable(QStringLiteral("calcurse"));
        if (calcurse.isEmpty())
            QSKIP("calcurse is not installed");
        CalendarArchive a;
        a.weekly("Palestra", {2026, 6, 16}, {}, {{"orario", QStringLiteral("18:00")}, {"orario2", QStringLiteral("19:00")}});
        a.weekly("Lezione a settimane alterne", {2026, 6, 22}, "PA", {{"orario", QStringLiteral("10:00")}});
        a.monthly("Affitto", {2026, 1, 15});
        a.monthly("Fine mese", {2026, 1, 31}, {}, {{"orario", QStringLiteral("09:00")}});
        a.yearly("Compleanno", {1980, 8, 20});
        a.oneShot("Dentista", {2026, 7, 3}, {{"orario", QStringLiteral("15:30")}, {"orario2", QStringLiteral("16:00")}});
        a.oneShot("Vacanza", {2026, 8, 10}, {{"flagscad", Y}, {"scadenza", QDate(2026, 8, 16)}});
        const QString file = a.pd.file("agenda.ics");
        CalendarExportOptions o;
        o.today = Today;
        CalendarExportResult r;
        QString error;
        QVERIFY(CalendarExport(a.db(), calendarClock(), o).writeFile(file, &r, &error));

        const QString data = a.pd.file("calcurse");
        QDir().mkpath(data);
        QProcess p;
        // calcurse imports the file into its own data folder, given with -D, inside the test's
        // folder.
        p.start(calcurse, {"-D", data, "-i", file});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const int days = 120;
        // -Q queries 120 days from Today. Each format prints every kind of item as " - " plus its
        // description, so items can be told apart from the day headings.
        p.start(calcurse, {"-D", data, "-Q", "--from", Today.toString("MM/dd/yyyy"), "--days", QString::number(days),
                           "--format-apt", " - %m\\n", "--format-recur-apt", " - %m\\n", "--format-event", " - %m\\n",
                           "--format-recur-event", " - %m\\n"});
        QVERIFY(p.waitForFinished(60000));
        QMap<QDate, QStringList> theirs;
        QDate day;
        for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
            // Heading lines end with ':' and give the date as MM/dd/yy. QDate reads a two-digit
            // year as 19xx, so "06/15/26" becomes 1926-06-15, and addYears(100) moves it to 2026.
            if (line.endsWith(':'))
                day = QDate::fromString(line.chopped(1), "MM/dd/yy").addYears(100);
            else if (line.startsWith(" - ") && day.isValid())
                theirs[day] << line.mid(3);
        }
        // Sorted like agenda()'s lists, so the same events on a day compare equal.
        for (QStringList &l : theirs)
            l.sort();
        // days - 1 makes the agenda cover the same 120 days, Today included.
        const QString diff = firstDifference(a.agenda(Today, Today.addDays(days - 1)), theirs);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void fileIsWrittenWholeAndIdentitiesRemembered()
    {
        CalendarArchive a;
        a.oneShot("Uno", {2026, 7, 1});
        CalendarExportOptions o;
        o.today = Today;
        CalendarExport exporter(a.db(), calendarClock(), o);
        CalendarExportResult r;
        QString error;
        // The missing folder makes writeFile return false with an error message.
        QVERIFY(!exporter.writeFile(a.pd.file("manca/cartella/x.ics"), &r, &error));
        QVERIFY(error.contains("Non riesco a scrivere"));
        QVERIFY(exporter.writeFile(a.pd.file("x.ics"), &r, &error));
        // Writing the file stores the appointment's identity as one VLuid27 row: section A, kind
        // P, key 1.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLuid27 WHERE codice = 1 AND sezione = 'A' AND tipo = 'P'"), 1);
        // A second export keeps one identity per appointment.
        QVERIFY(exporter.writeFile(a.pd.file("x.ics"), &r, &error));
        // A second write reuses that row rather than adding another.
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLuid27"), 1);
        // Read-only: the UIDs kept go out, none is added.
        CalendarExportOptions ro = o;
        // With rememberUids off, Due still goes out with a UID but nothing is stored, while the
        // UID kept for key 1 is reused.
        ro.rememberUids = false;
        a.oneShot("Due", {2026, 7, 2});
        const CalendarExportResult rr = CalendarExport(a.db(), calendarClock(), ro).build();
        QCOMPARE(rr.events, 2);
        QVERIFY(rr.ics.contains(UidStore(a.db()).uidOf(UidStore::Section::Appointment, 1).toUtf8()));
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLuid27"), 1);
    }
};

int main(int argc, char **argv)
{
    // TZ is set and tzset called before the application exists and before any test runs, so the
    // local-time conversions here use Europe/Rome.
    useRomeTime();
    QCoreApplication app(argc, argv);
    TestCalendarExport t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_calendarexport.moc"
