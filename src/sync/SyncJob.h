#pragma once

#include "sync/DavServer.h"
#include "sync/SyncEngine.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace vk::sync {

// What a job on the sync's thread ended with.
struct JobOutcome {
    bool ok = false;
    QString message;                      // the Italian line of a failure
    QString refusedFingerprint;           // a certificate refused
    SyncResult result;                    // of a sync
    QList<RemoteCollection> collections;  // of a discovery
};

// Work with the server on a thread of its own, so that the window never
// waits: the sync opens a connection of its own to the archive file; the
// outcome is handed to done on context's thread. The password is read from
// the keyring on that thread when none is given.
struct JobRequest {
    QString archivePath;
    QString server;
    Credentials credentials;
    Trust trust;
    SyncOptions options;
};
void startSync(const JobRequest &request, QObject *context, std::function<void(const JobOutcome &)> done);
void startDiscovery(const JobRequest &request, QObject *context, std::function<void(const JobOutcome &)> done);
// Keeps the request's password in the keyring.
void startSavePassword(const JobRequest &request, QObject *context, std::function<void(const JobOutcome &)> done);

} // namespace vk::sync
