// The HTTP side of the sync against a small server of the test's own on
// loopback: Digest authentication, redirects and their limits, the
// timeouts with their one retry.

#include "sync/DavClient.h"

#include <QCryptographicHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace vk::sync;

namespace {

// One parsed request head; the body is consumed from the buffer but not kept.
struct Request {
    QByteArray method, path;
    QHash<QByteArray, QByteArray> headers; // names in lower case
};

// Answers each request with what answer() returns (empty: no answer at all),
// after delayMs.
class FakeServer : public QTcpServer {
public:
    // Called once per complete request. An empty result writes nothing and leaves the connection
    // open, which is how a silent server is imitated.
    std::function<QByteArray(const Request &)> answer;
    int delayMs = 0;
    // Every complete request in order of arrival, retries and unanswered ones included; tests
    // compare its size with the client's own count.
    QList<Request> seen;
    int connections = 0;

    FakeServer()
    {
        listen(QHostAddress::LocalHost, 0);
        // One newConnection signal may stand for several queued sockets, so all pending ones are
        // drained.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                ++connections;
                // A read may bring only part of a request, so serve keeps a buffer per socket and
                // waits for more.
                connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url(const char *path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path)); }

private:
    void serve(QTcpSocket *s)
    {
        QByteArray &buffer = m_buffers[s];
        buffer += s->readAll();
        // Nothing is parsed until the head is whole, ending in a blank line.
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request r;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        // The request line "PROPFIND /dav/ HTTP/1.1" gives method PROPFIND and path /dav/; it is
        // trimmed first to drop the CR left over from splitting on LF.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.path = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines.at(i).indexOf(':');
            // Requiring colon > 0 skips lines that have no header name before a colon.
            if (colon > 0)
                r.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
        }
        // A missing Content-Length gives an empty value, and toInt reads that as 0.
        const int length = r.headers.value("content-length").toInt();
        // Waits for the whole body: a head ending at offset 120 with Content-Length 25 needs 149
        // bytes (120 + 4 + 25).
        if (buffer.size() < end + 4 + length)
            return;
        // Only this request's bytes are removed, so anything that arrived after it stays in the
        // buffer.
        buffer.remove(0, end + 4 + length);
        seen << r;
        const QByteArray reply = answer(r);
        if (reply.isEmpty())
            return;
        // The socket is the timer's context, so a delayed reply is dropped if the socket is
        // deleted first.
        if (delayMs > 0)
            QTimer::singleShot(delayMs, s, [s, reply] { s->write(reply); });
        else
            s->write(reply);
    }
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// Builds a minimal answer whose Content-Length always matches body. The reason phrase is just X,
// and each header in extraHeaders must end in CRLF.
QByteArray response(int status, const QByteArray &extraHeaders = {}, const QByteArray &body = {})
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size())
           + "\r\n" + extraHeaders + "\r\n" + body;
}

// Lowercase hex, the form in which Digest authentication hashes and compares values.
QByteArray md5(const QByteArray &s) { return QCryptographicHash::hash(s, QCryptographicHash::Md5).toHex(); }

// The Digest parameters of an Authorization header.
QHash<QByteArray, QByteArray> digestParts(QByteArray header)
{
    QHash<QByteArray, QByteArray> out;
    // Drops the scheme word, so "Digest username=..." leaves only the parameter list.
    header = header.mid(header.indexOf(' ') + 1);
    // Each comma-separated part becomes a name and a value, with surrounding quotes stripped:
    // nonce="n0nce" maps nonce to n0nce.
    for (QByteArray part : header.split(',')) {
        part = part.trimmed();
        const int eq = part.indexOf('=');
        QByteArray v = part.mid(eq + 1);
        if (v.startsWith('"'))
            v = v.mid(1, v.size() - 2);
        out.insert(part.left(eq), v);
    }
    return out;
}

} // namespace

