/*
 * Tests backup writing and restore preparation against a freshly opened archive, including files
 * that are not archives. Small helpers run SQL through Query, hash files and list folders, so each
 * test can compare state before and after an operation. prepareRestore only leaves a restore.abs
 * file; the restored rows appear only after the archive is reopened. So the tests prepare, check
 * that the open archive is unchanged, and then reopen. Failed backups are caused by folder
 * permissions, a file-size limit or a missing folder, and these are put back before any check
 * runs.
 */
#include "ArchiveTestUi.h"
#include "TestSupport.h"

#include "store/BackupRestore.h"
#include "store/DbError.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/Settings.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace vk;
using test::OpenedArchive;

namespace {
// Runs a statement for its effect; no result is read back.
void exec(Database &db, const QString &sql)
{
    Query q(db);
    q.setSql(sql);
    q.exec();
}

// Reads the first column of the first row as an integer, so the SQL must yield a single value,
// such as SELECT COUNT(*).
qint64 count(Database &db, const QString &sql)
{
    Query q(db);
    q.setSql(sql);
    q.open();
    return q.valueAt(0, 0).toLongLong();
}

// Returns the SHA-256 of the whole file, or an empty array if it cannot be opened; equal hashes
// show the file did not change by a single byte.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// A failed open is recorded by QVERIFY, which returns only from this helper, not from the calling
// test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Adds one row to each of two tables, both carrying the tag, so a later count by tag shows which
// rows survived.
void addRows(Database &db, const QString &tag)
{
    exec(db, QStringLiteral("INSERT INTO VLarc66 (id, flag, datefull) VALUES ('%1', 'O', '2025-03-01')").arg(tag));
    exec(db, QStringLiteral("INSERT INTO VLcon63 (ragsoc) VALUES ('%1')").arg(tag));
}

// The files of a folder, so that a failure is seen to leave nothing behind.
QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, so a leftover dot-file counts as a difference.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// An archive of the first layout: the tables as first created, the settings
// row of their creation, one appointment.
void makeFirstLayout(const QString &path)
{
    // Creates the tables and default settings directly from the schema definitions, on a new file
    // outside any OpenedArchive.
    Database db(QStringLiteral("first-layout"));
    db.setFilePath(path);
    db.open();
    for (const schema::TableDef &t : schema::tables())
        exec(db, schema::createStatement(t));
    SettingsStore(db).insertDefaults();
    exec(db, "INSERT INTO VLarc66 (id, flag, datefull) VALUES ('Antico', 'O', '2001-01-01')");
    db.close();
}
} // namespace

