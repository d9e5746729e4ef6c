/*
 * Runs the program's start-up with a Net.txt in the default work folder and checks four outcomes:
 * which boxes appear, whether the main window shows, whether Net.txt survives, and which folder
 * the archive lands in. Each row of netTxtCases_data writes one target path into Net.txt. It then
 * installs a Messages responder that records every request and gives the row's single answer,
 * builds a MainWindow and inspects its state.
 */
#include "MainWindowDriver.h"
#include "TestSupport.h"

#include "app/ui/MainWindow.h"
#include "shell/ui/Shell.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TrayIcon.h"
#include "store/Archive.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace vk;

// The start-up with a Net.txt in the default work folder, boxes answered as
// a user would, each running its own event loop as a real box does (the
// start-up's timers tick meanwhile).
class TestStartupRedirect : public QObject {
    Q_OBJECT
private slots:
    // The responder set in netTxtCases captures that row's locals by reference, so it is removed
    // after each row before any later call could reach them.
    void cleanup() { Messages::setResponder(nullptr); }

    // A target of "@missing" names a folder that does not exist. "/proc" is used as an existing
    // folder the test cannot write into. Answering No to the unwritable question is the only row
    // where start-up stops and the window stays hidden.
    void netTxtCases_data()
    {
        QTest::addColumn<QString>("target");     // "@empty": an existing empty folder
        QTest::addColumn<bool>("answer");        // to the one question
        QTest::addColumn<QString>("question");   // its opening, "" when none
        QTest::addColumn<QString>("notice");     // a later box's opening, "" when none
        QTest::addColumn<bool>("shown");         // the main window appears
        QTest::addColumn<bool>("netTxtKept");
        QTest::addColumn<bool>("redirected");    // the archive is in the named folder
        QTest::newRow("existing empty folder") << "@empty" << true << "" << "-> Archivio GRUPPI" << true << true << true;
        QTest::newRow("missing, Sì") << "@missing" << true << "Dato che non ho trovato" << "-> Archivio GRUPPI" << true
                                     << true << false;
        QTest::newRow("missing, No") << "@missing" << false << "Dato che non ho trovato"
                                     << "Ok, da adesso in poi si riprende" << true << false << false;
        QTest::newRow("unwritable, Sì") << "/proc" << true << "Non riesco a lavorare nella cartella di lavoro"
                                        << "Ok, da adesso in poi si riprende" << true << false << false;
        QTest::newRow("unwritable, No") << "/proc" << false << "Non riesco a lavorare nella cartella di lavoro"
                                        << "cancellalo per tornare alla cartella di default" << false << true << false;
    }
    void netTxtCases()
    {
        QFETCH(QString, target);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        QFETCH(QString, notice);
        QFETCH(bool, shown);
        QFETCH(bool, netTxtKept);
        QFETCH(bool, redirected);
        test::ProgramDir pd;
        QTemporaryDir elsewhere;
        // Both placeholders resolve inside `elsewhere`. "@empty" is the temporary folder itself,
        // which exists and is empty. "@missing" is its child "sparita", which is never created.
        if (target == QLatin1String("@empty"))
            target = elsewhere.path();
        else if (target == QLatin1String("@missing"))
            target = elsewhere.filePath(QStringLiteral("sparita"));
        QVERIFY(QDir().mkpath(pd.workFolder()));
        const QString netTxt = pd.workFolder() + QStringLiteral("/Net.txt");
        QFile f(netTxt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(target.toUtf8() + "\r\n");
        f.close();

        QList<Messages::Request> asked;
        // qWait runs the event loop inside the answer, as a modal box would, so start-up timers
        // fire while a question is pending. Every box of the row gets the same yes/no.
        Messages::setResponder([&](const Messages::Request &r) {
            asked << r;
            QTest::qWait(30);
            return Messages::Answer{answer, {}};
        });
        MainWindow w;
        // terminateRequested() is false exactly when start-up went on, which must agree with
        // `shown`.
        QCOMPARE(!w.terminateRequested(), shown);
        if (shown)
            QTRY_VERIFY(w.isVisible());
        QTest::qWait(30);
        QVERIFY(!w.isVisible() || shown);

        QStringList texts;
        for (const Messages::Request &r : asked)
            texts << r.text;
        // With no question only one box may appear. Otherwise the question comes first and the
        // notice second. A third box follows when the window shows and the notice starts with
        // "Ok". For example, "missing, No" expects 3 boxes, while "unwritable, No" expects 2.
        if (question.isEmpty()) {
            QVERIFY2(texts.size() == 1 && texts.first().startsWith(notice), qPrintable(texts.join("\n--\n")));
        } else {
            QCOMPARE(texts.size(), 2 + (shown && notice.startsWith("Ok") ? 1 : 0));
            QVERIFY2(texts.at(0).startsWith(question), qPrintable(texts.at(0)));
            QVERIFY2(texts.at(1).contains(notice), qPrintable(texts.at(1)));
            if (question.startsWith("Non riesco"))
                QVERIFY(texts.at(0).contains(QDir::toNativeSeparators(netTxt)));
        }
        QCOMPARE(QFileInfo::exists(netTxt), netTxtKept);
        if (shown) {
            // The archive file must exist in the folder in use. Archive::redirected() follows
            // whether Net.txt was kept, not where the archive lives. In "missing, Sì" the archive
            // sits in the default folder, yet redirected() is true.
            const QString folder = redirected ? target : pd.workFolder();
            QCOMPARE(w.state().workFolder, folder);
            QCOMPARE(w.state().archive()->workFolder(), folder);
            QVERIFY(QFileInfo::exists(folder + QStringLiteral("/vkarc.abs")));
            QCOMPARE(w.state().archive()->redirected(), netTxtKept);
            // "Aggiorna tutto" is offered while the work folder may be redirected.
            QCOMPARE(w.titleButton(TitleButton::RefreshAll)->isVisibleTo(&w), netTxtKept);
        }
    }
};

QTEST_MAIN(TestStartupRedirect)
#include "tst_startupredirect.moc"
