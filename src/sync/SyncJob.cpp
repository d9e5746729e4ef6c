/*
 * Runs a sync, a discovery or a password save on a thread of its own and hands the outcome to done
 * on the thread of a context object. Each job copies its request into the worker's lambda. The
 * sync and the discovery first settle the password: the request's own, else the environment
 * variable, else the keyring. Then they do their work and turn a DavError or DbError into a failed
 * outcome with its message. The sync opens its own Database connection on the worker thread and,
 * once the engine has run, stores the result's text and the time in the sync state.
 */
#include "sync/SyncJob.h"

#include "platform/Clock.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "sync/SyncPassword.h"
#include "sync/SyncState.h"

#include <QPointer>
#include <QThread>

namespace vk::sync {

namespace {

void runOnThread(std::function<JobOutcome()> work, QObject *context, std::function<void(const JobOutcome &)> done)
{
    // The QPointer becomes null if context is destroyed while the thread works. It is checked on
    // the worker and again inside the queued call, because context can vanish between the two, so
    // done never runs on a dead object.
    QPointer<QObject> guard(context);
    QThread *thread = QThread::create([work = std::move(work), guard, done = std::move(done)] {
        const JobOutcome outcome = work();
        if (guard)
            QMetaObject::invokeMethod(
                guard.data(), [guard, done, outcome] { if (guard) done(outcome); }, Qt::QueuedConnection);
    });
    // The thread deletes itself once finished; nothing keeps a pointer to it, and nothing joins
    // it.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

bool withPassword(JobRequest &r, JobOutcome &out)
{
    // The keyring is asked only when the request has no password and the variable is not set. A
    // variable that is set but empty counts as given.
    if (!r.credentials.password.isEmpty() || password::fromEnvironment(&r.credentials.password))
        return true;
    QString why;
    if (password::fromKeyring(r.server, r.credentials.user, &r.credentials.password, &why))
        return true;
    out.message = QStringLiteral("Password non trovata nel portachiavi: scrivila e salva");
    return false;
}

// The work of a job with the password at hand, its failures as outcome.
void runWithPassword(const JobRequest &request, QObject *context, std::function<void(const JobOutcome &)> done,
                     std::function<void(const JobRequest &, JobOutcome &)> work)
{
    runOnThread(
        [request = JobRequest(request), work = std::move(work)]() mutable {
            JobOutcome out;
            if (!withPassword(request, out))
                return out;
            try {
                work(request, out);
                // ok is set only when the work returns without throwing; a caught error leaves it
                // false with the message filled in.
                out.ok = true;
            } catch (const DavError &e) {
                out.message = e.message();
                // The certificate's fingerprint from the DavError is carried back beside the
                // message.
                out.refusedFingerprint = e.fingerprint();
            } catch (const DbError &e) {
                out.message = e.message();
            }
            return out;
        },
        context, std::move(done));
}

} // namespace

void startSync(const JobRequest &request, QObject *context, std::function<void(const JobOutcome &)> done)
{
    runWithPassword(request, context, std::move(done), [](const JobRequest &r, JobOutcome &out) {
        // The connection is opened on this worker thread, which is where it is used, and never on
        // the window's thread.
        Database db(QStringLiteral("SYNC"));
        db.setFilePath(r.archivePath);
        db.open();
        DavClient client(r.credentials, r.trust);
        out.result = SyncEngine(db, client, r.options).run();
        // saveResult is reached only when run() returned; if it threw, nothing is saved and the
        // outcome carries the error. The time is formatted as year-month-day
        // hours:minutes:seconds.
        SyncState(db).saveResult(out.result.text(),
                                 SystemClock::instance().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    });
}

void startDiscovery(const JobRequest &request, QObject *context, std::function<void(const JobOutcome &)> done)
{
    runWithPassword(request, context, std::move(done), [](const JobRequest &r, JobOutcome &out) {
        DavClient client(r.credentials, r.trust);
        // Discovery touches no archive: it needs only the client and the server's URL.
        out.collections = DavServer(client, QUrl(r.server)).discover();
    });
}

void startSavePassword(const JobRequest &request, QObject *context, std::function<void(const JobOutcome &)> done)
{
    runOnThread(
        [request] {
            JobOutcome out;
            out.ok = password::toKeyring(request.server, request.credentials.user, request.credentials.password,
                                         &out.message);
            if (!out.ok)
                out.message = QStringLiteral("Portachiavi non disponibile: %1").arg(out.message);
            return out;
        },
        context, std::move(done));
}

} // namespace vk::sync