class TestBackupRestore : public QObject {
    Q_OBJECT
private slots:
    void proposedName()
    {
        // Every date and time field is zero-padded: 14:05:09 becomes 14-05-09.
        QCOMPARE(backup::proposedName(QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9))), QString("vkarc-2025-03-01-14-05-09.abs"));
    }

    // A backup, more work, a restore of the backup: after the next start the
    // rows are those of the backup, with this computer's start-up choice,
    // and the archive that was replaced stays in the work folder.
    void backupThenRestoreGivesTheBackupsRows()
    {
        OpenedArchive oa;
        addRows(oa.db(), "Prima");
        QTemporaryDir out;
        const QString copy = out.filePath("copia.abs");
        backup::write(oa.db(), copy);
        addRows(oa.db(), "Dopo");

        // The third argument is true here, and autostart reads as set after the reopen; the
        // older-layout test passes false and finds it unset.
        const QString problem = backup::prepareRestore(copy, oa.archive->archivePath(), true);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(QFile::exists(oa.pd.file("myarcs/restore.abs")));
        QCOMPARE(count(oa.db(), "SELECT COUNT(*) FROM VLarc66 WHERE id = 'Dopo'"), 1); // the open archive untouched

        // The reopen applies restore.abs, then removes it, and leaves exactly one vkarc-*.abs file
        // in the work folder.
        oa.reopen();
        QCOMPARE(count(oa.db(), "SELECT COUNT(*) FROM VLarc66 WHERE id = 'Prima'"), 1);
        QCOMPARE(count(oa.db(), "SELECT COUNT(*) FROM VLarc66 WHERE id = 'Dopo'"), 0);
        QCOMPARE(count(oa.db(), "SELECT COUNT(*) FROM VLcon63"), 1);
        QVERIFY(SettingsStore(oa.db()).load().autostart);
        QVERIFY(!QFile::exists(oa.pd.file("myarcs/restore.abs")));
        QCOMPARE(QDir(oa.pd.workFolder()).entryList({"vkarc-*.abs"}, QDir::Files).size(), 1);
    }

    void refusedRestores_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        // A real PNG built in memory gives a binary file with a valid header of another format.
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QTest::newRow("text file") << "file" << QByteArray("Caro diario,\r\noggi niente impegni.\r\n");
        QTest::newRow("image") << "file" << png;
        QTest::newRow("empty file") << "file" << QByteArray();
        // The bytes are unused for this row; the test builds a real database holding only another
        // program's table instead.
        QTest::newRow("database of another program") << "database" << QByteArray();
    }
    void refusedRestores()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        OpenedArchive oa;
        addRows(oa.db(), "Mio");
        QTemporaryDir out;
        const QString chosen = out.filePath("scelto.abs");
        if (kind == "database") {
            Database other(QStringLiteral("other-program"));
            other.setFilePath(chosen);
            other.createFile();
            other.open();
            exec(other, "CREATE TABLE clienti (nome TEXT)");
            exec(other, "INSERT INTO clienti VALUES ('Rossi')");
            other.close();
        } else {
            writeFile(chosen, bytes);
        }
        // Taking the hash and folder listing beforehand lets the checks prove that a refused
        // restore changes neither the archive nor the work folder, not even by adding a restore
        // file.
        const QByteArray before = fileHash(oa.archive->archivePath());
        const QStringList filesBefore = filesIn(oa.pd.workFolder());
        QVERIFY(!backup::prepareRestore(chosen, oa.archive->archivePath(), false).isEmpty());
        QCOMPARE(filesIn(oa.pd.workFolder()), filesBefore);
        QCOMPARE(fileHash(oa.archive->archivePath()), before);
    }

    // A backup of an older layout is accepted and brought forward by the
    // next start.
    void olderLayoutAcceptedAndUpgraded()
    {
        OpenedArchive oa;
        QTemporaryDir out;
        const QString old = out.filePath("vecchio.abs");
        makeFirstLayout(old);
        QVERIFY(backup::prepareRestore(old, oa.archive->archivePath(), false).isEmpty());
        oa.reopen();
        QCOMPARE(count(oa.db(), "SELECT COUNT(*) FROM VLarc66 WHERE id = 'Antico'"), 1);
        // The column is checked after the reopen as a sign that the restored layout was brought
        // forward.
        QVERIFY(oa.db().columns("VLset63").contains("solalettura"));
        QVERIFY(!SettingsStore(oa.db()).load().autostart);
    }

    // A backup that cannot be written says so, leaves no piece of file and
    // an earlier file of the same name as it was; the archive goes on.
    void failedBackupLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("read-only folder") << "readonly";
        QTest::newRow("disk full") << "full";
        QTest::newRow("missing folder") << "missing";
    }
    void failedBackupLeavesNothingBehind()
    {
        QFETCH(QString, fault);
        OpenedArchive oa;
        addRows(oa.db(), "Mio");
        // An archive of some size.
        exec(oa.db(), "INSERT INTO VLcon63 (ragsoc) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                      "WHERE i < 2000) SELECT 'Riga ' || i FROM n");
        // The 2000 rows added above put the archive well past the 8192-byte limit of the disk-full
        // case, so that write cannot complete.
        QTemporaryDir out;
        QString folder = out.path();
        if (fault == "missing")
            folder = out.filePath("non-esiste");
        // The superuser writes into any folder of a disk: /proc takes no
        // file from anyone.
        const bool asRoot = fault == "readonly" && geteuid() == 0;
        if (asRoot)
            folder = QStringLiteral("/proc");
        // No earlier file can be placed in a missing folder or in /proc, so only the other cases
        // check that an existing backup.abs survives.
        const bool earlier = fault != "missing" && !asRoot;
        const QString target = QDir(folder).filePath("backup.abs");
        if (earlier)
            writeFile(target, "backup precedente");
        const QByteArray before = fileHash(oa.archive->archivePath());
        const QStringList filesBefore = filesIn(folder);

        // The current file-size limit is saved so it can be put back right after the write.
        struct rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        if (fault == "readonly" && !asRoot)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        if (fault == "full") {
            // Exceeding RLIMIT_FSIZE sends SIGXFSZ, which by default ends the process; ignoring it
            // turns the overrun into a failed write.
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit small = saved;
            // Only the soft limit is lowered, to 8192 bytes, so it can be raised back to the saved
            // value.
            small.rlim_cur = 8192;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        QString message;
        try {
            backup::write(oa.db(), target);
        } catch (const DbError &e) {
            message = e.message();
        }
        // The limit and permissions are restored before any QVERIFY, which would otherwise return
        // with the folder unwritable and the limit still low.
        setrlimit(RLIMIT_FSIZE, &saved);
        if (!asRoot)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY2(!message.isEmpty(), "the failure is reported");
        // The message names the target file in the disk-full case and the folder otherwise, with
        // native separators.
        QVERIFY(message.contains(QDir::toNativeSeparators(fault == "full" ? target : folder)));
        // /proc is not compared, because its listing is outside the test's control.
        if (!asRoot)
            QCOMPARE(filesIn(folder), filesBefore);
        // With no earlier file, the target must not exist at all; with one, it must still hold its
        // old contents.
        QVERIFY(!QFile::exists(target) || earlier);
        if (earlier) {
            QFile kept(target);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("backup precedente"));
        }
        QCOMPARE(fileHash(oa.archive->archivePath()), before);
        // A further write shows the database is still usable after the failed backup.
        addRows(oa.db(), "Ancora");
        QCOMPARE(count(oa.db(), "SELECT COUNT(*) FROM VLarc66 WHERE id = 'Ancora'"), 1);
    }

    void backupReplacesAnExistingFileWhole()
    {
        OpenedArchive oa;
        addRows(oa.db(), "Mio");
        QTemporaryDir out;
        const QString target = out.filePath("backup.abs");
        // A short non-archive file sits at the target first, so restoreProblem finding nothing
        // shows the file was replaced whole.
        writeFile(target, "vecchio");
        backup::write(oa.db(), target);
        QVERIFY(backup::restoreProblem(target).isEmpty());
        Database copy(QStringLiteral("copy"));
        copy.setFilePath(target);
        QCOMPARE(count(copy, "SELECT COUNT(*) FROM VLcon63 WHERE ragsoc = 'Mio'"), 1);
        copy.close();
        // Only backup.abs remains, so no temporary or side file was left in the folder.
        QCOMPARE(filesIn(out.path()), QStringList{"backup.abs"});
    }
};

QTEST_GUILESS_MAIN(TestBackupRestore)
#include "tst_backuprestore.moc"
