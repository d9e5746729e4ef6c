#pragma once

// A desktop keyring of the test's own (keyring.sh): a private session bus
// with a gnome-keyring-daemon on it, named to this process before anything
// speaks to a session bus; it stops with the fixture (or with the process).
// A test process uses the keyring from one kind of thread only: here a read
// on the main thread after a keyring job on a worker thread (as the options
// tab runs them) hung, so the tab's way has a test program of its own.

#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace vk::test {

// The tests' Radicale (radicale.sh, started by the CTest fixture).
inline QString radicaleUrl()
{
    QFile url(qEnvironmentVariable("VELMORA_RADICALE_DIR") + QStringLiteral("/url"));
    return url.open(QIODevice::ReadOnly) ? QString::fromUtf8(url.readAll()).trimmed() : QString();
}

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
    // For a test's initTestCase: no password in the environment (it would
    // come first), the tests' Radicale at hand, the keyring started.
    void startForSync(QString *serverUrl)
    {
        qunsetenv("VELMORA_SYNC_PASSWORD");
        *serverUrl = radicaleUrl();
        QVERIFY2(!serverUrl->isEmpty(), "the Radicale fixture did not start");
        QVERIFY(start());
    }
    ~PrivateKeyring() { QProcess::execute(script(), {QStringLiteral("stop"), dir.path()}); }
};

// velmora with args on the archive in the work folder dir.
inline CliResult runIn(const QString &dir, QStringList args)
{
    args.prepend(dir);
    args.prepend(QStringLiteral("--workdir"));
    return runCli(args);
}

} // namespace vk::test
