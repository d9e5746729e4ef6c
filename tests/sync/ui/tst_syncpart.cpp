// The "Sincronizzazione" box of the options tab, driven with the mouse on
// the real window, against the tests' Radicale: connect, choose, save, sync
// off the window's thread, errors shown in the box without a message box.

#include "../LoopbackProxy.h"
#include "MessageRecorder.h"
#include "SyncBoxDriver.h"
#include "TestSupport.h"

#include "app/ui/MainWindow.h"
#include "contacts/Contact.h"
#include "platform/ui/TrayIcon.h"
#include "shell/AppState.h"
#include "store/Query.h"
#include "sync/DavServer.h"
#include "sync/SyncSetup.h"
#include "sync/SyncState.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QtTest>

using namespace vk;
using test::child;
using test::click;

namespace {

// Reads the test server's address from the file url in the folder named by VELMORA_RADICALE_DIR.
// An unset variable or an unreadable file gives an empty string, which each caller rejects with
// QVERIFY before going on.
QString serverUrl()
{
    QFile f(qEnvironmentVariable("VELMORA_RADICALE_DIR") + QStringLiteral("/url"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// Whether a message box spoke of the sync (the start-up's own reports of a
// new archive aside).
bool toldInABox(const test::MessageRecorder &messages)
{
    // Scans only the messages the recorder caught. The fragment incronizz leaves off the first
    // letter, so a capital or a small S both match; any mention of password or server counts too.
    for (const auto &m : messages.asked)
        if (m.text.contains(QLatin1String("password"), Qt::CaseInsensitive)
            || m.text.contains(QLatin1String("incronizz")) || m.text.contains(QLatin1String("server")))
            return true;
    return false;
}

// The address books of a discovery answer as a server that takes only
// vCard 4.0 lists them.
QByteArray onlyVcard4(const QByteArray &body)
{
    // Rebuilds the body piece by piece, putting back the '<' that split removed. Empty pieces,
    // such as the one before a leading '<', are dropped.
    QByteArray out;
    bool book = false;
    for (const QByteArray &piece : body.split('<')) {
        if (piece.isEmpty())
            continue;
        out += '<' + piece;
        // book turns on at an address-book resource type, written with or without a space before
        // the slash, and stays on until the next response begins. Only that response gets the
        // extra element.
        book = book || piece.startsWith("CR:addressbook />") || piece.startsWith("CR:addressbook/>");
        if (piece.startsWith("response>"))
            book = false;
        // The declaration goes after the whole closing-resourcetype piece, including any text up
        // to the next '<'. It therefore follows resourcetype as a sibling rather than nesting
        // inside it.
        if (book && piece.startsWith("/resourcetype>"))
            out += "<supported-address-data xmlns=\"urn:ietf:params:xml:ns:carddav\">"
                   "<address-data-type content-type=\"text/vcard\" version=\"4.0\"/></supported-address-data>";
    }
    return out;
}

// bruno's calendar and address book on the server, chosen (made when
// missing) as "velmora sync setup" does.
void chooseBrunosCollections(const QString &url, const QString &calendar, const QString &addressBook)
{
    // Connects as bruno through the sync library, with no window, so the collections exist before
    // the window's Connetti lists them. The second entry of the choice is left empty.
    sync::DavClient client({QStringLiteral("bruno"), QStringLiteral("segreta-2")}, {});
    sync::DavServer server(client, QUrl(url));
    sync::chooseCollections(server, {calendar, {}, addressBook});
}

} // namespace

class TestSyncPart : public QObject {
    Q_OBJECT
private slots:

    // Connects with a wrong password and then the right one, saves, and checks the stored account.
    // It then checks that a background sync sends one to-do, and that read-only mode turns the
    // sync buttons off.
    void connectSaveAndSyncWithoutBlocking()
    {
        const QString url = serverUrl();
        QVERIFY(!url.isEmpty());
        // bruno's collections, made as "velmora sync setup" would.
        chooseBrunosCollections(url, QStringLiteral("Agenda di Bruno"), QStringLiteral("Rubrica di Bruno"));
        test::ProgramDir pd;
        test::MessageRecorder messages;
        MainWindow w;
        w.show();
        child<QLineEdit>(w, "Edit_SyncServer")->setText(url);
        child<QLineEdit>(w, "Edit_SyncUser")->setText(QStringLiteral("bruno"));
        auto *password = child<QLineEdit>(w, "Edit_SyncPassword");
        password->setText(QStringLiteral("sbagliata"));
        auto *state = child<QLabel>(w, "Label_SyncState");

        // A wrong password is told in the box.
        click(child<QPushButton>(w, "Button_SyncConnect"));
        // The error must reach the state label within 15 seconds without any message box
        // mentioning it. lastText supplies the failure message.
        QTRY_VERIFY_WITH_TIMEOUT(state->text().contains(QLatin1String("password")), 15000);
        QVERIFY2(!toldInABox(messages), qPrintable(messages.lastText()));

        password->setText(QStringLiteral("segreta-2"));
        test::connectChooseAndSave(w, QStringLiteral("Agenda di Bruno"), QStringLiteral("Rubrica di Bruno"));
        // A failed QVERIFY inside connectChooseAndSave only leaves the helper, so the test has to
        // stop here itself.
        if (QTest::currentTestFailed())
            return;
        Database &db = *w.state().database();
        const std::optional<sync::Account> account = sync::SyncState(db).account();
        QVERIFY(account);
        QCOMPARE(account->user, QStringLiteral("bruno"));
        // Two collections, not three: the helper picks the same calendar for appointments and
        // to-dos, so the box's three choices name only two collections.
        QCOMPARE(sync::SyncState(db).collections().size(), 2);

        Query q(db);
        // The to-do goes straight into the archive, so the sync has exactly one item to send,
        // which the result label reports as inviati 1.
        q.setSql(QStringLiteral("INSERT INTO VLtod63 (id, priority, flag, percento) VALUES ('Chiamare Anna', 5, 'No', 0)"));
        q.exec();
        auto *now = child<QPushButton>(w, "Button_SyncNow");
        click(now);
        // The window goes on while the sync runs on its own thread.
        QVERIFY(!now->isEnabled());
        auto *result = child<QLabel>(w, "Label_SyncResult");
        QTRY_VERIFY_WITH_TIMEOUT(result->text().contains(QLatin1String("Cose da fare: inviati 1")), 20000);
        // Once the result is shown the sync has ended, so the button is enabled again.
        QVERIFY(now->isEnabled());
        QVERIFY2(!toldInABox(messages), qPrintable(messages.lastText()));
        // rowsAffected still refers to the direct insert, confirming it added exactly one row.
        QCOMPARE(q.rowsAffected(), 1);

        // Read-only mode must disable both sync and save, even with an account configured.
        w.setReadOnly(true);
        QVERIFY(!now->isEnabled());
        QVERIFY(!child<QPushButton>(w, "Button_SyncSave")->isEnabled());
    }

    // A server whose address book takes only vCard 4.0: chosen on
    // "Connetti", kept in the collection's row through "Salva" (and a second
    // one, with the box filled from the archive), and the cards go out as
    // 4.0.
    void vcard4AddressBookKeptAndUsed()
    {
        const QString url = serverUrl();
        QVERIFY(!url.isEmpty());
        chooseBrunosCollections(url, QStringLiteral("Agenda 4"), QStringLiteral("Rubrica 4"));
        // The window talks to the proxy, which forwards to Radicale and passes bodies through
        // onlyVcard4, so the address book appears to take only vCard 4.0. Every request is kept in
        // proxy.requests.
        test::LoopbackProxy proxy{QUrl(url)};
        proxy.bodyOf = onlyVcard4;
        test::ProgramDir pd;
        test::MessageRecorder messages;
        MainWindow w;
        w.show();
        child<QLineEdit>(w, "Edit_SyncServer")->setText(proxy.url());
        child<QLineEdit>(w, "Edit_SyncUser")->setText(QStringLiteral("bruno"));
        child<QLineEdit>(w, "Edit_SyncPassword")->setText(QStringLiteral("segreta-2"));
        test::connectChooseAndSave(w, QStringLiteral("Agenda 4"), QStringLiteral("Rubrica 4"));
        if (QTest::currentTestFailed())
            return;
        Database &db = *w.state().database();
        // Lists every row of VLsyn21 as nome|sezioni, ordered by name, so the saved choices can be
        // compared whole after each step.
        auto sections = [&db] {
            QStringList out;
            Query q(db);
            q.setSql(QStringLiteral("SELECT nome, sezioni FROM VLsyn21 ORDER BY nome"));
            q.open();
            for (q.first(); !q.eof(); q.next())
                out << q.text(QStringLiteral("nome")) + QLatin1Char('|') + q.text(QStringLiteral("sezioni"));
            return out;
        };
        // These are the rows that Connetti and Salva produced. The same list must still hold after
        // a second Salva and after the sync.
        const QStringList chosen{QStringLiteral("Agenda 4|AL"), QStringLiteral("Rubrica 4|C4")};
        QCOMPARE(sections(), chosen);
        // A second Salva, with the box now filled from the archive, must leave the rows unchanged.
        click(child<QPushButton>(w, "Button_SyncSave"));
        QCOMPARE(sections(), chosen);

        Contact c;
        c.ragsoc = QStringLiteral("Carla Neri");
        c.tel = QStringLiteral("06 555");
        // Stored through ContactStore, so the sync has exactly one contact to send.
        ContactStore(db).insert(c);
        auto *now = child<QPushButton>(w, "Button_SyncNow");
        click(now);
        auto *result = child<QLabel>(w, "Label_SyncResult");
        QTRY_VERIFY_WITH_TIMEOUT(result->text().contains(QLatin1String("Contatti: inviati 1")), 20000);
        QByteArray card;
        // The loop keeps the last PUT that carries a vCard, which is the card just sent.
        for (const QByteArray &r : proxy.requests)
            if (r.startsWith("PUT ") && r.contains("BEGIN:VCARD"))
                card = r;
        // The CRLF on both sides forces the match to cover the whole VERSION line, so a 4.0
        // elsewhere in the card does not count. The card is printed on failure.
        QVERIFY2(card.contains("\r\nVERSION:4.0\r\n"), card.constData());
        QVERIFY2(card.contains("FN:Carla Neri"), card.constData());
        QCOMPARE(sections(), chosen);
    }

    void untrustedCertificateShownThenTrusted()
    {
        QTemporaryDir serverDir;
        const QString script = qEnvironmentVariable("VELMORA_SYNC_SCRIPTS") + QStringLiteral("/radicale.sh");
        // Starts a separate Radicale with TLS in its own temporary folder; the script must exit
        // with 0.
        QCOMPARE(QProcess::execute(script, {QStringLiteral("start"), serverDir.path(), QStringLiteral("tls")}), 0);
        // The guard stops the server on any exit, including a failed check. Locals are destroyed
        // in reverse order, so it runs after the window is gone and before serverDir removes the
        // folder.
        const auto stop = qScopeGuard([&] { QProcess::execute(script, {QStringLiteral("stop"), serverDir.path()}); });
        QFile urlFile(serverDir.filePath(QStringLiteral("url")));
        QVERIFY(urlFile.open(QIODevice::ReadOnly));
        const QString url = QString::fromUtf8(urlFile.readAll()).trimmed();
        const QSslCertificate cert = QSslCertificate::fromPath(serverDir.filePath(QStringLiteral("cert.pem"))).value(0);
        // Builds the fingerprint in the form the state label is expected to show: SHA-256 in
        // upper-case hex with colons between bytes. For example, bytes 0xab and 0x01 read AB:01.
        const QString shown = QString::fromLatin1(cert.digest(QCryptographicHash::Sha256).toHex(':').toUpper());

        test::ProgramDir pd;
        test::MessageRecorder messages;
        MainWindow w;
        w.show();
        child<QLineEdit>(w, "Edit_SyncServer")->setText(url);
        child<QLineEdit>(w, "Edit_SyncUser")->setText(QStringLiteral("anna"));
        child<QLineEdit>(w, "Edit_SyncPassword")->setText(QStringLiteral("segreta-1"));
        auto *trust = child<QPushButton>(w, "Button_SyncTrust");
        click(child<QPushButton>(w, "Button_SyncConnect"));
        auto *state = child<QLabel>(w, "Label_SyncState");
        // The certificate is not trusted yet, so Connetti stops with the fingerprint in the label
        // and the trust button shown.
        QTRY_VERIFY_WITH_TIMEOUT(state->text().contains(shown), 15000);
        QVERIFY(!trust->isHidden());
        click(trust);
        // After the trust button is clicked, the state reaches Connesso and the button hides
        // again.
        QTRY_VERIFY_WITH_TIMEOUT(state->text().startsWith(QLatin1String("Connesso")), 15000);
        QVERIFY(trust->isHidden());
        QVERIFY2(!toldInABox(messages), qPrintable(messages.lastText()));
    }
};

QTEST_MAIN(TestSyncPart)
#include "tst_syncpart.moc"
