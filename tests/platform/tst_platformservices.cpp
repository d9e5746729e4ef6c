/*
 * Tests two platform services against throwaway locations. desktoplinks writes its startup and
 * desktop entries into folders that the test redirects into a temporary directory. SingleInstance
 * lets the first holder of a key keep listening, while later claimants pass over their arguments
 * and a come-forward request and get false back. Each single-instance test builds a fresh UUID
 * key, so sockets left by other runs or tests cannot answer its claims.
 */
#include "TestSupport.h"

#include "platform/DesktopLinks.h"
#include "platform/gui/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace vk;

class TestPlatformServices : public QObject {
    Q_OBJECT
private slots:
    void linksAreDesktopEntries()
    {
        QTemporaryDir dir;
        // Both folders point inside the temporary directory, which keeps the test away from the
        // user's real autostart and desktop folders.
        desktoplinks::setFolders(dir.filePath("autostart"), dir.filePath("Scrivania"));
        QVERIFY(!desktoplinks::startupLinkExists());
        // The path has a space on purpose: the check on the Exec line expects the program path
        // quoted and the argument left bare.
        QVERIFY(desktoplinks::createStartupLink("/opt/Velmora Organizer/vkOrganizer", {"CONTROLLO"}));
        QVERIFY(desktoplinks::startupLinkExists());
        QFile f(dir.filePath("autostart/velmora-organizer.desktop"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("Exec=\"/opt/Velmora Organizer/vkOrganizer\" CONTROLLO\n"));
        QVERIFY(desktoplinks::removeStartupLink());
        QVERIFY(!desktoplinks::startupLinkExists());
        QVERIFY(desktoplinks::removeStartupLink()); // nothing to remove is fine
        // A '$' in the path still gives a link; only the link's existence is checked here, not its
        // text.
        QVERIFY(desktoplinks::createDesktopLink("/usr/bin/vk$Organizer"));
        QVERIFY(desktoplinks::desktopLinkExists());
        // The folders are reset with empty values at the end, so nothing that runs later keeps
        // writing into the removed temporary directory.
        desktoplinks::setFolders({}, {});
    }

    // The first copy listens; later copies hand over their arguments and the
    // come-forward request and are told to end, also many in a row.
    void secondCopiesHandOver()
    {
        const QString key = QStringLiteral("velmora-test-") + QUuid::createUuid().toString(QUuid::Id128);
        SingleInstance first(key);
        QVERIFY(first.claim({}));
        QSignalSpy args(&first, &SingleInstance::argumentsReceived);
        QSignalSpy forward(&first, &SingleInstance::comeForwardRequested);

        // Other copies run in other processes; a helper thread stands in
        // here, since the first copy must keep its event loop running.
        for (int i = 0; i < 5; ++i) {
            // Only the first of the five copies sends arguments. Later copies send empty lists,
            // which raise no argumentsReceived (one signal expected at the end) but still a
            // come-forward request each.
            const QStringList sent = i == 0 ? QStringList{"CONTROLLO", "città con spazi"} : QStringList{};
            // Starts true so that a claim that never ran fails the check that it returned false.
            bool result = true;
            QThread *t = QThread::create([&] {
                SingleInstance second(key);
                result = second.claim(sent, 3000);
            });
            t->start();
            QTRY_VERIFY_WITH_TIMEOUT(t->isFinished(), 10000);
            delete t;
            // False means another holder answered, so this copy must end.
            QVERIFY(!result);
        }
        // QTRY because the first copy may handle a request after the helper thread has already
        // finished.
        QTRY_COMPARE(forward.count(), 5);
        QCOMPARE(args.count(), 1);
        QCOMPARE(args.first().first().toStringList(), (QStringList{"CONTROLLO", "città con spazi"}));
    }

    // A holder is destroyed inside the inner block; a new holder with the same key must then claim
    // successfully and report itself as the first.
    void staleSocketIsReplaced()
    {
        const QString key = QStringLiteral("velmora-test-") + QUuid::createUuid().toString(QUuid::Id128);
        {
            SingleInstance crashed(key);
            QVERIFY(crashed.claim({}));
        }
        SingleInstance next(key);
        QVERIFY(next.claim({}));
        QVERIFY(next.isFirst());
    }
};

QTEST_MAIN(TestPlatformServices)
#include "tst_platformservices.moc"
