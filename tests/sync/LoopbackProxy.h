#pragma once

// A stand-in for the tests' Radicale on loopback: every request goes on to
// it unchanged and its answer comes back through bodyOf(), which may change
// it, and the answer to a listing (REPORT, PROPFIND beyond Depth 0) after
// listingDelayMs, as from a server that reads every object first (Radicale
// answers in HTTP/1.0, one request a connection, and closes). Every request
// is kept as it was sent.

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace vk::test {

class LoopbackProxy : public QTcpServer {
public:
    std::function<QByteArray(const QByteArray &body)> bodyOf;
    QList<QByteArray> requests;
    int listingDelayMs = 0;

    explicit LoopbackProxy(const QUrl &server) : m_port(quint16(server.port()))
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = nextPendingConnection())
                pass(client);
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }

private:
    struct Exchange {
        QByteArray request, unsent, answer;
        bool headSeen = false;
    };

    void pass(QTcpSocket *client)
    {
        auto *server = new QTcpSocket(client);
        auto x = std::make_shared<Exchange>();
        connect(client, &QTcpSocket::readyRead, client, [client, server, x] {
            const QByteArray data = client->readAll();
            x->request += data;
            x->unsent += data;
            // Plain answers only, to be read and changed: the head goes on
            // without Accept-Encoding.
            if (!x->headSeen) {
                const qsizetype end = x->unsent.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                x->headSeen = true;
                QList<QByteArray> head = x->unsent.left(end).split('\n');
                head.removeIf([](const QByteArray &l) { return l.toLower().startsWith("accept-encoding:"); });
                x->unsent = head.join('\n') + x->unsent.mid(end);
            }
            if (server->state() == QAbstractSocket::ConnectedState) {
                server->write(x->unsent);
                x->unsent.clear();
            }
        });
        connect(server, &QTcpSocket::connected, server, [server, x] {
            if (!x->headSeen)
                return;
            server->write(x->unsent);
            x->unsent.clear();
        });
        connect(server, &QTcpSocket::readyRead, server, [server, x] { x->answer += server->readAll(); });
        connect(server, &QTcpSocket::disconnected, client, [this, client, server, x] {
            x->answer += server->readAll();
            requests << x->request;
            const QByteArray answer = changed(x->answer);
            QTimer::singleShot(listing(x->request) ? listingDelayMs : 0, client, [client, answer] {
                client->write(answer);
                client->disconnectFromHost();
            });
        });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        server->connectToHost(QHostAddress::LocalHost, m_port);
    }

    static bool listing(const QByteArray &request)
    {
        if (request.startsWith("REPORT "))
            return true;
        return request.startsWith("PROPFIND ") && !request.contains("\r\nDepth: 0\r\n");
    }

    // The answer with its body through bodyOf() and its length to match.
    QByteArray changed(const QByteArray &answer) const
    {
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (!bodyOf || end < 0)
            return answer;
        const QByteArray body = bodyOf(answer.mid(end + 4));
        QList<QByteArray> head = answer.left(end).split('\n');
        for (QByteArray &line : head) {
            line = line.trimmed();
            if (line.toLower().startsWith("content-length:"))
                line = "Content-Length: " + QByteArray::number(body.size());
        }
        return head.join("\r\n") + "\r\n\r\n" + body;
    }

    quint16 m_port;
};

} // namespace vk::test
