#pragma once

// A desktop keyring of the test's own (keyring.sh): a private session bus
// with a gnome-keyring-daemon on it, named to this process before anything
// speaks to a session bus; it stops with the fixture (or with the process).
// One process should use the keyring from one kind of thread only: libsecret
// binds its service to the first thread's main loop.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace vk::test {

struct PrivateKeyring {
    QTemporaryDir dir;

    static QString script() { return qEnvironmentVariable("VELMORA_SYNC_SCRIPTS") + QStringLiteral("/keyring.sh"); }

    bool start()
    {
        if (QProcess::execute(script(), {QStringLiteral("start"), dir.path(),
                                         QString::number(QCoreApplication::applicationPid())})
            != 0)
            return false;
        QFile bus(dir.filePath(QStringLiteral("bus")));
        if (!bus.open(QIODevice::ReadOnly))
            return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readLine().trimmed());
        return true;
    }
    ~PrivateKeyring() { QProcess::execute(script(), {QStringLiteral("stop"), dir.path()}); }
};

// The tests' Radicale (radicale.sh, started by the CTest fixture).
inline QString radicaleUrl()
{
    QFile url(qEnvironmentVariable("VELMORA_RADICALE_DIR") + QStringLiteral("/url"));
    return url.open(QIODevice::ReadOnly) ? QString::fromUtf8(url.readAll()).trimmed() : QString();
}

} // namespace vk::test
