// What velmora prints to a terminal: stored texts with control characters
// come out escaped in every listing and answer (the terminal is never
// driven by a note, a contact or a to-do), JSON keeps them as stored, and
// errors are Italian lines without the statement or the engine's English.
// Pictures of imported cards go into the program folder of the archive
// worked on.

#include "../store/ArchiveTestUi.h"
#include "TestSupport.h"
#include "contacts/Contact.h"
#include "notes/NoteStore.h"
#include "todo/TodoStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace vk;

namespace {
// ESC starting a title sequence, BEL ending it, CSI as one C1 character,
// NEL, DEL and a line break inside a one-line field.
const QString Hostile = QString::fromUtf8("A\x1b]0;preso\x07" "B\xc2\x9b" "31mC\xc2\x85" "D\x7f" "E\nF");

// Characters that drive a terminal: C0 but the line break and the tab (the
// listings' own column separator), DEL, C1.
bool drivesTerminal(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != '\n' && u != '\t') || u == 0x7f || (u >= 0x80 && u <= 0x9f);
}
} // namespace

class TestTerminalText : public QObject {
    Q_OBJECT
    test::OpenedArchive m_a;
    qint64 m_note = 0;

    test::CliResult cli(const QStringList &args, const QByteArray &input = {})
    {
        return test::runCli(QStringList{"--workdir", m_a.archive->workFolder()} + args, m_a.pd.path(), input);
    }

private slots:
    void initTestCase()
    {
        m_note = NoteStore(m_a.db()).insert(Hostile, Hostile + "\nseconda riga " + Hostile, Hostile);
        Contact c;
        for (const char *col : {"ragsoc", "company", "gruppo", "tel", "mobile", "email"})
            c.setValue(QString::fromLatin1(col), Hostile);
        ContactStore(m_a.db()).insert(c);
        TodoDraft t;
        t.description = Hostile;
        t.group = Hostile;
        TodoStore(m_a.db()).insert(t);
    }

    void listingsEscapeControls_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("copies"); // of the hostile text the output holds, escaped
        QTest::newRow("notes") << QStringList{"notes"} << 2;
        QTest::newRow("note show") << QStringList{"note", "show", QString::number(m_note)} << 4;
        QTest::newRow("contacts") << QStringList{"contacts"} << 6;
        QTest::newRow("todo") << QStringList{"todo"} << 2;
        QTest::newRow("note add") << QStringList{"note", "add", "--title", Hostile} << 1;
        QTest::newRow("todo add") << QStringList{"todo", "add", Hostile} << 1;
    }
    void listingsEscapeControls()
    {
        QFETCH(QStringList, args);
        QFETCH(int, copies);
        const test::CliResult r = cli(args, "testo\n");
        QCOMPARE(r.exitCode, 0);
        for (const QChar c : r.out)
            QVERIFY2(!drivesTerminal(c), qPrintable(QString("U+%1 in: %2").arg(int(c.unicode()), 4, 16).arg(r.out)));
        // Escaped, not dropped: the reader sees what is stored.
        QVERIFY2(r.out.count("\\x1b]0;preso\\x07B\\u009b31mC") >= copies, qPrintable(r.out));
        QVERIFY2(r.out.count("\\x7f") >= copies, qPrintable(r.out));
    }

    // "note show" keeps the note's own lines; "--json" keeps every text
    // exactly as stored.
    void noteLinesStayAndJsonKeepsTheText()
    {
        test::CliResult r = cli({"note", "show", QString::number(m_note)});
        QVERIFY(r.out.contains("\nseconda riga A\\x1b"));
        r = cli({"--json", "note", "show", QString::number(m_note)});
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value("id").toString(), Hostile);
        QCOMPARE(o.value("note").toString(), Hostile + "\nseconda riga " + Hostile);
    }

    // An error of the engine: one Italian line, no statement, no English,
    // no "\n" written out.
    void engineErrorsInItalian()
    {
        test::ProgramDir pd;
        const QString work = pd.file("lavoro");
        QVERIFY(QDir().mkpath(work));
        QFile f(work + "/vkarc.abs");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        const test::CliResult r = test::runCli({"--workdir", work, "notes"}, pd.path());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith("velmora: ") && r.err.contains("Errore dell'archivio: il file non è un archivio"),
                 qPrintable(r.err));
        QCOMPARE(r.err.count('\n'), 1);
        for (const char *foreign : {"file is not a database", "Unable", "statement", "SELECT", "\\n"})
            QVERIFY2(!r.err.contains(QLatin1String(foreign)), qPrintable(r.err));
    }

    // Pictures of a card imported from the command line go into "pics" of
    // the program folder of the archive (the folder holding "myarcs"), not
    // beside the program.
    void picturesGoWithTheArchive()
    {
        test::ProgramDir elsewhere; // the program folder of the process
        test::OpenedArchive target;
        const QString card = target.pd.file("foto.vcf");
        QFile f(card);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A 1x1 GIF.
        f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Foto\r\n"
                "PHOTO;ENCODING=b;TYPE=GIF:R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7\r\nEND:VCARD\r\n");
        f.close();
        const test::CliResult r = test::runCli(
            {"--workdir", target.archive->workFolder(), "contacts", "import", card}, elsewhere.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QDir(target.pd.file("pics")).entryList(QDir::Files), QStringList({"Anna_Foto.gif"}));
        QVERIFY(!QFileInfo::exists(elsewhere.file("pics")));
    }
};

QTEST_GUILESS_MAIN(TestTerminalText)
#include "tst_terminaltext.moc"
