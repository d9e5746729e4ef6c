// The sync's password in the desktop keyring, through QtKeychain for real:
// a keyring of the test's own (KeyringFixture.h), the password kept by the
// organizer's code, read back, and used by velmora sync against the tests'
// Radicale. The options tab's way is in ui/tst_keyringpart.

#include "KeyringFixture.h"
#include "TestSupport.h"

#include "sync/SyncPassword.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace vk;

namespace {

const QString Password = QStringLiteral("segreta-1");

} // namespace

class KeyringTest : public QObject {
    Q_OBJECT

    test::PrivateKeyring m_keyring;
    QString m_url;

private slots:
    void initTestCase()
    {
        m_keyring.startForSync(&m_url);
    }

    void passwordKeptReadBackAndUsedBySync()
    {
        QString got, why;
        QVERIFY(!sync::password::fromKeyring(m_url, QStringLiteral("anna"), &got, &why));
        QVERIFY2(sync::password::toKeyring(m_url, QStringLiteral("anna"), Password, &why), qPrintable(why));
        QVERIFY2(sync::password::fromKeyring(m_url, QStringLiteral("anna"), &got, &why), qPrintable(why));
        QCOMPARE(got, Password);
        // One entry per user and server.
        QVERIFY(!sync::password::fromKeyring(m_url, QStringLiteral("bruno"), &got));
        QVERIFY(!sync::password::fromKeyring(QStringLiteral("https://altro.example.org/"), QStringLiteral("anna"), &got));

        // velmora finds it there: no variable, no standard input.
        test::ProgramDir pd;
        const QString dir = pd.workFolder();
        QDir().mkpath(dir);
        const test::CliResult setup = test::runIn(dir, {QStringLiteral("sync"), QStringLiteral("setup"), m_url, QStringLiteral("--user"),
                                                QStringLiteral("anna"), QStringLiteral("--calendar"), QStringLiteral("Portachiavi"),
                                                QStringLiteral("--addressbook"), QStringLiteral("Rubrica portachiavi")});
        QVERIFY2(setup.exitCode == 0, qPrintable(setup.err));
        test::runIn(dir, {QStringLiteral("todo"), QStringLiteral("add"), QStringLiteral("Latte")});
        const test::CliResult run = test::runIn(dir, {QStringLiteral("--json"), QStringLiteral("sync")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object()[QStringLiteral("todos")][QStringLiteral("sent")].toInt(), 1);
        QFile archive(dir + QStringLiteral("/vkarc.abs"));
        QVERIFY(archive.open(QIODevice::ReadOnly));
        QVERIFY(!archive.readAll().contains(Password.toUtf8()));

        // A wrong password kept there is refused by the server.
        QVERIFY(sync::password::toKeyring(m_url, QStringLiteral("anna"), QStringLiteral("sbagliata"), &why));
        const test::CliResult refused = test::runIn(dir, {QStringLiteral("sync")});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QLatin1String("password")), qPrintable(refused.err));
    }
};

QTEST_GUILESS_MAIN(KeyringTest)
#include "tst_keyring.moc"
