// Server answers are untrusted input: the multistatus reader and the
// look into server objects, on good answers and on garbage.

#include "sync/DavXml.h"
#include "sync/SyncObjects.h"

#include <QFile>
#include <QtTest>

using namespace vk::sync;

// Parsing is checked on one multistatus holding each kind of entry, then on rows of input that
// must all be rejected, then on the helpers that look inside server objects.
class TestDavXml : public QObject {
    Q_OBJECT
private slots:
    void readsAMultistatus()
    {
        // Four responses: a calendar collection with one 200 and one 404 propstat, a bare 404
        // href, an object with etag and data, and an address book. A sync token sits outside every
        // response.
        const QByteArray answer =
            "<?xml version=\"1.0\"?>\n"
            "<D:multistatus xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\" xmlns:CS=\"http://calendarserver.org/ns/\"\n"
            " xmlns:R=\"urn:ietf:params:xml:ns:carddav\">\n"
            " <D:response><D:href>/anna/cal/</D:href>\n"
            "  <D:propstat><D:prop><D:resourcetype><D:collection/><C:calendar/></D:resourcetype>\n"
            "   <D:displayname>Lavoro &amp; casa</D:displayname>\n"
            "   <C:supported-calendar-component-set><C:comp name=\"VEVENT\"/><C:comp name=\"vtodo\"/></C:supported-calendar-component-set>\n"
            "   <D:current-user-principal><D:href>/anna/</D:href></D:current-user-principal>\n"
            "  </D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>\n"
            "  <D:propstat><D:prop><CS:getctag/></D:prop><D:status>HTTP/1.1 404 Not Found</D:status></D:propstat>\n"
            " </D:response>\n"
            " <D:response><D:href>/anna/cal/gone.ics</D:href><D:status>HTTP/1.1 404 Not Found</D:status></D:response>\n"
            " <D:response><D:href>/anna/cal/a.ics</D:href>\n"
            "  <D:propstat><D:prop><D:getetag>\"e1\"</D:getetag><C:calendar-data>BEGIN:VCALENDAR&#13;\n"
            "END:VCALENDAR</C:calendar-data></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>\n"
            " </D:response>\n"
            " <D:response><D:href>/anna/book/</D:href>\n"
            "  <D:propstat><D:prop><D:resourcetype><D:collection/><R:addressbook/></D:resourcetype>\n"
            "   <R:supported-address-data><R:address-data-type content-type=\"text/vcard\" version=\"4.0\"/>\n"
            "    <R:address-data-type content-type=\"application/vcard+json\" version=\"4.0\"/>\n"
            "    <R:address-data-type content-type=\"text/vcard\"/></R:supported-address-data>\n"
            "  </D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>\n"
            " </D:response>\n"
            " <D:sync-token>http://radicale.org/ns/sync/abc</D:sync-token>\n"
            "</D:multistatus>";
        const xml::Multistatus m = xml::parse(answer);
        QVERIFY(m.valid);
        // The sync-token element is not a response, so it adds no entry.
        QCOMPARE(m.entries.size(), 4);
        QCOMPARE(m.syncToken, QStringLiteral("http://radicale.org/ns/sync/abc"));
        const xml::Entry &cal = m.entries.at(0);
        // The &amp; entity must come back decoded.
        QCOMPARE(cal.prop("displayname"), QStringLiteral("Lavoro & casa"));
        QCOMPARE(cal.types, (QStringList{QStringLiteral("collection"), QStringLiteral("calendar")}));
        // Component names come back in upper case, so vtodo reads as VTODO.
        QCOMPARE(cal.components, (QStringList{QStringLiteral("VEVENT"), QStringLiteral("VTODO")}));
        QCOMPARE(cal.prop("current-user-principal"), QStringLiteral("/anna/"));
        QVERIFY(!cal.has("getctag")); // its propstat said 404
        // An href that carries only a status and no propstat still becomes an entry, taking that
        // status.
        QCOMPARE(m.entries.at(1).status, 404);
        QCOMPARE(m.entries.at(2).prop("getetag"), QStringLiteral("\"e1\""));
        // Only the start is compared, so the &#13; reference and the line break inside the data
        // are left unchecked.
        QVERIFY(m.entries.at(2).prop("calendar-data").startsWith(QLatin1String("BEGIN:VCALENDAR")));
        // The vCard versions of an address book, in the server's order (no
        // version: 3.0); other media types are not vCard text.
        QCOMPARE(m.entries.at(3).addressVersions, (QStringList{QStringLiteral("4.0"), QStringLiteral("3.0")}));
        // A calendar lists no address versions.
        QVERIFY(cal.addressVersions.isEmpty());
    }

