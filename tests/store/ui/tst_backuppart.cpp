/*
 * Drives the backup ("SpeedButtonExport") and restore ("SpeedButtonImport") buttons of a real
 * MainWindow. Each test uses a fresh ProgramDir, a MessageRecorder for the boxes and FileAnswers
 * for the file choosers. Rows are written straight into four tables with addRows and read back
 * with contents, so two archives can be compared as plain string lists. A restore only stages
 * myarcs/restore.abs and ends the window. The archive is swapped in when a second MainWindow
 * starts, which is why the round-trip test builds two windows one after the other.
 */
#include "MainWindowDriver.h"
#include "MessageRecorder.h"
#include "TestSupport.h"

#include "app/ui/MainWindow.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/TrayIcon.h"
#include "store/Database.h"
#include "store/Query.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace vk;

namespace {
// The button is looked up by object name and is null when no child has that name.
QToolButton *button(MainWindow &w, const char *name) { return w.findChild<QToolButton *>(QString::fromLatin1(name)); }

// Binds :t only when text is given. The default {} is a null QString, so statements without a
// parameter, such as CREATE TABLE, run without a binding.
void exec(Database &db, const QString &sql, const QString &text = {})
{
    Query q(db);
    q.setSql(sql);
    if (!text.isNull())
        q.setText(QStringLiteral("t"), text);
    q.exec();
}

// What a user keeps: appointments, contacts, notes and to-dos, in order.
QStringList contents(MainWindow &w)
{
    // The rows of the four tables are joined in a fixed order. A note becomes "id:note", so a note
    // and a to-do with the same id stay distinct.
    QStringList out;
    for (const char *sql : {"SELECT id FROM VLarc66 ORDER BY codimp", "SELECT ragsoc FROM VLcon63 ORDER BY codcon",
                            "SELECT id || ':' || note FROM VLnot80 ORDER BY codnot", "SELECT id FROM VLtod63 ORDER BY codtod"}) {
        Query q(*w.state().database());
        q.setSql(QString::fromLatin1(sql));
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q.valueAt(q.row(), 0).toString();
    }
    return out;
}

// Adds one row with the given tag to each table. contents() then shows the tag three times exactly
// plus once as "tag:testo".
void addRows(MainWindow &w, const QString &tag)
{
    Database &db = *w.state().database();
    exec(db, QStringLiteral("INSERT INTO VLarc66 (id, flag, datefull) VALUES (:t, 'O', '2025-03-01')"), tag);
    exec(db, QStringLiteral("INSERT INTO VLcon63 (ragsoc) VALUES (:t)"), tag);
    exec(db, QStringLiteral("INSERT INTO VLnot80 (id, note) VALUES (:t, 'testo')"), tag);
    exec(db, QStringLiteral("INSERT INTO VLtod63 (id) VALUES (:t)"), tag);
}

// Answers the file choosers: the backup's target and the file to restore.
struct FileAnswers {
    // Save-file requests are answered with save, and every other kind with open. asked counts all
    // requests, so a test can prove no chooser opened.
    QString save, open;
    int asked = 0;
    FileAnswers()
    {
        Choosers::setResponder([this](const Choosers::Request &r) {
            ++asked;
            return Choosers::Answer{r.kind == Choosers::Kind::SaveFile ? save : open, {}};
        });
    }
    ~FileAnswers() { Choosers::setResponder(nullptr); }
};

// Encodes a 4×4 red image as PNG bytes, giving a real image file that is not an archive.
QByteArray png()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class TestBackupPart : public QObject {
    Q_OBJECT
private slots:

    // "Backup", more work, "Ripristino" of that backup: the program ends,
    // and the next start shows the rows of the backup; the replaced archive
    // stays in the work folder.
    void backupRestoreRestart()
    {
        test::ProgramDir pd;
        test::MessageRecorder rec;
        QTemporaryDir out;
        FileAnswers files;
        files.save = out.filePath("copia.abs");
        QStringList saved;
        {
            // The first window lives in its own scope. It is destroyed before `again` is built,
            // and that second start is the one that picks up restore.abs.
            MainWindow w;
            test::comeForward(w);
            addRows(w, "Prima");
            saved = contents(w);

            // A target that exists is replaced only after "Sovrascrivere".
            QFile existing(files.save);
            // The five bytes "altro" make a target that already exists, so the size shows whether
            // it was overwritten.
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("altro");
            existing.close();
            // Only the overwrite question gets false. The second export finds the queue empty and
            // gets the default yes.
            rec.answers << false;
            button(w, "SpeedButtonExport")->click();
            QCOMPARE(rec.lastText(), QString("Sovrascrivere \"copia.abs\"?"));
            QCOMPARE(QFileInfo(files.save).size(), 5);
            button(w, "SpeedButtonExport")->click();
            QVERIFY(QFileInfo(files.save).size() > 5);

            // Rows added after the backup must be gone after the restore, so saved leaves them
            // out.
            addRows(w, "Dopo");
            QSignalSpy ended(&w, &MainWindow::terminated);
            files.open = files.save;
            const int before = rec.count();
            button(w, "SpeedButtonImport")->click();
            // The question about replacing the archive is the first box of this click, so it is
            // read at index before rather than last.
            QCOMPARE(rec.asked.at(before).text, QString("L'archivio che stai per ripristinare sostituirà quello in uso."));
            QCOMPARE(rec.lastText(),
                     QString(" La procedura d'importazione archivi è stata completata!\r Dovrai riavviarmi manualmente!"));
            QCOMPARE(ended.count(), 1);
            // The restore only stages the copy as myarcs/restore.abs and emits terminated. It does
            // not replace the archive in use yet.
            QVERIFY(QFile::exists(pd.file("myarcs/restore.abs")));
        }
        MainWindow again;
        test::comeForward(again);
        // The restarted window shows exactly the rows saved before the backup. The "Dopo" rows
        // have gone and restore.abs has been used up.
        QCOMPARE(contents(again), saved);
        QVERIFY(!QFile::exists(pd.file("myarcs/restore.abs")));
        // One vkarc-*.abs file in the work folder is the replaced archive, kept aside.
        QCOMPARE(QDir(pd.workFolder()).entryList({"vkarc-*.abs"}, QDir::Files).size(), 1);
    }

    // A file that is no archive of this program is refused with a word;
    // the program goes on with its own archive.
    void refusedRestores_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text file") << QByteArray("Caro diario,\r\noggi niente impegni.\r\n");
        QTest::newRow("image") << png();
        // An empty file must be refused like any other file that is not an archive.
        QTest::newRow("empty file") << QByteArray();
        // "sqlite" is a marker for this row, not the file's content. refusedRestores builds a real
        // SQLite file with an unrelated table for it.
        QTest::newRow("database of another program") << QByteArray("sqlite");
    }
    void refusedRestores()
    {
        QFETCH(QByteArray, bytes);
        test::ProgramDir pd;
        test::MessageRecorder rec;
        QTemporaryDir out;
        FileAnswers files;
        files.open = out.filePath("scelto.abs");
        if (bytes == "sqlite") {
            Database other(QStringLiteral("other-program"));
            other.setFilePath(files.open);
            other.createFile();
            other.open();
            exec(other, "CREATE TABLE clienti (nome TEXT)");
            other.close();
        } else {
            QFile f(files.open);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        MainWindow w;
        test::comeForward(w);
        addRows(w, "Mio");
        QSignalSpy ended(&w, &MainWindow::terminated);
        button(w, "SpeedButtonImport")->click();
        // QVERIFY2 prints the actual box text when the prefix does not match.
        QVERIFY2(rec.lastText().startsWith("Non riesco ad importare l'archivio!"), qPrintable(rec.lastText()));
        QCOMPARE(rec.asked.last().kind, Messages::Kind::Warning);
        QCOMPARE(ended.count(), 0);
        // A refused file stages nothing and does not end the window.
        QVERIFY(!QFile::exists(pd.file("myarcs/restore.abs")));
        // Still at work on its own archive.
        addRows(w, "Ancora");
        // After the refusal the tag appears three times as an exact entry: the "Ancora:testo" note
        // does not equal "Ancora".
        QCOMPARE(contents(w).count("Ancora"), 3);
        files.save = out.filePath("dopo.abs");
        button(w, "SpeedButtonExport")->click();
        QVERIFY(QFile::exists(files.save));
    }

    // Both ask the leave guards first (an unsaved note is settled there);
    // a guard that holds back stops them before any question.
    void leaveGuardsComeFirst()
    {
        test::ProgramDir pd;
        test::MessageRecorder rec;
        FileAnswers files;
        MainWindow w;
        test::comeForward(w);
        QObject owner;
        QList<Leave> asked;
        // The guard records why it was asked and returns false, which holds both actions back.
        w.addLeaveGuard(&owner, [&](Leave why) {
            asked << why;
            return false;
        });
        const int shown = rec.count();
        button(w, "SpeedButtonExport")->click();
        button(w, "SpeedButtonImport")->click();
        // Each click asks the guard once, and both clicks give the BackupRestore reason.
        QCOMPARE(asked, (QList<Leave>{Leave::BackupRestore, Leave::BackupRestore}));
        QCOMPARE(rec.count(), shown);
        // Neither a box nor a file chooser was reached, so the guard runs before any question.
        QCOMPARE(files.asked, 0);
    }
};

QTEST_MAIN(TestBackupPart)
#include "tst_backuppart.moc"
