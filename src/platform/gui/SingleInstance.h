#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace vk {

// One organizer per user. The first copy listens on a local socket named
// per user; a later copy hands over its arguments (the first answers that it
// got them) and asks the first to come forward, then ends without opening
// any window. Deciding who is first is done under a per-user lock file, so
// that copies started together never both become first.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &key = defaultKey(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Per user and program folder.
    static QString defaultKey();

    // True: this is the first copy (now listening). False: a running copy
    // took the arguments and the come-forward request; this copy should end.
    bool claim(const QStringList &arguments, int timeoutMs = 3000);
    bool isFirst() const { return m_server != nullptr; }
    // Come-forward requests that arrived before anyone listened to the signal.
    int pendingForward() const { return m_pendingForward; }
    void clearPendingForward() { m_pendingForward = 0; }

signals:
    void argumentsReceived(const QStringList &arguments);
    void comeForwardRequested();

private:
    bool handOver(QLocalSocket &socket, const QStringList &arguments, int timeoutMs);
    void readFrom(QLocalSocket *socket);

    QString m_key;
    QLocalServer *m_server = nullptr;
    int m_pendingForward = 0;
};

} // namespace vk
