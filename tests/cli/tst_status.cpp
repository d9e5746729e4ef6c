/*
 * Runs the program's status command in throwaway program folders and checks its exit codes, its
 * JSON and text output, and what it leaves on disk. Each slot makes its own ProgramDir, so no test
 * sees another's files. runCli takes the arguments and the program folder and returns the exit
 * code, standard output and standard error. JSON answers are read through parse, which yields an
 * empty object for output that is not JSON. Exit code 0 means success, 1 comes from an unreadable
 * archive file, and 2 from bad arguments or a work folder that cannot exist.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using vk::test::ProgramDir;
using vk::test::runCli;

namespace {
QJsonObject parse(const QString &out)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(out.toUtf8(), &err);
    // The raw output goes to the warning, so a later comparison that fails on an empty object
    // still shows what was printed.
    if (err.error != QJsonParseError::NoError)
        qWarning() << "not JSON:" << out;
    return doc.object();
}
} // namespace

class TestStatus : public QObject {
    Q_OBJECT

private slots:
    void emptyFolderThenExistingArchive()
    {
        ProgramDir pd;
        const QString dir = pd.file("dati nuovi");
        QVERIFY(QDir().mkpath(dir));
        auto r = runCli({"--workdir", dir, "--json", "status"}, pd.path());
        QCOMPARE(r.exitCode, 0);
        QJsonObject o = parse(r.out);
        QCOMPARE(o.value("workdir").toString(), QDir::toNativeSeparators(dir));
        const QJsonArray report = o.value("report").toArray();
        // The first run on an empty folder gives seven report lines and seven tables, with the
        // GRUPPI line first and the OPZIONI line last.
        QCOMPARE(report.size(), 7);
        QCOMPARE(report.first().toString(), QString("-> Archivio GRUPPI <<creato ex-novo>>"));
        QCOMPARE(report.last().toString(), QString("-> Archivio OPZIONI <<creato ex-novo>>"));
        QJsonObject tables = o.value("tables").toObject();
        QCOMPARE(tables.size(), 7);
        // Row counts right after creation: 40 in VLcat80, one in VLset63 and none in VLarc66.
        QCOMPARE(tables.value("VLcat80").toInt(), 40);
        QCOMPARE(tables.value("VLset63").toInt(), 1);
        QCOMPARE(tables.value("VLarc66").toInt(), 0);

        // The same folder again, with the options in another order: the report is now empty while
        // the counts stay the same.
        r = runCli({"--json", "--workdir", dir, "status"}, pd.path());
        QCOMPARE(r.exitCode, 0);
        o = parse(r.out);
        QVERIFY(o.value("report").toArray().isEmpty());
        QCOMPARE(o.value("tables").toObject().value("VLcat80").toInt(), 40);

        // Without --json the same facts are printed as text lines, with the table name padded
        // before its count.
        r = runCli({"--workdir", dir, "status"}, pd.path());
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("Cartella di lavoro: " + QDir::toNativeSeparators(dir)));
        QVERIFY(r.out.contains("VLcat80   40"));
    }

    void withoutWorkdirUsesTheDefaultFolder()
    {
        ProgramDir pd;
        // With no --workdir, the answer names pd.workFolder(), and myarcs/vkarc.abs appears under
        // the program folder.
        const auto r = runCli({"--json", "status"}, pd.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(parse(r.out).value("workdir").toString(), QDir::toNativeSeparators(pd.workFolder()));
        QVERIFY(QFile::exists(pd.file("myarcs/vkarc.abs")));
    }

    void missingRedirectKeepsNetTxt()
    {
        ProgramDir pd;
        QDir().mkpath(pd.workFolder());
        QFile net(pd.file("myarcs/Net.txt"));
        QVERIFY(net.open(QIODevice::WriteOnly));
        // Net.txt holds one CRLF-ended line naming a folder that does not exist.
        net.write(pd.file("sparita").toUtf8() + "\r\n");
        net.close();
        const auto r = runCli({"--json", "status"}, pd.path());
        QCOMPARE(r.exitCode, 0);
        // The program warns on standard error, leaves Net.txt in place and falls back to the
        // default work folder.
        QVERIFY(r.err.contains("Vuoi che continuo a cercarla"));
        QVERIFY(QFile::exists(pd.file("myarcs/Net.txt")));
        QCOMPARE(parse(r.out).value("workdir").toString(), QDir::toNativeSeparators(pd.workFolder()));
    }

    void errorsGoToStandardError()
    {
        ProgramDir pd;
        QDir().mkpath(pd.workFolder());
        QFile bad(pd.file("myarcs/vkarc.abs"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("non sono un archivio");
        bad.close();
        // An archive file that holds plain text makes status fail with code 1, nothing on standard
        // output, and the file's path on standard error.
        auto r = runCli({"--workdir", pd.workFolder(), "--json", "status"}, pd.path());
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.contains(pd.file("myarcs/vkarc.abs")));
        // 20 is the length of the text written, so the failed run left the file at its original
        // size.
        QCOMPARE(bad.size(), qint64(20));

        // A work folder below a regular file cannot exist, so this is a usage error with code 2.
        r = runCli({"--workdir", pd.file("myarcs/vkarc.abs/sotto"), "status"}, pd.path());
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains("la cartella di lavoro non esiste"));

        // A stray argument after status is also refused with code 2.
        r = runCli({"--workdir", pd.workFolder(), "status", "troppo"}, pd.path());
        QCOMPARE(r.exitCode, 2);
    }

    // A pending restore is the organizer's to swap in: velmora says so and
    // works on the archive in use.
    void pendingRestoreIsLeftToTheOrganizer()
    {
        ProgramDir pd;
        QVERIFY(QDir().mkpath(pd.workFolder()));
        // A first run creates the archive so that it can be copied to restore.abs.
        auto r = runCli({"--workdir", pd.workFolder(), "status"}, pd.path());
        QCOMPARE(r.exitCode, 0);
        QVERIFY(QFile::copy(pd.file("myarcs/vkarc.abs"), pd.file("myarcs/restore.abs")));
        r = runCli({"--workdir", pd.workFolder(), "--json", "status"}, pd.path());
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains("in attesa un ripristino"), qPrintable(r.err));
        QVERIFY(QFile::exists(pd.file("myarcs/restore.abs")));
        // The run with a pending restore creates no vkarc-* file in the work folder.
        QVERIFY(QDir(pd.workFolder()).entryList({"vkarc-*"}).isEmpty());
        r = runCli({"help"}, pd.path());
        // The help text mentions restore.abs too.
        QVERIFY(r.out.contains("restore.abs"));
    }
};

QTEST_GUILESS_MAIN(TestStatus)
#include "tst_status.moc"
