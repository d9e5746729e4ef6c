/*
 * Tests the work-folder buttons of MainWindow. "SpeedButton_unico" chooses a new folder,
 * "SpeedButton_Multi" goes back to the profile's folder, and double-clicking the folder label
 * opens it. A change writes a redirect with workfolder::writeRedirect, shows the restart message
 * and emits terminated. A cancel or a refused path leaves myarcs/Net.txt absent and the window
 * running. FolderAnswer answers the chooser with its path, which is empty unless a test sets it.
 * The windows are not brought forward, so visibility is checked with isVisibleTo.
 */
#include "MessageRecorder.h"
#include "TestSupport.h"

#include "app/ui/MainWindow.h"
#include "platform/gui/Desktop.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/TrayIcon.h"
#include "store/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace vk;

namespace {
QToolButton *button(MainWindow &w, const char *name) { return w.findChild<QToolButton *>(QString::fromLatin1(name)); }

// Answers the folder chooser with one path and remembers where it started.
struct FolderAnswer {
    QString path;
    QString startedIn;
    int asked = 0;
    FolderAnswer()
    {
        // Records the folder the chooser was asked to start in, and how many times it was asked.
        // The answer is path as it is at the moment of asking.
        Choosers::setResponder([this](const Choosers::Request &r) {
            ++asked;
            startedIn = r.folder;
            return Choosers::Answer{path, {}};
        });
    }
    ~FolderAnswer() { Choosers::setResponder(nullptr); }
};
} // namespace

class TestWorkFolderPart : public QObject {
    Q_OBJECT
private slots:

    void changeWritesNetTxtAndEnds()
    {
        test::ProgramDir pd;
        test::MessageRecorder rec;
        MainWindow w;
        // In the default folder, the refresh button is hidden and the button to return to the
        // profile folder is disabled.
        QVERIFY(!w.titleButton(TitleButton::RefreshAll)->isVisibleTo(&w));
        QVERIFY(!button(w, "SpeedButton_Multi")->isEnabled());
        QSignalSpy ended(&w, &MainWindow::terminated);

        FolderAnswer chooser;
        const QString target = pd.file("nuova cartella");
        QDir().mkpath(target);
        chooser.path = target;
        // Boxes from start-up are cleared, so index 0 is the first box of the change.
        rec.asked.clear();
        button(w, "SpeedButton_unico")->click();
        QCOMPARE(chooser.asked, 1);
        QVERIFY(rec.asked.first().text.startsWith("Se nella nuova cartella di lavoro che sceglierai\n"));
        QVERIFY(rec.asked.size() >= 2);
        QCOMPARE(rec.asked.at(1).text, QString("Dovrai riavviarmi manualmente!"));
        // The redirect holds the chosen folder in native separators.
        QCOMPARE(workfolder::readRedirect(pd.workFolder()), QDir::toNativeSeparators(target));
        QCOMPARE(ended.count(), 1);
    }

    void changeCancelledOrTooLong()
    {
        test::ProgramDir pd;
        test::MessageRecorder rec;
        MainWindow w;
        QSignalSpy ended(&w, &MainWindow::terminated);
        FolderAnswer chooser;
        // path is still empty here, which cancels the chooser, so no redirect file is written.
        button(w, "SpeedButton_unico")->click(); // cancelled: empty answer
        QVERIFY(!QFile::exists(pd.file("myarcs/Net.txt")));

        // A path of 141 characters is refused with a warning after the explanation box, giving two
        // boxes in all.
        chooser.path = "/" + QString(140, 'x');
        rec.asked.clear();
        button(w, "SpeedButton_unico")->click();
        QCOMPARE(rec.asked.size(), 2);
        QCOMPARE(rec.asked.last().kind, Messages::Kind::Warning);
        QVERIFY(rec.asked.last().text.startsWith("Il percorso che hai scelto è troppo lungo:"));
        QVERIFY(!QFile::exists(pd.file("myarcs/Net.txt")));
        QCOMPARE(ended.count(), 0);
    }

    void redirectedStartOffersAutoAndRefresh()
    {
        test::ProgramDir pd;
        const QString target = pd.file("altrove");
        QDir().mkpath(target);
        // writeRedirect returns an empty string on success.
        QVERIFY(workfolder::writeRedirect(pd.workFolder(), target).isEmpty());
        test::MessageRecorder rec;
        MainWindow w;
        QCOMPARE(w.state().workFolder, target);
        QVERIFY(w.titleButton(TitleButton::RefreshAll)->isVisibleTo(&w));
        QToolButton *autoButton = button(w, "SpeedButton_Multi");
        QVERIFY(autoButton->isEnabled());
        QSignalSpy ended(&w, &MainWindow::terminated);

        // Cambia starts in the parent of the folder in use.
        FolderAnswer chooser;
        button(w, "SpeedButton_unico")->click();
        // The folder in use is pd/altrove, so the chooser starts in its parent, the program
        // folder. The empty answer then cancels.
        QCOMPARE(chooser.startedIn, pd.path());

        // Answering no to going back keeps Net.txt and the window. Answering yes removes the
        // redirect and ends the window.
        rec.answers << false;
        autoButton->click();
        QCOMPARE(rec.lastText(), QString("Vuoi tornare a lavorare nella cartella di base del tuo profilo?"));
        QVERIFY(QFile::exists(pd.file("myarcs/Net.txt")));
        QCOMPARE(ended.count(), 0);
        rec.answers << true;
        autoButton->click();
        QVERIFY(!QFile::exists(pd.file("myarcs/Net.txt")));
        QCOMPARE(ended.count(), 1);
    }

    void doubleClickOpensTheFolder()
    {
        test::ProgramDir pd;
        test::MessageRecorder rec;
        QList<QUrl> opened;
        desktop::setOpener([&](const QUrl &u) { opened << u; return true; });
        MainWindow w;
        auto *label = w.findChild<QLabel *>("Label_Archives_Folder");
        QVERIFY(label);
        QTest::mouseDClick(label, Qt::LeftButton);
        // A double-click opens the work folder as a local-file URL through the recorded opener.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(pd.workFolder())});
        desktop::setOpener(nullptr);
    }
};

QTEST_MAIN(TestWorkFolderPart)
#include "tst_workfolderpart.moc"