// Each test builds its own FakeServer and DavClient, so no state carries over between tests or
// rows.
class TestDavClient : public QObject {
    Q_OBJECT
private slots:
    void digestAuthentication_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << "segreta" << true;
        QTest::newRow("wrong") << "sbagliata" << false;
    }

    void digestAuthentication()
    {
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        FakeServer server;
        // Recomputes the qop=auth Digest response: HA1 over user, realm and the one accepted
        // password, HA2 over method and uri, then a hash over HA1, nonce, nc, cnonce, qop and HA2.
        // Only an exact match gets the 207.
        server.answer = [](const Request &r) {
            const QByteArray auth = r.headers.value("authorization");
            if (auth.startsWith("Digest ")) {
                const auto p = digestParts(auth);
                const QByteArray ha1 = md5("anna:dav:segreta");
                const QByteArray ha2 = md5(r.method + ':' + p.value("uri"));
                const QByteArray expected = md5(ha1 + ':' + p.value("nonce") + ':' + p.value("nc") + ':'
                                                + p.value("cnonce") + ':' + p.value("qop") + ':' + ha2);
                if (p.value("response") == expected)
                    return response(207, "Content-Type: application/xml\r\n", "<multistatus xmlns=\"DAV:\"/>");
            }
            // Every other request is met with this challenge, so the client's first plain request
            // draws a 401, and the client must answer it using this realm and nonce.
            return response(401, "WWW-Authenticate: Digest realm=\"dav\", nonce=\"n0nce\", qop=\"auth\", algorithm=MD5\r\n");
        };
        DavClient client({QStringLiteral("anna"), password}, {});
        // The right password must end in the 207; the wrong one must end in a DavError of kind
        // Authentication, and nothing else.
        try {
            const DavResponse r = client.send("PROPFIND", QUrl(server.url("/anna/")));
            QVERIFY(accepted);
            QCOMPARE(r.status, 207);
        } catch (const DavError &e) {
            QVERIFY2(!accepted, qPrintable(e.message()));
            QCOMPARE(e.kind(), DavError::Kind::Authentication);
        }
        // Never the password itself on the wire.
        for (const Request &r : server.seen)
            QVERIFY(!r.headers.value("authorization").contains(password.toUtf8()));
    }

    void redirectsFollowedWithinTheRules()
    {
        FakeServer server;
        // The server is captured by reference so the Location is built from its live port.
        server.answer = [&server](const Request &r) {
            // A 301 to /dav/ on the same loopback server; the client must follow it and report the
            // final URL in r.url.
            if (r.path == "/.well-known/caldav")
                return response(301, "Location: " + server.url("/dav/").toUtf8() + "\r\n");
            // A 302 to plain http on another host. The test demands Kind::Protocol, so a network
            // failure from trying to follow it would fail the test too.
            if (r.path == "/away")
                return response(302, "Location: http://server.invalid/dav/\r\n");
            return response(207, {}, "<multistatus xmlns=\"DAV:\"/>");
        };
        DavClient client({QStringLiteral("anna"), QStringLiteral("x")}, {});
        const DavResponse r = client.send("PROPFIND", QUrl(server.url("/.well-known/caldav")));
        QCOMPARE(r.status, 207);
        QCOMPARE(r.url.path(), QStringLiteral("/dav/"));
        // To plain http beyond this machine: refused, never followed.
        try {
            client.send("PROPFIND", QUrl(server.url("/away")));
            QFAIL("the redirect was followed");
        } catch (const DavError &e) {
            QCOMPARE(e.kind(), DavError::Kind::Protocol);
        }
    }

    // The timeouts count pauses, not the whole transfer: a listing may wait
    // long for its answer to begin (the server reads every object it names
    // first), a single object may not and is tried once more; a server
    // silent after a listing fails after the longer wait, not retried.
    void timeoutsAllowListingsToWait_data()
    {
        // answers sets whether the server replies at all, received whether send must return the
        // 207, and requests how many requests both sides must count, where 2 means one retry.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("depth");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("received");
        QTest::addColumn<int>("requests");
        // Each reply arrives 900 ms late, past the 300 ms timeout but within the 2500 ms listing
        // timeout. REPORT at any depth and PROPFIND at depth 1 count as listings and wait for it.
        QTest::newRow("multiget answered late") << QByteArray("REPORT") << QByteArray("1") << true << true << 1;
        QTest::newRow("sync-collection answered late") << QByteArray("REPORT") << QByteArray("0") << true << true << 1;
        QTest::newRow("members answered late") << QByteArray("PROPFIND") << QByteArray("1") << true << true << 1;
        // GET and PROPFIND at depth 0 fall under the 300 ms limit: the first try times out, the
        // one retry times out too, and the result is 2 requests and a Network error.
        QTest::newRow("one object answered late") << QByteArray("GET") << QByteArray() << true << false << 2;
        QTest::newRow("one collection answered late") << QByteArray("PROPFIND") << QByteArray("0") << true << false << 2;
        // A silent listing fails only after 2500 ms and is not retried, so the count stays at 1.
        QTest::newRow("listing never answered") << QByteArray("REPORT") << QByteArray("1") << false << false << 1;
    }

    void timeoutsAllowListingsToWait()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, depth);
        QFETCH(bool, answers);
        QFETCH(bool, received);
        QFETCH(int, requests);
        FakeServer server;
        server.delayMs = 900;
        server.answer = [answers](const Request &) {
            return answers ? response(207, {}, "<multistatus xmlns=\"DAV:\"/>") : QByteArray();
        };
        DavClient client({QStringLiteral("anna"), QStringLiteral("x")}, {});
        client.setTimeoutMs(300);
        client.setListingTimeoutMs(2500);
        // The Depth header is sent only when the row gives one; the GET row sends none.
        QList<QPair<QByteArray, QByteArray>> headers;
        if (!depth.isEmpty())
            headers << qMakePair(QByteArray("Depth"), depth);
        try {
            // The fake server ignores bodies, so one minimal body serves every method except GET.
            const QByteArray body = method == "GET" ? QByteArray() : QByteArrayLiteral("<propfind xmlns=\"DAV:\"/>");
            QCOMPARE(client.send(method, QUrl(server.url("/dav/")), body, headers).status, 207);
            QVERIFY(received);
        } catch (const DavError &e) {
            QVERIFY2(!received, qPrintable(e.message()));
            QCOMPARE(e.kind(), DavError::Kind::Network);
            // The error text itself must contain the phrase checked here, not just carry the right
            // kind.
            QVERIFY2(e.message().contains(QLatin1String("non risponde")), qPrintable(e.message()));
        }
        // Both counts must agree, so a retry shows on the wire as well as in the client.
        QCOMPARE(server.seen.size(), requests);
        QCOMPARE(client.requestCount(), requests);
    }
};

// QTcpServer and the timers need only QCoreApplication's event loop, so no GUI application is
// created.
QTEST_GUILESS_MAIN(TestDavClient)
#include "tst_davclient.moc"