    void garbageIsNoMultistatus_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // Every row must come back with valid false: parse may neither crash nor accept the input.
        QTest::newRow("empty") << QByteArray();
        // The length is passed explicitly so the array keeps its bytes past the first zero.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe<\x00D", 7);
        QTest::newRow("dev zero") << [] {
            // 1 << 16 is 65536 zero bytes.
            QFile z(QStringLiteral("/dev/zero"));
            z.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            return z.read(1 << 16);
        }();
        // 8 << 20 is 8388608 characters with no markup and no line break.
        QTest::newRow("huge single line") << QByteArray(8 << 20, 'x');
        QTest::newRow("invalid encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><D:multistatus xmlns:D=\"DAV:\">"
                                                        "<D:response><D:href>\xc3\x28</D:href></D:response>");
        QTest::newRow("not multistatus") << QByteArray("<html><body>502</body></html>");
        // Entities that expand to billions of characters.
        QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\">";
        // Each entity from b to j is ten references to the one before it, so a is 10 characters, b
        // is 100, and j is 10^10; the single &j; in the body would expand to ten billion
        // characters.
        for (char c = 'b'; c <= 'j'; ++c)
            laughs += QByteArray("<!ENTITY ") + c + " \"" + QByteArray(10, '&').replace("&", QByteArray("&") + char(c - 1) + ";") + "\">";
        laughs += "]><D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>&j;</D:href></D:response></D:multistatus>";
        QTest::newRow("billion laughs") << laughs;
        // 100000 unclosed elements under the root, nested 100001 deep, with no end tag.
        QTest::newRow("deep nesting") << QByteArray("<D:multistatus xmlns:D=\"DAV:\">") + QByteArray("<a>").repeated(100000);
    }

    void garbageIsNoMultistatus()
    {
        QFETCH(QByteArray, answer);
        const xml::Multistatus m = xml::parse(answer);
        QVERIFY(!m.valid);
    }

    // What the sync reads of a server object before handing it to the
    // calendar or card reader.
    void objectsLookedInto_data()
    {
        // section is the result of sectionOf as a character code: the event row gives 'A', the
        // to-do 'L', the card 'C', and rows with no section 0.
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("section");
        // A line that starts with a space continues the one before it, so "UID:abc" followed by "
        // -def" unfolds to abc-def.
        QTest::newRow("event, folded UID") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:abc\r\n -def\r\nSUMMARY:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                                           << "abc-def" << int('A');
        // Line ends of LF alone and a parameter on UID (;X-P=1) still give t1.
        QTest::newRow("to-do, LF only") << QByteArray("BEGIN:VCALENDAR\nBEGIN:VTODO\nUID;X-P=1:t1\nEND:VTODO\nEND:VCALENDAR\n") << "t1" << int('L');
        // The item1. group prefix does not hide the UID.
        QTest::newRow("card with group") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nitem1.UID:c1\r\nFN:A\r\nEND:VCARD\r\n") << "c1" << int('C');
        QTest::newRow("empty") << QByteArray() << "" << 0;
        // The length 16 keeps the whole literal, leading zero bytes included; with junk before
        // BEGIN:VEVENT, no UID and no section are found.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01" "BEGIN:VEVENT", 16) << "" << 0;
        // The 4194304-character UID (4 << 20) must be read whole, while a VJOURNAL gives section
        // 0.
        QTest::newRow("huge line") << QByteArray("BEGIN:VJOURNAL\r\nUID:") + QByteArray(4 << 20, 'u') + "\r\n" << QString(4 << 20, QLatin1Char('u')) << 0;
    }

    void objectsLookedInto()
    {
        QFETCH(QByteArray, object);
        QFETCH(QString, uid);
        QFETCH(int, section);
        QCOMPARE(ObjectKind::uidOf(object), uid);
        QCOMPARE(int(ObjectKind::sectionOf(object)), section);
        const QByteArray copy = ObjectKind::conflictCopy(object, QStringLiteral("nuovo"));
        // The new UID is checked only where the row has a short UID; the empty, binary and huge
        // rows skip this check.
        if (!uid.isEmpty() && uid.size() < 100)
            QCOMPARE(ObjectKind::uidOf(copy), QStringLiteral("nuovo"));
        // The line-length check runs on every row, the huge one included.
        for (const QByteArray &line : copy.split('\n'))
            QVERIFY(line.size() <= 76); // folded again: 75 octets and the CR
    }
};

// GUI-less, as parsing needs no event loop or widgets.
QTEST_GUILESS_MAIN(TestDavXml)
#include "tst_davxml.moc"
