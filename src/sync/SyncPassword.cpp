/*
 * Stores the sync password in the desktop keyring through QtKeychain, under one fixed service and
 * a key built from user and server, and also reads it from an environment variable. Each keyring
 * call blocks its caller until the keyring job finishes.
 */
#include "sync/SyncPassword.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace vk::sync::password {

namespace {

const QString Service = QStringLiteral("Velmora Organizer");

QString keyOf(const QString &server, const QString &user)
{
    // User "me" on server "host" gives the key "sync:me@host".
    return QStringLiteral("sync:%1@%2").arg(user, server);
}

// Runs a keyring job to its end.
bool finish(QKeychain::Job &job, QString *error)
{
    // The job lives on the caller's stack, so it must not delete itself once finished.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // A local event loop waits for finished. User input events are held back meanwhile; other
    // events still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (job.error() == QKeychain::NoError)
        return true;
    if (error)
        *error = job.errorString();
    return false;
}

} // namespace

bool fromEnvironment(QString *password)
{
    // A variable that is set but empty still returns true, with an empty password.
    if (!qEnvironmentVariableIsSet(EnvironmentVariable))
        return false;
    *password = qEnvironmentVariable(EnvironmentVariable);
    return true;
}

bool fromKeyring(const QString &server, const QString &user, QString *password, QString *error)
{
    QKeychain::ReadPasswordJob job(Service);
    job.setKey(keyOf(server, user));
    if (!finish(job, error))
        return false;
    *password = job.textData();
    return true;
}

bool toKeyring(const QString &server, const QString &user, const QString &password, QString *error)
{
    QKeychain::WritePasswordJob job(Service);
    job.setKey(keyOf(server, user));
    job.setTextData(password);
    return finish(job, error);
}

} // namespace vk::sync::password
