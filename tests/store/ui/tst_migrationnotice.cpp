/*
 * Tests the start-up reports of a MainWindow and the migration notice dialog it may open
 * afterwards. prepareArchive first creates an archive in the work folder with the "migrationinfo"
 * setting on or off. Then a window is started, and the tests check whether the dialog and its
 * title-bar button appear, and what closing the dialog stores. storedFlag reads the setting back
 * from the database, and w.state().settings() holds the copy in memory. The dialog opens after the
 * window comes forward, so most tests wait for it with QTRY_VERIFY.
 */
#include "../ArchiveTestUi.h"
#include "MessageRecorder.h"
#include "TestSupport.h"

#include "app/ui/MainWindow.h"
#include "platform/gui/Desktop.h"
#include "platform/ui/TrayIcon.h"
#include "store/Archive.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Settings.h"
#include "store/ui/MigrationNoticeDialog.h"

#include <QCheckBox>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

using namespace vk;

namespace {
// Runs the start-up timer slots directly instead of waiting for the timers. The appear tick runs
// only when the first tick started its timer.
void comeForward(MainWindow &w)
{
    w.firstShowTick();
    if (w.appearTimer().isActive())
        w.appearTick();
}

// An archive in the default work folder whose notice flag is set.
void prepareArchive(const test::ProgramDir &pd, bool migrationinfo)
{
    // The archive is opened through Archive with a recording UI, so the creation report it
    // produces goes to that UI and not to the message boxes a later test records.
    test::RecordingArchiveUi ui;
    Archive a(ui);
    QVERIFY(a.open(pd.path()));
    SettingsStore(a.database()).writeBool("migrationinfo", migrationinfo);
}

MigrationNoticeDialog *openForm(MainWindow &w)
{
    // Returns the first visible notice dialog, or nullptr. A hidden dialog that is still a child
    // does not count as open.
    for (MigrationNoticeDialog *f : w.findChildren<MigrationNoticeDialog *>())
        if (f->isVisible())
            return f;
    return nullptr;
}

// Reads the setting from the database, not from the window's in-memory settings.
bool storedFlag(MainWindow &w) { return SettingsStore(*w.state().database()).load().migrationinfo; }
} // namespace

class TestMigrationNotice : public QObject {
    Q_OBJECT
private slots:

