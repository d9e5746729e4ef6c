// Two copies of the organizer and another calendar program against one
// Radicale (started on a loopback port by the CTest fixture, see
// radicale.sh): both ways, again unchanged, edits and deletions on each
// side, conflicts, a 412 on write, and failures that must leave the archive
// exactly as it was.

#include "../interchange/CalendarFixture.h"
#include "LoopbackProxy.h"
#include "TestSupport.h"

#include "contacts/Contact.h"
#include "store/Query.h"
#include "sync/DavServer.h"
#include "sync/SyncEngine.h"
#include "sync/SyncObjects.h"
#include "sync/SyncSetup.h"
#include "sync/SyncState.h"
#include "todo/TodoStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QtTest>

using namespace vk;

namespace {

// Fixed date handed to every engine run as SyncOptions::today. Dates that fill derives from it
// (the dentist three days on, 2026-03-13) and the one-year window of year() are therefore the same
// on every run.
const QDate Today(2026, 3, 10);
// The one account password used everywhere except where a test wants a refusal; the command-line
// test also checks it never shows in output or in the archive file.
const QString Password = QStringLiteral("segreta-1");

// Folder holding radicale.sh and readback.py, read from the environment; if the variable is unset
// the script paths start at the root and the scripts are not found.
QString scripts() { return qEnvironmentVariable("VELMORA_SYNC_SCRIPTS"); }

QString readUrl(const QString &dir)
{
    // Reads the server URL that radicale.sh writes into a file named "url" in its folder; a
    // missing or unreadable file gives an empty string, which every caller treats as "no server".
    QFile f(dir + QStringLiteral("/url"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// The other calendar program (python3-caldav): its JSON answer.
QJsonObject otherProgram(const QString &url, const QStringList &more = {})
{
    // Runs readback.py with URL, user, password and any extra arguments (for example "add" and a
    // calendar name).
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             QStringList{scripts() + QStringLiteral("/readback.py"), url, QStringLiteral("anna"), Password} + more);
    // Waits up to 60 s; a timeout or nonzero exit only logs stderr, and whatever stdout holds is
    // still parsed, so a failed run surfaces as missing events in the caller's checks.
    if (!py.waitForFinished(60000) || py.exitCode() != 0)
        qWarning("%s", py.readAllStandardError().constData());
    // Invalid or empty JSON gives an empty object, so every lookup on it finds nothing.
    return QJsonDocument::fromJson(py.readAllStandardOutput()).object();
}

// A Radicale of one test's own, for the failures that stop the server.
struct OwnServer {
    // Folder given to radicale.sh as the server's home; the script writes "url" there and, in tls
    // mode, the cert.pem read by the certificate test.
    QTemporaryDir dir;
    QString url;
    bool start(const QString &mode = {})
    {
        // Cleared first so a failed start returns false even after an earlier success on the same
        // object.
        url.clear();
        QStringList args{QStringLiteral("start"), dir.path()};
        // The optional mode becomes the script's third argument; "tls" is the only one used here.
        if (!mode.isEmpty())
            args << mode;
        if (QProcess::execute(scripts() + QStringLiteral("/radicale.sh"), args) == 0)
            url = readUrl(dir.path());
        return !url.isEmpty();
    }
    void stop() { QProcess::execute(scripts() + QStringLiteral("/radicale.sh"), {QStringLiteral("stop"), dir.path()}); }
    // Stopping in the destructor takes the server down even when a check returns early; tests that
    // stop it themselves get a second stop call here.
    ~OwnServer() { stop(); }
};

// One copy of the organizer with its account.
struct Side : test::CalendarArchive {
    QString server;
    // Per-request timeout given to each sync's client; the slow-listing test lowers it to 1000 ms.
    int timeoutMs = 5000;

    void setup(const QString &url, const QString &calendar, const QString &book)
    {
        // Kept so the side knows which URL it was set up against.
        server = url;
        sync::SyncState state(db());
        // Records the account for user "anna" with no trusted fingerprint.
        state.saveAccount(sync::Account{url, QStringLiteral("anna"), {}, false, 0, false, false, {}, {}});
        sync::DavClient client({QStringLiteral("anna"), Password}, {});
        // Discovery runs with the real password, whatever password later syncs use, so setup
        // itself never fails on authentication.
        sync::DavServer dav(client, QUrl(url));
        // Keeps only the collections named by the test's calendar and book; calling setup again
        // re-runs this choice, which the relink test relies on after emptying the sync tables.
        state.saveCollections(sync::chooseCollections(dav, {calendar, {}, book}));
    }

    sync::SyncResult sync(const QString &password = Password, std::function<void()> beforeWrites = {})
    {
        // A fresh client per run, so a wrong password or timeout applies to that run only.
        sync::DavClient client({QStringLiteral("anna"), password}, {});
        client.setTimeoutMs(timeoutMs);
        sync::SyncOptions o;
        o.today = Today;
        // Received contact photos are written under this folder of the side's program directory.
        o.picsFolder = pd.file(QStringLiteral("pics"));
        // Called by the engine after it has read the server and before it writes; tests use it to
        // change the server or stop it at exactly that point.
        o.beforeWrites = std::move(beforeWrites);
        return sync::SyncEngine(db(), client, o).run();
    }

    // The rows of a statement, one line each.
    QStringList rows(const QString &sql)
    {
        // Each row is its fields in the statement's order joined by '|', rows in the statement's
        // order; cross-side comparisons therefore depend on the ORDER BY in the SQL. No rows gives
        // an empty list.
        QStringList out;
        Query q(db());
        q.setSql(sql);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (const QString &f : q.fieldNames())
                row << q.text(f);
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    // The id column holds the to-do's title, as the WHERE id = 'Pane' queries below show.
    QStringList todos() { return rows(QStringLiteral("SELECT id, priority, flag, percento, gruppo FROM VLtod63 ORDER BY id")); }
    QStringList contacts()
    {
        return rows(QStringLiteral("SELECT ragsoc, tel, email, gruppo, note FROM VLcon63 ORDER BY ragsoc"));
    }
    // What only the organizer reads, per appointment.
    QStringList localState()
    {
        return rows(QStringLiteral("SELECT id, flag, ricerca, sospeso, dayofmonth, fatto, flagfatto FROM VLarc66 ORDER BY id"));
    }
    // Runs SQL straight on the archive, bypassing the stores, the way the tests stand in for a
    // user's edit between syncs.
    void exec(const QString &sql)
    {
        Query q(db());
        q.setSql(sql);
        q.exec();
    }
    // Agenda from Today to one year later, compared between copies to prove both show the same
    // appointments.
    QMap<QDate, QStringList> year() { return agenda(Today, Today.addYears(1)); }

    QByteArray fileHash()
    {
        // Hashes the raw database file; equal SHA-256 before and after a run shows the run wrote
        // nothing to it.
        QFile f(archive->database().filePath());
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

QByteArray photoBytes()
{
    // Fixed bytes written as the contact's photo file by fill and compared byte for byte with the
    // file the receiving copy makes.
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
}

// Writes an object into a collection of the account, as another program
// would (plain HTTP); the collection's URL is taken from side's choice.
void putForeign(sync::SyncState state, bool addressBook, const QString &name, const QByteArray &data)
{
    // Uses the first chosen collection of the requested sort (address book or calendar); the PUT
    // name is resolved against that collection's URL.
    for (const sync::Collection &c : state.collections()) {
        if (c.addressBook() != addressBook)
            continue;
        sync::DavClient client({QStringLiteral("anna"), Password}, {});
        const sync::DavResponse r = client.send(
            "PUT", QUrl(c.url).resolved(QUrl(name)), data,
            {{"Content-Type", addressBook ? "text/vcard; charset=utf-8" : "text/calendar; charset=utf-8"}});
        // A failure recorded here returns from this helper only; the calling test goes on and
        // fails on its later checks.
        QVERIFY2(r.ok(), r.body.constData());
        return;
    }
    QFAIL("no such collection");
}

bool nothingDone(const sync::SyncResult &r)
{
    // True when no KindCounts reports anything; an empty counts list also gives true.
    for (const sync::KindCounts &c : r.counts)
        if (c.any())
            return false;
    return true;
}

} // namespace

// Tests run in order against the shared server, each with collection names of its own so objects
// from earlier tests never reach it.
class SyncTest : public QObject {
    Q_OBJECT

    QString m_url;
    // init raises this before every test function and every data row, so calendar() and book()
    // give fresh names, for example "Agenda 3" on the third run.
    int m_round = 0;

    // Collection names of one test's own on the shared server.
    QString calendar() { return QStringLiteral("Agenda %1").arg(m_round); }
    QString book() { return QStringLiteral("Rubrica %1").arg(m_round); }

    void fill(Side &s)
    {
        // Five appointments, two to-dos and one contact in all, the counts checked after the first
        // sync; the note's comma, semicolon and newline are characters iCalendar escapes, so the
        // round trip tests the escaping.
        s.oneShot(QStringLiteral("Dentista"), Today.addDays(3),
                  {{QStringLiteral("orario"), QStringLiteral("10:30")}, {QStringLiteral("orario2"), QStringLiteral("11:15")},
                   {QStringLiteral("ricerca"), QStringLiteral("Rossi")}, {QStringLiteral("note"), QStringLiteral("portare, le; lastre\nsecondo piano")}});
        s.yearly(QStringLiteral("Anniversario"), QDate(2019, 6, 2), QStringLiteral("PA"), QStringLiteral("SI"));
        // Starts on 31 January, a day most months lack.
        s.monthly(QStringLiteral("Affitto"), QDate(2026, 1, 31));
        s.weekly(QStringLiteral("Palestra"), QDate(2026, 3, 2), QStringLiteral("PA"),
                 {{QStringLiteral("orario"), QStringLiteral("18:00")}, {QStringLiteral("sospeso"), QStringLiteral("Y")}});
        TodoStore todos(s.db());
        TodoDraft bread;
        bread.description = QStringLiteral("Pane");
        bread.note = QStringLiteral("integrale");
        // Priority on the organizer's 1–99 scale; 99 is seen by the other program as iCalendar
        // PRIORITY 9.
        bread.priority = 37;
        bread.group = QStringLiteral("Casa");
        todos.insert(bread);
        TodoDraft done;
        done.description = QStringLiteral("Bollette");
        done.priority = 99;
        done.search = QStringLiteral("Enel");
        done.done = true;
        done.percent = 100;
        // insert returns the new row's id, and the same draft is then written over that row by
        // update.
        todos.update(todos.insert(done), done);
        Contact c;
        c.ragsoc = QStringLiteral("Mario Rossi");
        c.tel = QStringLiteral("06 1234567");
        c.email = QStringLiteral("mario@example.org");
        c.gruppo = QStringLiteral("Amici");
        // Semicolon and comma, which vCard escapes, plus a non-ASCII letter.
        c.note = QStringLiteral("è; tutto, bene");
        // The photo file is written before the contact is inserted, so the store finds it in
        // place.
        c.foto = s.pd.file(QStringLiteral("mario.png"));
        QFile photo(c.foto);
        photo.open(QIODevice::WriteOnly);
        photo.write(photoBytes());
        photo.close();
        const qint64 mario = ContactStore(s.db()).insert(c);
        // The yearly birthday is linked to the new contact; queries later see the link as
        // VLarc66.dayindex = VLcon63.codcon.
        ContactStore(s.db()).linkBirthday(s.yearly(QStringLiteral("Compleanno di Mario Rossi"), QDate(1980, 3, 2)), mario);
    }

    // Two copies that have synced the same account once.
    void syncedCopies(Side &a, Side &b)
    {
        // Only a has data: b's first sync is a pure download, so both copies start the test from
        // the same server state.
        fill(a);
        a.setup(m_url, calendar(), book());
        a.sync();
        b.setup(m_url, calendar(), book());
        b.sync();
    }

private slots:
    void initTestCase()
    {
        // Rome time makes the UTC times the other program writes arrive as the local times checked
        // further down.
        test::useRomeTime();
        m_url = readUrl(qEnvironmentVariable("VELMORA_RADICALE_DIR"));
        // The shared server is started by the CTest fixture; without its URL no test can run.
        QVERIFY2(!m_url.isEmpty(), "the Radicale fixture did not start");
    }

    void init() { ++m_round; }

    void firstSyncBothWaysThenNothing()
    {
        Side a, b;
        fill(a);
        a.setup(m_url, calendar(), book());
        const sync::SyncResult first = a.sync();
        // Five appointments, two to-dos and one contact, exactly what fill made.
        QCOMPARE(first.counts.value('A').sent, 5);
        QCOMPARE(first.counts.value('L').sent, 2);
        QCOMPARE(first.counts.value('C').sent, 1);

        b.setup(m_url, calendar(), book());
        const sync::SyncResult got = b.sync();
        QCOMPARE(got.counts.value('A').received, 5);
        QCOMPARE(got.counts.value('L').received, 2);
        QCOMPARE(got.counts.value('C').received, 1);
        // b's agenda, to-dos, contacts and organizer-only columns must all equal a's after one
        // round trip.
        QCOMPARE(b.year(), a.year());
        QCOMPARE(b.todos(), a.todos());
        QCOMPARE(b.contacts(), a.contacts());
        QCOMPARE(b.localState(), a.localState());
        // The birthday is linked to the contact on both sides.
        const QString linked = QStringLiteral("SELECT a.id, c.ragsoc FROM VLarc66 a JOIN VLcon63 c ON a.dayindex = c.codcon");
        // Exactly one linked appointment, joined to the contact it was linked to in fill.
        QCOMPARE(b.rows(linked), QStringList{QStringLiteral("Compleanno di Mario Rossi|Mario Rossi")});
        QCOMPARE(b.rows(linked), a.rows(linked));

        // Nothing changed: nothing moves, one request per collection.
        for (Side *s : {&a, &b}) {
            const QByteArray before = s->fileHash();
            const sync::SyncResult again = s->sync();
            QVERIFY2(nothingDone(again), qPrintable(again.text()));
            // Two collections were chosen, so an unchanged sync costs exactly two requests.
            QCOMPARE(again.requests, 2);
            // The file is byte-for-byte unchanged, not just the counts zero.
            QCOMPARE(s->fileHash(), before);
        }

        // Another program reads what was sent.
        const QJsonObject seen = otherProgram(m_url);
        // Summaries of every event the other program read, plus the weekly one's RRULE.
        QStringList summaries;
        QString weeklyRule;
        for (const QJsonValue &e : seen.value(QStringLiteral("events")).toArray()) {
            summaries << e[QStringLiteral("summary")].toString();
            if (e[QStringLiteral("summary")].toString() == QLatin1String("Palestra"))
                weeklyRule = e[QStringLiteral("rrule")].toString();
        }
        for (const char *s : {"Dentista", "Anniversario", "Affitto", "Palestra"})
            QVERIFY2(summaries.contains(QLatin1String(s)), s);
        // The weekly appointment fill made must go out as a rule with INTERVAL=2.
        QVERIFY2(weeklyRule.contains(QLatin1String("INTERVAL=2")), qPrintable(weeklyRule));
        bool bills = false;
        for (const QJsonValue &t : seen.value(QStringLiteral("todos")).toArray())
            if (t[QStringLiteral("summary")].toString() == QLatin1String("Bollette")) {
                bills = true;
                QCOMPARE(t[QStringLiteral("status")].toString(), QStringLiteral("COMPLETED"));
                // The 99 of fill becomes PRIORITY 9 on the iCalendar scale.
                QCOMPARE(t[QStringLiteral("priority")].toInt(), 9);
            }
        QVERIFY(bills);
        bool card = false;
        for (const QJsonValue &c : seen.value(QStringLiteral("cards")).toArray())
            card = card || (c[QStringLiteral("fn")].toString() == QLatin1String("Mario Rossi") && c[QStringLiteral("photo")].toBool());
        QVERIFY(card);
        // The photo went inline and came back as a file of its own.
        const QString photo = b.rows(QStringLiteral("SELECT foto FROM VLcon63")).value(0);
        // b stores the photo at a path of its own, not a's path.
        QVERIFY(!photo.isEmpty() && photo != a.rows(QStringLiteral("SELECT foto FROM VLcon63")).value(0));
        QFile received(photo);
        QVERIFY(received.open(QIODevice::ReadOnly));
        QCOMPARE(received.readAll(), photoBytes());

        // What another program writes comes in: a time in UTC as local time,
        // PRIORITY 1 as the first of 99.
        otherProgram(m_url, {QStringLiteral("add"), calendar()});
        const sync::SyncResult fromOther = b.sync();
        QCOMPARE(fromOther.counts.value('A').received, 1);
        QCOMPARE(fromOther.counts.value('L').received, 1);
        // Stored as local Rome time: 10:00 to 11:00 on 2026-03-20.
        QCOMPARE(b.rows(QStringLiteral("SELECT datefull, orario, orario2 FROM VLarc66 WHERE id = 'Da un altro programma'")),
                 QStringList{QStringLiteral("2026-03-20|10:00|11:00")});
        QCOMPARE(b.rows(QStringLiteral("SELECT id, priority FROM VLtod63 WHERE id = 'Urgente'")),
                 QStringList{QStringLiteral("Urgente|1")});
    }

    void editsAndDeletionsOnEachSide()
    {
        Side a, b;
        syncedCopies(a, b);

        // a edits an appointment and deletes a to-do; b edits the contact,
        // marks a to-do done and deletes an appointment.
        a.exec(QStringLiteral("UPDATE VLarc66 SET id = 'Dentista spostato', orario = '16:00' WHERE id = 'Dentista'"));
        a.exec(QStringLiteral("DELETE FROM VLtod63 WHERE id = 'Bollette'"));
        b.exec(QStringLiteral("UPDATE VLcon63 SET tel = '06 7654321', gruppo = 'Lavoro' WHERE ragsoc = 'Mario Rossi'"));
        b.exec(QStringLiteral("UPDATE VLtod63 SET flag = 'Yes', percento = 100 WHERE id = 'Pane'"));
        b.exec(QStringLiteral("DELETE FROM VLarc66 WHERE id = 'Affitto'"));

        // a sends its edit and deletion; b then receives them and sends its own three changes; a's
        // second sync receives b's. Each step's counts name which side acted.
        const sync::SyncResult ra = a.sync();
        QCOMPARE(ra.counts.value('A').updatedThere, 1);
        QCOMPARE(ra.counts.value('L').deletedThere, 1);
        const sync::SyncResult rb = b.sync();
        QCOMPARE(rb.counts.value('A').updatedHere, 1);
        QCOMPARE(rb.counts.value('A').deletedThere, 1);
        QCOMPARE(rb.counts.value('L').deletedHere, 1);
        QCOMPARE(rb.counts.value('L').updatedThere, 1);
        QCOMPARE(rb.counts.value('C').updatedThere, 1);
        const sync::SyncResult ra2 = a.sync();
        QCOMPARE(ra2.counts.value('A').deletedHere, 1);
        QCOMPARE(ra2.counts.value('L').updatedHere, 1);
        QCOMPARE(ra2.counts.value('C').updatedHere, 1);

        QCOMPARE(a.year(), b.year());
        QCOMPARE(a.todos(), b.todos());
        QCOMPARE(a.contacts(), b.contacts());
        // The appointment b deleted is gone on a too.
        QCOMPARE(a.count(QStringLiteral("SELECT COUNT(*) FROM VLarc66 WHERE id = 'Affitto'")), 0);
        // b's new phone number reached a.
        QVERIFY(a.contacts().first().contains(QLatin1String("06 7654321")));
        // Both copies are then quiet.
        QVERIFY(nothingDone(a.sync()));
        QVERIFY(nothingDone(b.sync()));
    }

    void conflictKeepsBothVersions()
    {
        Side a, b;
        syncedCopies(a, b);
        // Each copy renames the same appointment differently before either syncs.
        for (auto [side, text] : {std::pair{&a, "Dentista di A"}, std::pair{&b, "Dentista di B"}}) {
            Query q(side->db());
            q.setSql(QStringLiteral("UPDATE VLarc66 SET id = :id WHERE id = 'Dentista'"));
            q.setText(QStringLiteral("id"), QLatin1String(text));
            q.exec();
        }
        // a syncs first and its version takes the server; b then finds both its row and the
        // server's object changed since their last sync.
        a.sync();
        const sync::SyncResult r = b.sync();
        QCOMPARE(r.counts.value('A').conflicts, 1);
        QCOMPARE(r.conflicts.size(), 1);
        // Named by the title the user knows here, and the server's.
        QVERIFY2(r.conflicts.first().contains(QLatin1String("\"Dentista di B\" (sul server \"Dentista di A\")")),
                 qPrintable(r.conflicts.first()));
        // After a syncs again both copies hold the server's version under its title and b's under
        // the " (conflitto)" suffix, one row each.
        a.sync();
        for (Side *s : {&a, &b}) {
            QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM VLarc66 WHERE id = 'Dentista di A'")), 1);
            QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM VLarc66 WHERE id = 'Dentista di B (conflitto)'")), 1);
        }
        QCOMPARE(a.year(), b.year());

        // The same change on both sides is none.
        for (Side *s : {&a, &b})
            s->exec(QStringLiteral("UPDATE VLarc66 SET note = 'stesso cambio' WHERE id = 'Anniversario'"));
        a.sync();
        const sync::SyncResult same = b.sync();
        QCOMPARE(same.counts.value('A').conflicts, 0);
        QVERIFY(same.conflicts.isEmpty());
        // No conflict copy was made.
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM VLarc66 WHERE id LIKE 'Anniversario%'")), 1);
        QVERIFY(nothingDone(a.sync()));
    }

    void relinkedCopyMeetsItsObjectsByUid()
    {
        // A copy that forgot its links (as a second copy of the same
        // archive does) meets every object under its UID: what says the
        // same is only recorded, what differs is a conflict.
        Side a;
        fill(a);
        a.setup(m_url, calendar(), book());
        a.sync();
        // Empties both sync tables, so the copy no longer knows which server object belongs to
        // which row.
        a.exec(QStringLiteral("DELETE FROM VLsyn22"));
        a.exec(QStringLiteral("DELETE FROM VLsyn21"));
        // Only this to-do now differs from what the server holds.
        a.exec(QStringLiteral("UPDATE VLtod63 SET note = 'cambiata qui' WHERE id = 'Pane'"));
        // Setup is re-run because the collection choice went with the tables.
        a.setup(m_url, calendar(), book());
        const sync::SyncResult r = a.sync();
        // Matching appointments and contacts are only recorded again: nothing is sent, received or
        // changed.
        QVERIFY(!r.counts.value('A').any());
        QVERIFY(!r.counts.value('C').any());
        QCOMPARE(r.counts.value('L').conflicts, 1);
        // The server's version of the to-do is kept under its title and the local edit under "
        // (conflitto)", without counting as a received object.
        QCOMPARE(r.counts.value('L').received, 0);
        QCOMPARE(a.count(QStringLiteral("SELECT COUNT(*) FROM VLtod63 WHERE id = 'Pane' AND note = 'integrale'")), 1);
        QCOMPARE(a.count(QStringLiteral("SELECT COUNT(*) FROM VLtod63 WHERE id = 'Pane (conflitto)' AND note = 'cambiata qui'")), 1);
        QVERIFY(nothingDone(a.sync()));
    }

    void incomingBirthdayMakesOneYearlyAppointment()
    {
        Side a, b;
        syncedCopies(a, b);
        // Another program's card with a birthday; and one without the year.
        putForeign(sync::SyncState(a.db()), true, QStringLiteral("lucia.vcf"),
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:altro-lucia\r\nFN:Lucia Bianchi\r\nN:Bianchi;Lucia;;;\r\n"
                   "BDAY:1990-05-17\r\nEND:VCARD\r\n");
        putForeign(sync::SyncState(a.db()), true, QStringLiteral("piero.vcf"),
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:altro-piero\r\nFN:Piero Verdi\r\nBDAY:--0812\r\nEND:VCARD\r\n");
        // Birthday appointments (flag 'Y') linked to contacts other than the one fill made.
        const QString birthdays = QStringLiteral(
            "SELECT a.id, a.flag, a.datefull, a.dayofmonth, c.ragsoc FROM VLarc66 a JOIN VLcon63 c ON a.dayindex = c.codcon "
            "WHERE a.flag = 'Y' AND c.ragsoc <> 'Mario Rossi' ORDER BY a.id");
        const sync::SyncResult got = a.sync();
        // Both cards are received, and a birthday appointment is made for each.
        QCOMPARE(got.counts.value('C').received, 2);
        const QStringList made = a.rows(birthdays);
        QVERIFY2(made.size() == 2, qPrintable(made.join(QLatin1Char('\n'))));
        // The dated card's birthday starts on its birth date.
        QVERIFY2(made[0].startsWith(QLatin1String("Compleanno di Lucia Bianchi|Y|1990-05-17")), qPrintable(made[0]));
        // Ordered by title, so the yearless card's birthday comes second.
        QVERIFY2(made[1].startsWith(QLatin1String("Compleanno di Piero Verdi|Y|")), qPrintable(made[1]));
        // Only month and day are checked, and dayofmonth holds NO.
        QVERIFY2(made[1].contains(QLatin1String("-08-12|NO|")), qPrintable(made[1])); // no start year

        // The yearly appointments go out; the other copy gets each once
        // (its card and the appointment arrive together).
        QCOMPARE(a.sync().counts.value('A').sent, 2);
        const sync::SyncResult other = b.sync();
        QCOMPARE(other.counts.value('A').received, 2);
        QCOMPARE(other.counts.value('C').received, 2);
        QCOMPARE(b.rows(birthdays), made);
        QCOMPARE(b.year(), a.year());
        QVERIFY(nothingDone(a.sync()));
        QVERIFY(nothingDone(b.sync()));
    }

    // The other copy's birthday and the card that wants it come in separate
    // syncs (b syncs one collection alone first): one birthday on each side,
    // unless b's user changed the one b made, which is then a conflict's
    // copy.
    void birthdayOnceWhicheverComesFirst_data()
    {
        QTest::addColumn<bool>("bookFirst");
        QTest::addColumn<bool>("editedHere");
        QTest::newRow("calendar first") << false << false;
        QTest::newRow("address book first") << true << false;
        QTest::newRow("address book first, its birthday edited here") << true << true;
    }

    void birthdayOnceWhicheverComesFirst()
    {
        QFETCH(bool, bookFirst);
        QFETCH(bool, editedHere);
        Side a, b;
        fill(a);
        a.setup(m_url, calendar(), book());
        a.sync();
        b.setup(m_url, calendar(), book());
        sync::SyncState state(b.db());
        // Both chosen collections are kept aside; b's first sync sees only the address book
        // (bookFirst) or only the calendar.
        const QList<sync::Collection> both = state.collections();
        QList<sync::Collection> alone = both;
        alone.removeIf([&](const sync::Collection &c) { return c.addressBook() != bookFirst; });
        state.saveCollections(alone);
        b.sync();
        // b's user edits the birthday b itself made from the card, before b ever sees a's copy of
        // it.
        if (editedHere)
            b.exec(QStringLiteral("UPDATE VLarc66 SET note = 'torta' WHERE flag = 'Y' AND id LIKE 'Compleanno%'"));
        // With both collections back, b meets the other copy's birthday: a conflict only if it was
        // edited.
        state.saveCollections(both);
        const sync::SyncResult r = b.sync();
        QCOMPARE(r.counts.value('A').conflicts, editedHere ? 1 : 0);
        a.sync();

        const QString birthdays = QStringLiteral(
            "SELECT a.id, a.datefull, a.note, c.ragsoc FROM VLarc66 a LEFT JOIN VLcon63 c ON a.dayindex = c.codcon "
            "WHERE a.id LIKE 'Compleanno%' ORDER BY a.id");
        // One birthday in the unedited cases; with the edit, the conflict copy keeps the note and
        // stays linked to the contact.
        QStringList expected{QStringLiteral("Compleanno di Mario Rossi|1980-03-02||Mario Rossi")};
        if (editedHere)
            expected << QStringLiteral("Compleanno di Mario Rossi (conflitto)|1980-03-02|torta|Mario Rossi");
        QCOMPARE(b.rows(birthdays), expected);
        QCOMPARE(a.rows(birthdays), expected);
        QCOMPARE(b.year(), a.year());
        QVERIFY(nothingDone(a.sync()));
        QVERIFY(nothingDone(b.sync()));
    }

    void expandedEventStaysOnTheServerAndLocalChangesAreTold()
    {
        Side a;
        a.setup(m_url, calendar(), book());
        // A rule no kind of appointment holds (COUNT): three one-shot rows.
        auto weekly = [](const char *summary) {
            return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//altro//IT\r\nBEGIN:VEVENT\r\n"
                              "UID:altro-corso\r\nDTSTAMP:20260301T000000Z\r\nDTSTART;VALUE=DATE:20260312\r\n"
                              "RRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:") + summary + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        };
        putForeign(sync::SyncState(a.db()), false, QStringLiteral("corso.ics"), weekly("Corso"));
        a.sync();
        const QString rows = QStringLiteral("SELECT COUNT(*) FROM VLarc66 WHERE id = 'Corso'");
        // COUNT=3 from 2026-03-12 gives three weekly rows: 12, 19 and 26 March.
        QCOMPARE(a.count(rows), 3);
        // Its rows never go back as objects of their own.
        const sync::SyncResult again = a.sync();
        // The expanded rows are neither sent back nor reported.
        QVERIFY2(nothingDone(again) && again.notes.isEmpty(), qPrintable(again.text()));

        // Edited here: told once, nothing sent.
        a.exec(QStringLiteral("UPDATE VLarc66 SET note = 'aula 4' WHERE id = 'Corso' AND datefull = '2026-03-19'"));
        const sync::SyncResult edited = a.sync();
        QVERIFY2(nothingDone(edited), qPrintable(edited.text()));
        QCOMPARE(edited.notes.size(), 1);
        // The note names the event by its title, and the result text shows it after "Nota: ".
        QVERIFY2(edited.notes.first().contains(QLatin1String("\"Corso\"")), qPrintable(edited.notes.first()));
        QVERIFY(edited.text().contains(QLatin1String("Nota: ")));
        // Told once only: the next sync reports nothing.
        QVERIFY(a.sync().notes.isEmpty());

        // Changed here and on the server: the server's version is told.
        a.exec(QStringLiteral("DELETE FROM VLarc66 WHERE id = 'Corso' AND datefull = '2026-03-26'"));
        putForeign(sync::SyncState(a.db()), false, QStringLiteral("corso.ics"), weekly("Corso di canto"));
        const sync::SyncResult both = a.sync();
        QCOMPARE(both.notes.size(), 1);
        QVERIFY2(both.notes.first().contains(QLatin1String("Corso di canto")), qPrintable(both.notes.first()));
        // The server's version wins: all three rows come back under the new title and the note
        // names it.
        QCOMPARE(a.count(QStringLiteral("SELECT COUNT(*) FROM VLarc66 WHERE id = 'Corso di canto'")), 3);
        QVERIFY(nothingDone(a.sync()));

        // Deleted on the server, unchanged here: its rows go too.
        sync::DavClient client({QStringLiteral("anna"), Password}, {});
        const QUrl url = QUrl(sync::SyncState(a.db()).collections().first().url).resolved(QUrl(QStringLiteral("corso.ics")));
        QVERIFY(client.send("DELETE", url).ok());
        // All three expanded rows are deleted here, leaving no appointment at all.
        QCOMPARE(a.sync().counts.value('A').deletedHere, 3);
        QCOMPARE(a.count(QStringLiteral("SELECT COUNT(*) FROM VLarc66")), 0);
    }

    void vcard4WhenTheServerAsksForIt()
    {
        // a's address book asks for 4.0 (as setup records it when the
        // server lists only 4.0, or 4.0 first); b's copy writes 3.0.
        Side a, b;
        fill(a);
        a.setup(m_url, calendar(), book());
        sync::SyncState state(a.db());
        QList<sync::Collection> chosen = state.collections();
        // Only address-book collections ask for vCard 4.0.
        for (sync::Collection &c : chosen)
            c.vcard4 = c.addressBook();
        state.saveCollections(chosen);
        // The last chosen collection is the address book, holding the 'C' section.
        QCOMPARE(state.collections().last().vcard4, true);
        QCOMPARE(state.collections().last().sections, QStringLiteral("C"));
        // The photo goes as a data: URI (Radicale's parser cuts such a URI
        // at its comma when it stores the card, so it is looked at here).
        const qint64 mario = a.count(QStringLiteral("SELECT codcon FROM VLcon63"));
        sync::SharedUids shared;
        QHash<qint64, QString> uids;
        // Builds the outgoing card directly, without a sync, because the copy stored on the server
        // cannot show the full data: URI.
        const QByteArray sent = sync::makeKind('C', a.db(), {Today, 5, {}, &shared, true})->objects({mario}, &uids).value(mario);
        QVERIFY(sync::contentLines(sent).contains(QStringLiteral("PHOTO:data:image/png;base64,")
                                                  + QString::fromLatin1(photoBytes().toBase64())));
        QCOMPARE(a.sync().counts.value('C').sent, 1);

        // The server path recorded for the sent contact.
        const QString href = a.rows(QStringLiteral("SELECT href FROM VLsyn22 WHERE sezione = 'C'")).value(0);
        sync::DavClient client({QStringLiteral("anna"), Password}, {});
        const QByteArray card = client.send("GET", QUrl(m_url).resolved(QUrl(href))).body;
        QStringList lines = sync::contentLines(card);
        // The stored card is 4.0 with a plain date and 4.0-style TEL type.
        for (const char *line : {"VERSION:4.0", "BDAY:19800302", "EMAIL:mario@example.org", "TEL;TYPE=voice:06 1234567"})
            QVERIFY2(lines.contains(QLatin1String(line)), line);
        // None of the 3.0-only parameters appear.
        QVERIFY2(!card.contains("ENCODING") && !card.contains("INTERNET"), card.constData());

        // Read back by the other copy (and another program) as it was.
        b.setup(m_url, calendar(), book());
        b.sync();
        // b reads the 4.0 card into the same contact row and birthday link as a's.
        QCOMPARE(b.contacts(), a.contacts());
        const QString linked = QStringLiteral("SELECT a.datefull, c.ragsoc FROM VLarc66 a JOIN VLcon63 c ON a.dayindex = c.codcon "
                                              "WHERE a.flag = 'Y'");
        QCOMPARE(b.rows(linked), a.rows(linked));
        bool seen = false;
        for (const QJsonValue &c : otherProgram(m_url).value(QStringLiteral("cards")).toArray())
            seen = seen || c[QStringLiteral("fn")].toString() == QLatin1String("Mario Rossi");
        QVERIFY(seen);

        // b's 3.0 edit reads in; a writes 4.0 again.
        b.exec(QStringLiteral("UPDATE VLcon63 SET tel = '06 7654321'"));
        // b writes its edit back, without a's 4.0 preference.
        b.sync();
        // a reads b's edit; a's own next edit goes out as 4.0 again, checked on the stored card.
        QCOMPARE(a.sync().counts.value('C').updatedHere, 1);
        QCOMPARE(a.contacts(), b.contacts());
        a.exec(QStringLiteral("UPDATE VLcon63 SET note = 'da A'"));
        QCOMPARE(a.sync().counts.value('C').updatedThere, 1);
        QVERIFY(sync::contentLines(client.send("GET", QUrl(m_url).resolved(QUrl(href))).body).contains(QStringLiteral("VERSION:4.0")));
        QVERIFY(nothingDone(a.sync()));
    }

    void writeRefusedWith412IsAConflict()
    {
        Side a, b;
        syncedCopies(a, b);
        a.exec(QStringLiteral("UPDATE VLtod63 SET note = 'di A' WHERE id = 'Pane'"));
        b.exec(QStringLiteral("UPDATE VLtod63 SET note = 'di B' WHERE id = 'Pane'"));
        // b writes the server after a has read it: a's If-Match fails.
        const sync::SyncResult r = a.sync(Password, [&] { b.sync(); });
        QCOMPARE(r.counts.value('L').conflicts, 1);
        // The refused write counts as a conflict, not as an update.
        QCOMPARE(r.counts.value('L').updatedThere, 0);
        // After b syncs, both copies hold b's note under the title and a's under the conflict
        // copy.
        b.sync();
        for (Side *s : {&a, &b}) {
            QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM VLtod63 WHERE id = 'Pane' AND note = 'di B'")), 1);
            QCOMPARE(s->count(QStringLiteral("SELECT COUNT(*) FROM VLtod63 WHERE id = 'Pane (conflitto)' AND note = 'di A'")), 1);
        }
    }

    void listingsAnsweredSlowlyStillSync()
    {
        // A server that reads every object before it answers a listing (a
        // first sync of a large collection) takes longer than a single
        // object may: the sync waits for it.
        test::LoopbackProxy slow{QUrl(m_url)};
        slow.listingDelayMs = 1500;
        Side a;
        fill(a);
        a.setup(slow.url(), calendar(), book());
        a.timeoutMs = 1000;
        const sync::SyncResult r = a.sync();
        // Everything is sent despite the delay.
        QCOMPARE(r.counts.value('A').sent, 5);
        QCOMPARE(r.counts.value('C').sent, 1);
        bool listed = false;
        for (const QByteArray &request : slow.requests)
            listed = listed || request.startsWith("REPORT ");
        // A REPORT passed through the proxy, so the delayed listing really happened.
        QVERIFY(listed);
    }

    void failuresLeaveTheArchiveAsItWas_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("kind");
        // Each row names a failure and the DavError kind it must raise.
        QTest::newRow("wrong password") << "password" << int(sync::DavError::Kind::Authentication);
        QTest::newRow("server down before") << "down" << int(sync::DavError::Kind::Network);
        QTest::newRow("server down mid-sync") << "midway" << int(sync::DavError::Kind::Network);
    }

    void failuresLeaveTheArchiveAsItWas()
    {
        QFETCH(QString, failure);
        QFETCH(int, kind);
        // A server of its own, since two of the cases stop it.
        OwnServer server;
        QVERIFY(server.start());
        Side a, b;
        fill(a);
        a.setup(server.url, calendar(), book());
        a.sync();
        b.setup(server.url, calendar(), book());
        // Changes on both sides that the failed sync would have carried.
        a.exec(QStringLiteral("UPDATE VLarc66 SET id = 'Altro' WHERE id = 'Affitto'"));
        a.sync();
        b.exec(QStringLiteral("INSERT INTO VLtod63 (id, priority, flag, percento) VALUES ('Nuovo', 5, 'No', 0)"));

        // Hash taken after b's own change, before the failing run.
        const QByteArray before = b.fileHash();
        if (failure == QLatin1String("down"))
            server.stop();
        try {
            // The wrong-password case syncs with "sbagliata"; the mid-sync case stops the server
            // in the hook, after reading and before writing.
            b.sync(failure == QLatin1String("password") ? QStringLiteral("sbagliata") : Password, [&] {
                if (failure == QLatin1String("midway"))
                    server.stop();
            });
            // Reached only if the run returned instead of throwing.
            QFAIL("the sync did not fail");
        } catch (const sync::DavError &e) {
            QCOMPARE(int(e.kind()), kind);
            QVERIFY(!e.message().isEmpty());
        }
        // Whatever the failure, b's file is unchanged, including the server change already read in
        // the mid-sync case.
        QCOMPARE(b.fileHash(), before);
    }

    void selfSignedCertificateRefusedThenTrusted()
    {
        OwnServer server;
        QVERIFY(server.start(QStringLiteral("tls")));
        // The certificate radicale.sh wrote in tls mode; its SHA-256 as lowercase hex is the
        // fingerprint the error must carry.
        const QList<QSslCertificate> certs = QSslCertificate::fromPath(server.dir.filePath(QStringLiteral("cert.pem")));
        QCOMPARE(certs.size(), 1);
        const QString fingerprint = QString::fromLatin1(certs.first().digest(QCryptographicHash::Sha256).toHex());
        const sync::Credentials who{QStringLiteral("anna"), Password};
        // Both trust settings must be refused with a Certificate error.
        for (const QString &trusted : {QString(), QString(64, QLatin1Char('0'))}) {
            sync::DavClient client(who, {trusted, false});
            try {
                sync::DavServer(client, QUrl(server.url)).discover();
                QFAIL("an untrusted certificate was taken");
            } catch (const sync::DavError &e) {
                QCOMPARE(e.kind(), sync::DavError::Kind::Certificate);
                QCOMPARE(e.fingerprint(), fingerprint);
                // The message shows the fingerprint as uppercase pairs with colons, checked by its
                // first pair.
                QVERIFY2(e.message().contains(fingerprint.left(2).toUpper() + QLatin1Char(':')), qPrintable(e.message()));
            }
        }
        // Trusted by its fingerprint (as a viewer shows it): the sync runs.
        Side a;
        fill(a);
        QStringList pairs;
        // Builds the fingerprint in colon-separated uppercase pairs; the client accepts it in that
        // form as well.
        for (int i = 0; i < fingerprint.size(); i += 2)
            pairs << fingerprint.mid(i, 2).toUpper();
        sync::DavClient client(who, {pairs.join(QLatin1Char(':')), false});
        sync::DavServer dav(client, QUrl(server.url));
        sync::SyncState state(a.db());
        // The account records the plain lowercase hex form.
        state.saveAccount(sync::Account{server.url, who.user, fingerprint, false, 0, false, false, {}, {}});
        state.saveCollections(sync::chooseCollections(dav, {}));
        sync::SyncOptions o;
        o.today = Today;
        // Once the certificate is trusted, all five appointments go out.
        QCOMPARE(sync::SyncEngine(a.db(), client, o).run().counts.value('A').sent, 5);
    }

    void plainHttpOnlyToThisMachine()
    {
        sync::DavClient client({QStringLiteral("anna"), Password}, {});
        try {
            // Refused before any request: the host is not loopback.
            client.send("PROPFIND", QUrl(QStringLiteral("http://server.invalid/dav/")));
            QFAIL("plain http went beyond loopback");
        } catch (const sync::DavError &e) {
            QCOMPARE(e.kind(), sync::DavError::Kind::PlainHttp);
        }
        // No request was counted.
        QCOMPARE(client.requestCount(), 0);
        // Loopback means localhost, any 127.x address or ::1; names that merely begin with
        // localhost do not count.
        for (const char *host : {"localhost", "127.0.0.1", "127.8.9.1", "::1"})
            QVERIFY2(sync::DavClient::isLoopback(QLatin1String(host)), host);
        for (const char *host : {"localhost.example.org", "10.0.0.1", "example.org"})
            QVERIFY2(!sync::DavClient::isLoopback(QLatin1String(host)), host);
    }

    void commandLine()
    {
        test::ProgramDir pd;
        const QString dir = pd.workFolder();
        QDir().mkpath(dir);
        // The command line reads the password from this variable.
        qputenv("VELMORA_SYNC_PASSWORD", Password.toUtf8());
        const test::CliResult setup = test::runCli({QStringLiteral("--workdir"), dir, QStringLiteral("sync"),
                                                    QStringLiteral("setup"), m_url, QStringLiteral("--user"),
                                                    QStringLiteral("anna"), QStringLiteral("--calendar"), calendar(),
                                                    QStringLiteral("--addressbook"), book()});
        QCOMPARE(setup.exitCode, 0);
        test::runCli({QStringLiteral("--workdir"), dir, QStringLiteral("todo"), QStringLiteral("add"), QStringLiteral("Latte")});
        // Reads the archive file's raw bytes; a missing file gives an empty array.
        auto archiveBytes = [&] {
            QFile f(dir + QStringLiteral("/vkarc.abs"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray beforeTrial = archiveBytes();
        const test::CliResult trial = test::runCli({QStringLiteral("--workdir"), dir, QStringLiteral("--json"),
                                                    QStringLiteral("sync"), QStringLiteral("--dry-run")});
        // The dry run reports the one to-do it would send and leaves the archive's bytes as they
        // were.
        QCOMPARE(trial.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(trial.out.toUtf8()).object()[QStringLiteral("todos")][QStringLiteral("sent")].toInt(), 1);
        QCOMPARE(archiveBytes(), beforeTrial);
        const test::CliResult run = test::runCli({QStringLiteral("--workdir"), dir, QStringLiteral("--json"), QStringLiteral("sync")});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject counts = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(counts[QStringLiteral("todos")][QStringLiteral("sent")].toInt(), 1);
        // The password appears neither in the JSON output nor, below, in the archive file.
        QVERIFY(!run.out.contains(Password));

        QFile archive(dir + QStringLiteral("/vkarc.abs"));
        QVERIFY(archive.open(QIODevice::ReadOnly));
        const QByteArray before = archive.readAll();
        QVERIFY(!before.contains(Password.toUtf8()));
        archive.close();
        // A wrong password makes the command fail with exit code 1 and one line mentioning the
        // password, without touching the archive.
        qputenv("VELMORA_SYNC_PASSWORD", "sbagliata");
        const test::CliResult refused = test::runCli({QStringLiteral("--workdir"), dir, QStringLiteral("sync")});
        qunsetenv("VELMORA_SYNC_PASSWORD");
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err.trimmed().count(QLatin1Char('\n')), 0);
        QVERIFY(refused.err.contains(QLatin1String("password")));
        QVERIFY(archive.open(QIODevice::ReadOnly));
        QCOMPARE(archive.readAll(), before);
    }
};

QTEST_GUILESS_MAIN(SyncTest)
#include "tst_sync.moc"
