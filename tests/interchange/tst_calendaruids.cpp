// Calendar identities: every appointment goes out under a UID of its own
// (random, RFC 4122, kept in the archive), another archive keeps that UID,
// and a calendar read back updates only the appointments whose UID this
// archive holds. Archive A's calendar through archive B and back leaves A as
// it was, whatever numbers B's own appointments have.

#include "CalendarFixture.h"
#include "agenda/AppointmentStore.h"
#include "agenda/DoneTracking.h"
#include "interchange/CalendarExport.h"
#include "interchange/CalendarImport.h"
#include "store/Schema.h"
#include "store/SchemaUpgrade.h"
#include "store/Uids.h"

#include <QRegularExpression>
#include <QtTest>

using namespace vk;
using namespace vk::test;

namespace {

const QDate Today(2026, 6, 15);

QByteArray exportOf(CalendarArchive &a)
{
    CalendarExportOptions o;
    o.today = Today;
    return CalendarExport(a.db(), calendarClock(), o).build().ics;
}

CalendarImportReport importInto(CalendarArchive &a, const QByteArray &ics)
{
    CalendarImportOptions o;
    o.today = Today;
    return CalendarImport(a.db(), calendarClock(), o).importData(ics);
}

// Every row of the appointments, every column, in key order.
QStringList dumpAll(CalendarArchive &a)
{
    Query q(a.db());
    q.setSql("SELECT * FROM VLarc66 ORDER BY codimp");
    q.open();
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r) {
        QStringList cells;
        for (const QString &f : q.fieldNames())
            cells << f + '=' + q.valueAt(r, f).toString();
        out << cells.join('|');
    }
    return out;
}

AppointmentDraft draft(Kind kind, const QString &text, const QDate &date)
{
    AppointmentDraft d;
    d.kind = kind;
    d.description = text;
    d.date = date;
    d.expiry = date;
    return d;
}

// A's appointments of one kind of case, made as the dialogs make them.
void fill(CalendarArchive &a, const QString &which)
{
    AppointmentStore store(a.db());
    auto add = [&](AppointmentDraft d) { return store.insert(d, Today); };
    if (which == "settimanale") {
        AppointmentDraft d = draft(Kind::Weekly, "Palestra", {2026, 3, 2});
        d.timeFrom = "18:00";
        d.timeTo = "19:30";
        d.notes = "Scarpe\r\ne asciugamano";
        add(d);
    } else if (which == "settimane alterne") {
        AppointmentDraft d = draft(Kind::Weekly, "Corso ogni due settimane", {2026, 3, 2});
        d.alternate = true;
        add(d);
    } else if (which == "annuale senza anno d'inizio") {
        AppointmentDraft d = draft(Kind::Yearly, "Anniversario", {2027, 9, 1});
        d.hasStartYear = false;
        d.advance = true;
        add(d);
    } else if (which == "29 febbraio") {
        add(draft(Kind::Yearly, "Bisestile", {2024, 2, 29}));
    } else if (which == "mensile il 31") {
        AppointmentDraft d = draft(Kind::Monthly, "Fine mese", {2026, 1, 31});
        d.expires = true;
        d.expiry = {2028, 1, 31};
        add(d);
    } else if (which == "periodo") {
        AppointmentDraft d = draft(Kind::OneShot, "Ferie", {2026, 8, 10});
        d.expires = true;
        d.expiry = {2026, 8, 21};
        add(d);
    } else if (which == "tutti i giorni") {
        AppointmentDraft d = draft(Kind::OneShot, "Pillola", {2026, 6, 1});
        d.torment = true;
        add(d);
    } else if (which == "stato locale") {
        // Done, suspended, contact search, delete after its day: what only
        // the organizer knows stays on its own row.
        AppointmentDraft d = draft(Kind::OneShot, "Dentista", {2026, 6, 20});
        d.timeFrom = "09:15";
        d.search = "Rossi";
        d.deleteAfter = true;
        const qint64 dentist = add(d);
        QVERIFY(DoneTracking::toggle(a.db(), dentist, {2026, 6, 20}));
        AppointmentDraft s = draft(Kind::Weekly, "Sospeso", {2026, 6, 16});
        s.suspended = true;
        s.attachment = "C:\\documenti\\piano.doc";
        add(s);
        AppointmentDraft w = draft(Kind::Weekly, "Fatto oggi", {2026, 6, 15});
        const qint64 done = add(w);
        QVERIFY(DoneTracking::toggle(a.db(), done, Today));
    } else if (which == "passato") {
        add(draft(Kind::OneShot, "Vecchio", {2019, 5, 4}));
    }
}

} // namespace

