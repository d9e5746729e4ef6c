// velmora notes / note: the same list, files and rules as the "Note" tab.
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <sys/stat.h>

using vk::test::ProgramDir;
using vk::test::runCli;

namespace {
// Parses CLI output; on a parse error it logs the raw text and returns the null document. Its
// empty object or array then makes the caller's comparison fail instead of crashing.
QJsonDocument json(const QString &out)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(out.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError)
        qWarning() << "not JSON:" << out;
    return doc;
}
} // namespace

class TestNoteCommands : public QObject {
    Q_OBJECT

private slots:
    void addListShowExportImport()
    {
        // Each run gets its own folders, so the counts below start from zero.
        ProgramDir pd;
        const QString work = pd.workFolder();
        QDir().mkpath(work);
        auto cli = [&](QStringList args, const QByteArray &input = {}) {
            return runCli(QStringList{"--workdir", work} + args, pd.path(), input);
        };
        // The note text is handed to runCli as input; its CR LF ending comes back as a plain LF.
        auto r = cli({"--json", "note", "add", "--title", "spesa", "--group", "Casa \"50%\""}, "latte\npane\r\n");
        QCOMPARE(r.exitCode, 0);
        const QJsonObject added = json(r.out).object();
        // A lowercase title "spesa" is stored with a capital first letter.
        QCOMPARE(added.value("id").toString(), QString("Spesa")); // first letter as the dialogs store it
        QCOMPARE(added.value("note").toString(), QString("latte\npane\n"));
        const int spesa = added.value("codnot").toInt();
        QCOMPARE(cli({"note", "add", "--title", "Lavoro"}, "riunione con Rossi").exitCode, 0);

        // The list: titles in order, search by field, group with quotes and %.
        struct Case { QStringList args; QStringList titles; } cases[] = {
            {{}, {"Lavoro", "Spesa"}},
            {{"PANE"}, {"Spesa"}},
            {{"rossi", "--field", "title"}, {}},
            {{"rossi", "--field", "text"}, {"Lavoro"}},
            {{"--group", "\"50%\""}, {"Spesa"}},
            {{"--group", "[ VUOTO ]"}, {"Lavoro"}}};
        // Each listed object has exactly the keys codnot, gruppo and id (QJsonObject returns keys
        // sorted), and titles come back in alphabetical order.
        for (const Case &c : cases) {
            r = cli(QStringList{"--json", "notes"} + c.args);
            QCOMPARE(r.exitCode, 0);
            QStringList titles;
            for (const QJsonValue &v : json(r.out).array()) {
                QCOMPARE(v.toObject().keys(), QStringList({"codnot", "gruppo", "id"}));
                titles << v.toObject().value("id").toString();
            }
            QCOMPARE(titles, c.titles);
        }
        r = cli({"notes", "riunione"});
        // The text header shows matches over total: one of two notes contains "riunione".
        QVERIFY2(r.out.startsWith("Note: 1 / 2\n"), qPrintable(r.out));

        // Export and import back use the buttons' code: CR LF, cp1252 or UTF-8.
        const QString file = pd.file("spesa.txt");
        r = cli({"note", "export", QString::number(spesa), file});
        QCOMPARE(r.exitCode, 0);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Exported lines end in CR LF even though the note stores LF.
        QCOMPARE(f.readAll(), QByteArray("latte\r\npane\r\n"));
        r = cli({"--json", "note", "import", file, "--group", "Importate"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject imported = json(r.out).object();
        // An imported note takes the file name as its title.
        QCOMPARE(imported.value("id").toString(), QString("spesa.txt"));
        QCOMPARE(imported.value("gruppo").toString(), QString("Importate"));
        r = cli({"--json", "note", "show", QString::number(imported.value("codnot").toInt())});
        QCOMPARE(json(r.out).object().value("note").toString(), QString("latte\npane\n"));

        // Bad input: exit code 2, one line on standard error, nothing added;
        // a device or a FIFO is refused unread, at once.
        const QString fifo = pd.file("tubo.txt");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        const QStringList bad[] = {{"note", "show", "999"},
                                   {"note", "show", "abc"},
                                   {"note", "import", pd.file("manca.txt")},
                                   {"note", "import", pd.path()},
                                   {"note", "import", "/dev/zero"},
                                   {"note", "import", fifo},
                                   {"notes", "--field", "data"},
                                   {"note", "rename"}};
        for (const QStringList &args : bad) {
            r = cli(args);
            QCOMPARE(r.exitCode, 2);
            // Every error line starts with "velmora: ".
            QVERIFY(r.err.startsWith("velmora: "));
        }
        QElapsedTimer t;
        t.start();
        r = cli({"note", "import", "/dev/zero"});
        QVERIFY(t.elapsed() < 30000);
        QVERIFY2(r.err.contains("non è un file"), qPrintable(r.err));
        // Input containing a NUL byte is refused, with a message that mentions ascii.
        r = cli({"note", "add", "--title", "binario"}, QByteArray("a\0b", 3));
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains("ascii"));
        // Three notes: two added and one imported, so no refused command added one.
        QCOMPARE(json(cli({"--json", "notes"}).out).array().size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestNoteCommands)
#include "tst_notecommands.moc"
