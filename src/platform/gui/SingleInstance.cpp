/*
 * Makes sure one copy per key runs: under a lock file, a starting copy either reaches the first
 * copy's local socket, sends its arguments and a come-forward frame and ends, or becomes the first
 * copy and listens. The listener reads frames that may arrive in pieces, acknowledges arguments
 * and raises signals.
 */
#include "platform/gui/SingleInstance.h"

#include "platform/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QtEndian>

namespace vk {

namespace {
// Every message starts with this signature; a message kind follows.
constexpr quint32 Signature = 0x564B4F31; // "VKO1"
constexpr char KindArguments = 'A';
constexpr char KindForward = 'F';
constexpr char Ack = '1';

// A frame is the signature as four big-endian bytes, the kind as one byte, the payload length as
// four big-endian bytes, then the payload: a 9-byte header, so an empty come-forward frame is 9
// bytes.
QByteArray frame(char kind, const QByteArray &payload)
{
    QByteArray out(4, '\0');
    qToBigEndian(Signature, out.data());
    out.append(kind);
    QByteArray len(4, '\0');
    qToBigEndian(quint32(payload.size()), len.data());
    out.append(len);
    out.append(payload);
    return out;
}

// Arguments one after another, each ended by a zero byte, one more at the end.
QByteArray packArguments(const QStringList &args)
{
    QByteArray out;
    for (const QString &a : args)
        out += a.toUtf8() + '\0';
    out += '\0';
    return out;
}

// Reads zero-ended pieces until an empty one (the closing zero) or a piece with no zero after it;
// {"a","bc"} packs to the six bytes "a\0bc\0\0" and unpacks back.
QStringList unpackArguments(const QByteArray &data)
{
    QStringList args;
    int start = 0;
    while (start < data.size()) {
        const int end = data.indexOf('\0', start);
        if (end < 0 || end == start)
            break;
        args << QString::fromUtf8(data.mid(start, end - start));
        start = end + 1;
    }
    return args;
}
} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent), m_key(key) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultKey()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty())
        user = QStringLiteral("user");
    // One organizer per user and program folder: copies of one installation
    // meet, a separate portable copy (its own folder, its own archive) runs
    // on its own.
    const QByteArray folder = QDir::cleanPath(programfolder::path()).toUtf8();
    // The first 12 hex characters of the SHA-1 of the cleaned program folder path tell
    // installations apart.
    const QString tag = QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12));
    return QStringLiteral("velmora-organizer-%1-%2").arg(user, tag);
}

bool SingleInstance::claim(const QStringList &arguments, int timeoutMs)
{
    // The lock stays held until the server listens (QLockFile releases it on return), so two
    // copies started together cannot both find no socket; a lock older than 10 seconds counts as
    // left behind and is taken over.
    QLockFile lock(QDir(QDir::tempPath()).filePath(m_key + QStringLiteral(".lock")));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(timeoutMs)) {
        // Another copy is deciding right now and holds the lock too long:
        // it will be the first one.
        return false;
    }
    {
        QLocalSocket socket;
        socket.connectToServer(m_key);
        if (socket.waitForConnected(qMin(timeoutMs, 1000))) {
            lock.unlock();
            handOver(socket, arguments, timeoutMs);
            return false;
        }
    }
    // Nobody answers: a socket left by a copy that crashed is removed.
    QLocalServer::removeServer(m_key);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A failed listen still starts the program; isFirst() then reports false, since no server is
    // kept.
    if (!m_server->listen(m_key)) {
        delete m_server;
        m_server = nullptr;
        return true; // start anyway, without the guard
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] { readFrom(s); });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            // Bytes that came with the connection are read now rather than left for a later
            // readyRead.
            if (s->bytesAvailable() > 0)
                readFrom(s);
        }
    });
    return true;
}

bool SingleInstance::handOver(QLocalSocket &socket, const QStringList &arguments, int timeoutMs)
{
    bool acknowledged = false;
    if (!arguments.isEmpty()) {
        socket.write(frame(KindArguments, packArguments(arguments)));
        socket.flush();
        // Waits up to timeoutMs at a time for the one-byte answer; only an answer of '1' counts as
        // received.
        while (socket.bytesAvailable() < 1 && socket.waitForReadyRead(timeoutMs)) {
        }
        acknowledged = socket.bytesAvailable() > 0 && socket.read(1).at(0) == Ack;
    }
    socket.write(frame(KindForward, {}));
    socket.flush();
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return acknowledged || arguments.isEmpty();
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    // An unfinished frame is kept on the socket in the vkBuffer property between readyRead calls
    // and joined with the bytes that arrive next.
    QByteArray buffer = socket->property("vkBuffer").toByteArray() + socket->readAll();
    while (buffer.size() >= 9) {
        if (qFromBigEndian<quint32>(buffer.constData()) != Signature) {
            qWarning("Invalid data structure passed in WM_COPYDATA");
            socket->abort();
            return;
        }
        const char kind = buffer.at(4);
        const quint32 len = qFromBigEndian<quint32>(buffer.constData() + 5);
        // A declared payload above 1 MiB (1048576 bytes) drops the connection instead of being
        // buffered.
        if (len > 1u << 20) {
            socket->abort();
            return;
        }
        if (quint32(buffer.size()) < 9 + len)
            break;
        const QByteArray payload = buffer.mid(9, int(len));
        buffer.remove(0, int(9 + len));
        if (kind == KindArguments) {
            // The acknowledgement goes out before the signal, so the sender's wait does not depend
            // on the receivers.
            socket->write(QByteArray(1, Ack));
            socket->flush();
            emit argumentsReceived(unpackArguments(payload));
        } else if (kind == KindForward) {
            // Counted for every request, whether or not a receiver is connected, until
            // clearPendingForward(); frames of any other kind are dropped.
            ++m_pendingForward;
            emit comeForwardRequested();
        }
    }
    socket->setProperty("vkBuffer", buffer);
}

} // namespace vk