class TestCalendarUids : public QObject {
    Q_OBJECT

private slots:
    void roundTripThroughAnotherArchiveLeavesAAsItWas_data()
    {
        QTest::addColumn<QString>("which");
        for (const char *w : {"settimanale", "settimane alterne", "annuale senza anno d'inizio", "29 febbraio",
                              "mensile il 31", "periodo", "tutti i giorni", "stato locale", "passato"})
            QTest::newRow(w) << QString::fromUtf8(w);
    }

    void roundTripThroughAnotherArchiveLeavesAAsItWas()
    {
        QFETCH(QString, which);
        CalendarArchive a;
        fill(a, which);
        const int rows = a.count("SELECT COUNT(*) FROM VLarc66");
        QVERIFY(rows > 0);
        // B has appointments of its own under the same numbers, already
        // sent out once (the case that rewrote A's rows).
        CalendarArchive b;
        for (int i = 0; i < rows + 3; ++i)
            b.oneShot(QStringLiteral("Di B %1").arg(i), {2026, 7, 1 + i});
        exportOf(b);

        const QByteArray fromA = exportOf(a);
        const QStringList before = dumpAll(a);
        const CalendarImportReport inB = importInto(b, fromA);
        QVERIFY2(!inB.refused, qPrintable(inB.refusal));
        QCOMPARE(inB.imported, rows);
        const QByteArray fromB = exportOf(b);
        const CalendarImportReport back = importInto(a, fromB);
        QVERIFY2(!back.refused, qPrintable(back.refusal));
        // B's own appointments and A's come back: A's are A's rows, B's are new
        // to A. Nothing of A is rewritten, nothing of A's added twice.
        QCOMPARE(back.updated, rows);
        QCOMPARE(back.imported, rows + 3);
        QCOMPARE(back.expanded, 0);
        const QStringList after = dumpAll(a);
        QCOMPARE(after.mid(0, before.size()), before);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66 WHERE id LIKE 'Di B %'"), rows + 3);

        // Once more: nothing changes and nothing is added anywhere.
        const CalendarImportReport again = importInto(a, fromB);
        QCOMPARE(again.imported, 0);
        QCOMPARE(dumpAll(a), after);
        QCOMPARE(importInto(b, exportOf(a)).imported, 0);
        QCOMPARE(b.count("SELECT COUNT(*) FROM VLarc66"), 2 * rows + 3);
    }

    void uidsAreRandomKeptAndUnique()
    {
        CalendarArchive a, b;
        a.oneShot("Uno", {2026, 7, 1});
        b.oneShot("Uno", {2026, 7, 1});
        const QByteArray first = exportOf(a);
        static const QRegularExpression uid("UID:([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})\r\n");
        const QRegularExpressionMatch m = uid.match(QString::fromUtf8(first));
        QVERIFY2(m.hasMatch(), first.constData());
        // The same UID at every export; another archive's row 1 has another.
        QVERIFY(exportOf(a).contains(m.captured(1).toUtf8()));
        QVERIFY(!exportOf(b).contains(m.captured(1).toUtf8()));
        QCOMPARE(UidStore(a.db()).uidOf(UidStore::Section::Appointment, 1), m.captured(1));
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLuid27 WHERE tipo = 'P'"), 1);
    }

    void unknownUidInsertsAndHeldUidUpdates()
    {
        CalendarArchive a;
        const QByteArray ev = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\n"
                              "DTSTART;VALUE=DATE:20260701\r\nSUMMARY:%2\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        auto cal = [&](const char *u, const char *s) { return QByteArray(ev).replace("%1", u).replace("%2", s); };
        QCOMPARE(importInto(a, cal("google-1@example.com", "Uno")).imported, 1);
        QCOMPARE(importInto(a, cal("google-1@example.com", "Uno cambiato")).updated, 1);
        QCOMPARE(importInto(a, cal("google-2@example.com", "Due")).imported, 1);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66"), 2);
        // The kept UID goes out again with its appointment.
        QVERIFY(exportOf(a).contains("UID:google-1@example.com"));
        // An appointment deleted here: its UID names nothing any more.
        Query q(a.db());
        q.setSql("DELETE FROM VLarc66 WHERE id = 'Uno cambiato'");
        q.exec();
        QCOMPARE(importInto(a, cal("google-1@example.com", "Uno di nuovo")).imported, 1);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLuid27 WHERE uid = 'google-1@example.com'"), 1);
    }

