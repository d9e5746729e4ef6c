// The sync's password kept in the desktop keyring by the options tab's
// "Salva" (through QtKeychain for real, on a keyring of the test's own:
// KeyringFixture.h), and taken from there by "Sincronizza ora" after a
// restart, against the tests' Radicale.

#include "../KeyringFixture.h"
#include "MessageRecorder.h"
#include "SyncBoxDriver.h"
#include "TestSupport.h"

#include "app/ui/MainWindow.h"
#include "shell/AppState.h"
#include "store/Query.h"
#include "sync/DavServer.h"
#include "sync/SyncSetup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vk;
using test::child;
using test::click;

class KeyringPartTest : public QObject {
    Q_OBJECT

    test::PrivateKeyring m_keyring;
    QString m_url;

private slots:
    void initTestCase()
    {
        m_keyring.startForSync(&m_url);
    }

    void optionsTabKeepsItThereAndSyncsWithIt()
    {
        const QString user = QStringLiteral("bruno"), password = QStringLiteral("segreta-2");
        {
            sync::DavClient client({user, password}, {});
            sync::DavServer server(client, QUrl(m_url));
            sync::chooseCollections(server, {QStringLiteral("Agenda portachiavi"), {}, QStringLiteral("Rubrica portachiavi")});
        }
        test::ProgramDir pd;
        test::MessageRecorder messages; // the start-up's word on a new archive
        {
            MainWindow w;
            w.show();
            child<QLineEdit>(w, "Edit_SyncServer")->setText(m_url);
            child<QLineEdit>(w, "Edit_SyncUser")->setText(user);
            child<QLineEdit>(w, "Edit_SyncPassword")->setText(password);
            test::connectChooseAndSave(w, QStringLiteral("Agenda portachiavi"), QStringLiteral("Rubrica portachiavi"));
            if (QTest::currentTestFailed())
                return;
            // The keyring holds it once velmora (a process of its own)
            // can sync with it.
            QTRY_VERIFY_WITH_TIMEOUT(test::runIn(pd.workFolder(), {QStringLiteral("sync"), QStringLiteral("--dry-run")}).exitCode == 0,
                                     20000);
        }
        // Started again: the box holds no password, the keyring does.
        MainWindow w;
        w.show();
        QVERIFY(child<QLineEdit>(w, "Edit_SyncPassword")->text().isEmpty());
        Query q(*w.state().database());
        q.setSql(QStringLiteral("INSERT INTO VLtod63 (id, priority, flag, percento) VALUES ('Dal portachiavi', 5, 'No', 0)"));
        q.exec();
        click(child<QPushButton>(w, "Button_SyncNow"));
        auto *result = child<QLabel>(w, "Label_SyncResult");
        QTRY_VERIFY_WITH_TIMEOUT(result->text().contains(QLatin1String("Cose da fare: inviati 1")), 20000);
    }
};

QTEST_MAIN(KeyringPartTest)
#include "tst_keyringpart.moc"