    void firstStartShowsTheReportWithItsCaption()
    {
        test::ProgramDir pd;
        test::MessageRecorder rec;
        MainWindow w;
        comeForward(w);
        // A fresh program folder yields exactly one box at start: the report of archives that were
        // created.
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.asked.first().caption, QString("Velmora Organizer - Rapporto archivi"));
        QVERIFY(rec.asked.first().text.startsWith("-> Archivio GRUPPI <<creato ex-novo>>\n"));
        // The report ends with the work folder in native separators and a final newline.
        QVERIFY(rec.asked.first().text.endsWith("Tutto questo è accaduto nella cartella:\n"
                                                + QDir::toNativeSeparators(pd.workFolder()) + "\n"));
    }

    // A start that reports created tables and owes the notice: the notice
    // comes once the report is closed, never over it (a real box runs its
    // own event loop, where the notice used to open and hide the report's OK).
    void noticeWaitsForTheCreationReport()
    {
        test::ProgramDir pd;
        prepareArchive(pd, true);
        {
            Database db(QStringLiteral("prepare"));
            // Dropping one table and setting the user version to 0 makes the next start re-create
            // that table, so it shows a creation report while the notice is still due.
            db.setFilePath(pd.file("myarcs/vkarc.abs"));
            db.open();
            Query drop(db);
            drop.setSql(QStringLiteral("DROP TABLE VLshot80"));
            drop.exec();
            db.setUserVersion(0);
        }
        // window stays null while MainWindow is being constructed, so a box shown during
        // construction skips the dialog check.
        MainWindow *window = nullptr;
        QStringList texts;
        bool noticeOverReport = false;
        Messages::setResponder([&](const Messages::Request &r) {
            texts << r.text;
            // Waiting inside the responder lets queued events run, as a real modal box would. A
            // notice that showed during that time sets noticeOverReport.
            QTest::qWait(30);
            noticeOverReport = noticeOverReport || (window && openForm(*window));
            return Messages::Answer{true, {}};
        });
        MainWindow w;
        window = &w;
        comeForward(w);
        QVERIFY(!noticeOverReport);
        QCOMPARE(texts.size(), 1);
        // Only one report box appears, and it names the re-created archive.
        QVERIFY(texts.first().startsWith(QStringLiteral("-> Archivio DEPOSITO <<creato ex-novo>>")));
        QVERIFY(openForm(w));
        Messages::setResponder(nullptr);
    }

    void notDueKeepsTheButtonHidden()
    {
        test::ProgramDir pd;
        prepareArchive(pd, false);
        test::MessageRecorder rec;
        MainWindow w;
        comeForward(w);
        // With the setting off, the title button stays hidden. The short wait gives a late dialog
        // time to appear.
        QVERIFY(!w.titleButton(TitleButton::MigrationNotice)->isVisible());
        QTest::qWait(20);
        QVERIFY(!openForm(w));
    }

    void closeWithStopTicked()
    {
        test::ProgramDir pd;
        prepareArchive(pd, true);
        test::MessageRecorder rec;
        MainWindow w;
        comeForward(w);
        QAbstractButton *button = w.titleButton(TitleButton::MigrationNotice);
        QVERIFY(button->isVisible());
        QTRY_VERIFY(openForm(w));
        MigrationNoticeDialog *form = openForm(w);
        QCOMPARE(form->title(), QString("Informazioni importanti su questo aggiornamento"));
        QVERIFY(form->findChild<QTextBrowser *>("MemoInfo")->toPlainText().endsWith("Buona migrazione!"));
        // Ticking the stop box before closing clears the setting both in the database and in
        // memory.
        QTest::mouseClick(form->findChild<QCheckBox *>("CheckBoxStopInfo"), Qt::LeftButton);
        QTest::mouseClick(form->findChild<QToolButton *>("SpeedButton3"), Qt::LeftButton);
        QVERIFY(!openForm(w));
        QVERIFY(!storedFlag(w));
        QVERIFY(!w.state().settings().migrationinfo);
        // noRestore stays false after the stop, and the title button hides.
        QVERIFY(!w.state().archive()->noRestore());
        QVERIFY(!button->isVisible());
    }

    void closeWithoutStopAndOpenAgain()
    {
        test::ProgramDir pd;
        prepareArchive(pd, true);
        test::MessageRecorder rec;
        MainWindow w;
        comeForward(w);
        QTRY_VERIFY(openForm(w));
        MigrationNoticeDialog *form = openForm(w);
        // Closing without the stop box keeps the setting, and the title button stays, ready to
        // open the dialog again.
        QTest::mouseClick(form->findChild<QToolButton *>("SpeedButton3"), Qt::LeftButton);
        QVERIFY(storedFlag(w));
        QAbstractButton *button = w.titleButton(TitleButton::MigrationNotice);
        QVERIFY(button->isVisible());
        // Esc closes without storing anything.
        QTest::mouseClick(button, Qt::LeftButton);
        form = openForm(w);
        QVERIFY(form);
        // Escape closes the dialog without storing, so the setting and the button are unchanged.
        QTest::keyClick(form, Qt::Key_Escape);
        QVERIFY(!openForm(w));
        QVERIFY(storedFlag(w));
        QVERIFY(button->isVisible());
    }

    void downloadAsksFirst()
    {
        test::ProgramDir pd;
        prepareArchive(pd, true);
        test::MessageRecorder rec;
        QList<QUrl> opened;
        desktop::setOpener([&](const QUrl &u) { opened << u; return true; });
        MainWindow w;
        comeForward(w);
        QTRY_VERIFY(openForm(w));
        MigrationNoticeDialog *form = openForm(w);
        QToolButton *download = form->findChild<QToolButton *>("SpeedButton1");
        QCOMPARE(download->text(), QString("Scarica Velmora Migrator"));
        // The first visit question is answered no, so nothing is opened. The second is answered
        // yes, and only then is the download address opened.
        rec.answers << false;
        QTest::mouseClick(download, Qt::LeftButton);
        QCOMPARE(rec.lastText(), QString("Vuoi visitare il sito di Velmora Organizer?"));
        QVERIFY(opened.isEmpty());
        rec.answers << true;
        QTest::mouseClick(download, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(MigrationNoticeDialog::downloadAddress())});
        // The dialog stays open after the address has opened.
        QVERIFY(openForm(w));
        desktop::setOpener(nullptr);
    }

    void restoredArchiveNeverShowsIt()
    {
        test::ProgramDir pd;
        prepareArchive(pd, true);
        // Renaming the archive to restore.abs makes the start restore from it. The notice then
        // never appears, and the stored setting reads false afterwards.
        QVERIFY(QFile::rename(pd.file("myarcs/vkarc.abs"), pd.file("myarcs/restore.abs")));
        test::MessageRecorder rec;
        MainWindow w;
        comeForward(w);
        QTest::qWait(20);
        QVERIFY(!openForm(w));
        QVERIFY(!storedFlag(w));
    }
};

QTEST_MAIN(TestMigrationNotice)
#include "tst_migrationnotice.moc"