    // An archive of the earlier layout: its VLics20 becomes VLuid27. The old
    // UIDs it issued still find their rows; old UIDs that came from another
    // archive name nothing for sure and are dropped; other calendars' UIDs
    // stay with their rows.
    void oldUidsMatchOnlyWhereThisArchiveIssuedThem()
    {
        CalendarArchive a;
        const qint64 own = a.oneShot("Mio", {2026, 7, 1});
        const qint64 fromB = a.oneShot("Venuto da B", {2026, 7, 2});
        const qint64 fromGoogle = a.oneShot("Venuto da Google", {2026, 7, 3});
        const qint64 expanded = a.oneShot("Occorrenza", {2026, 7, 4});
        {
            Query q(a.db());
            q.setSql("DROP TABLE VLuid27");
            q.exec();
            q.setSql(schema::createStatement(*schema::upgradeTable("VLics20")));
            q.exec();
            const QList<QStringList> links{
                {QStringLiteral("velmora-O%1@velmora-organizer").arg(own), QString(), QString::number(own)},
                {QStringLiteral("velmora-O%1@velmora-organizer").arg(fromB + 40), QString(), QString::number(fromB)},
                {QStringLiteral("g@google.com"), QString(), QString::number(fromGoogle)},
                {QStringLiteral("r@google.com"), QStringLiteral("2026-07-04"), QString::number(expanded)}};
            for (const QStringList &l : links) {
                q.setSql("INSERT INTO VLics20 (uid, giorno, codimp) VALUES (:uid, :giorno, :codimp)");
                q.setText("uid", l.at(0));
                q.setText("giorno", l.at(1));
                q.setText("codimp", l.at(2));
                q.exec();
            }
            a.db().setUserVersion(0);
        }
        a.reopen();
        QVERIFY(!a.db().tableExists("VLics20"));
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLuid27"), 3);
        UidStore uids(a.db());
        QCOMPARE(uids.rowOf(UidStore::Section::Appointment, QStringLiteral("velmora-O%1@velmora-organizer").arg(own)),
                 std::optional<qint64>(own));
        QVERIFY(!uids.rowOf(UidStore::Section::Appointment, QStringLiteral("velmora-O%1@velmora-organizer").arg(fromB + 40)));
        QCOMPARE(uids.rowOf(UidStore::Section::Appointment, "g@google.com"), std::optional<qint64>(fromGoogle));
        // A reopened archive does not make VLics20 again.
        a.reopen();
        QVERIFY(!a.db().tableExists("VLics20"));

        // The old UID issued here goes out no more: the row gets a new one.
        const QByteArray out = exportOf(a);
        QVERIFY(!out.contains("UID:velmora-"));
        QVERIFY(out.contains("UID:g@google.com"));
        // ...but a calendar that still has it updates the right row.
        const QByteArray old = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:velmora-O" + QByteArray::number(own)
                               + "@velmora-organizer\r\nDTSTART;VALUE=DATE:20260701\r\nSUMMARY:Mio rinominato\r\n"
                                 "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:velmora-O" + QByteArray::number(fromB + 40)
                               + "@velmora-organizer\r\nDTSTART;VALUE=DATE:20260705\r\nSUMMARY:Di un altro\r\n"
                                 "END:VEVENT\r\nEND:VCALENDAR\r\n";
        const CalendarImportReport r = importInto(a, old);
        QCOMPARE(r.updated, 1);
        QCOMPARE(r.imported, 1);
        QCOMPARE(a.count(QStringLiteral("SELECT COUNT(*) FROM VLarc66 WHERE codimp = %1 AND id = 'Mio rinominato'").arg(own)), 1);
        QCOMPARE(a.count(QStringLiteral("SELECT COUNT(*) FROM VLarc66 WHERE codimp = %1 AND id = 'Venuto da B'").arg(fromB)), 1);
    }
};

int main(int argc, char **argv)
{
    useRomeTime();
    QCoreApplication app(argc, argv);
    TestCalendarUids t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_calendaruids.moc"
