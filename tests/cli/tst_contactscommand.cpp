// "velmora contacts" from a terminal: the list the "Contatti" tab shows, in
// text or JSON, and its errors.

#include "../store/ArchiveTestUi.h"
#include "TestSupport.h"
#include "app/OrganizerArchive.h"
#include "contacts/Contact.h"
#include "store/Query.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <sys/stat.h>

using namespace vk;
using vk::test::runCli;

// The contacts command runs as a separate process, and every slot points it at the one work folder
// seeded in initTestCase. Only exportAndImport and importHonoursToday use folders of their own, so
// badImports can still expect exactly three contacts there.
class TestContactsCommand : public QObject {
    Q_OBJECT
    test::ProgramDir m_pd;
    // Filled by initTestCase and passed as --workdir by cli() and names(), so no other slot can
    // run meaningfully before it.
    QString m_work;
    // The key store.insert returned for Rossi Mario; it links the birthday row in VLarc66 and is
    // the expected codcon and first text column.
    qint64 m_rossi = 0;

    // Prepends the shared work folder to every command line, so individual tests only name the
    // command and its options.
    test::CliResult cli(QStringList args) { return runCli(QStringList{"--workdir", m_work} + args, m_pd.path()); }

    // Runs the JSON listing and collects each element's ragsoc in output order. Output that is not
    // a JSON array parses to an empty array, so it yields an empty list, the same as a listing
    // with no matches.
    QStringList names(const QStringList &args)
    {
        const test::CliResult r = cli(QStringList{"--json", "contacts"} + args);
        QStringList out;
        for (const QJsonValue &v : QJsonDocument::fromJson(r.out.toUtf8()).array())
            out << v.toObject().value("ragsoc").toString();
        return out;
    }

private slots:
    // Seeds three contacts chosen to exercise case, accents, embedded quotes, a literal percent
    // sign and a missing group, plus one birthday row for Rossi.
    void initTestCase()
    {
        m_work = m_pd.file("lavoro");
        QVERIFY(QDir().mkpath(m_work));
        test::RecordingArchiveUi ui;
        auto archive = organizer::makeArchive(ui);
        archive->openIn(m_work, m_pd.path());
        ContactStore store(archive->database());
        Contact c;
        c.ragsoc = "Rossi Mario";
        c.company = "Società \"Alfa\"";
        c.gruppo = "Amici";
        c.tel = "06 1234567";
        m_rossi = store.insert(c);
        // Resets every field so bianchi carries nothing over from Rossi; Verdi then reuses
        // bianchi's object with only ragsoc changed and gruppo cleared, leaving it with no tel,
        // company or group.
        c = Contact();
        c.ragsoc = "bianchi";
        c.gruppo = "Lavoro";
        store.insert(c);
        c.ragsoc = "Verdi 50%";
        c.gruppo.clear();
        store.insert(c);
        Query q(archive->database());
        // The birthday goes in by raw SQL, keyed by dayindex = Rossi's key; jsonObjects expects
        // its datefull back as "birthday".
        q.setSql("INSERT INTO VLarc66 (flag, id, datefull, dayindex) VALUES ('Y', 'Compleanno', '1970-11-27', :k)");
        q.setInt("k", m_rossi);
        q.exec();
    }

    // The same query builder as the tab: text, field, group, order.
    void listsAsTheTab_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected");
        // "bianchi" sorts before "Rossi Mario" even though lowercase b follows uppercase R in
        // code-point order, so the default name order ignores letter case.
        QTest::newRow("everyone by name") << QStringList{} << QStringList{"bianchi", "Rossi Mario", "Verdi 50%"};
        QTest::newRow("descending") << QStringList{"--desc"} << QStringList{"Verdi 50%", "Rossi Mario", "bianchi"};
        // Insertion order is the order of the store.insert calls in initTestCase: Rossi, bianchi,
        // Verdi.
        QTest::newRow("insertion") << QStringList{"--order", "insertion"}
                                   << QStringList{"Rossi Mario", "bianchi", "Verdi 50%"};
        // Upper-case search text with À and a single unbalanced quote still finds the company
        // "Società \"Alfa\"". Matching therefore folds case on accented letters too, and the quote
        // is taken as a character.
        QTest::newRow("company, accented and quoted") << QStringList{"SOCIETÀ \"ALFA"} << QStringList{"Rossi Mario"};
        // Only "Verdi 50%" matches, so % is matched literally; as a wildcard it would let "50%"
        // select nothing but also not restrict to Verdi alone.
        QTest::newRow("percent is a percent") << QStringList{"50%"} << QStringList{"Verdi 50%"};
        QTest::newRow("by telephone") << QStringList{"1234", "--field", "tel"} << QStringList{"Rossi Mario"};
        // Naming the field by its caption "Nome" yields an empty listing rather than Rossi's tel
        // match.
        QTest::newRow("field by caption") << QStringList{"1234", "--field", "Nome"} << QStringList{};
        // "LAV" selects group "Lavoro", so the group filter matches part of the name in any case.
        QTest::newRow("group") << QStringList{"--group", "LAV"} << QStringList{"bianchi"};
        // The "[ VUOTO ]" marker selects contacts with no group, here only Verdi.
        QTest::newRow("without group") << QStringList{"--group", "[ VUOTO ]"} << QStringList{"Verdi 50%"};
        // As search text with --field tel, the same marker selects contacts whose tel is empty:
        // bianchi and Verdi, not Rossi.
        QTest::newRow("empty field") << QStringList{"[ VUOTO ]", "--field", "tel"} << QStringList{"bianchi", "Verdi 50%"};
    }
    void listsAsTheTab()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        QCOMPARE(names(args), expected);
    }

    // JSON: the table's column names, NULL as null, and the birthday.
    void jsonObjects()
    {
        const test::CliResult r = cli({"--json", "contacts", "rossi"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).array().first().toObject();
        // codcon is the key insert returned, not a renumbered position.
        QCOMPARE(o.value("codcon").toInteger(), m_rossi);
        QCOMPARE(o.value("company").toString(), QString("Società \"Alfa\""));
        // note was never set, and it comes back as JSON null, not an empty string.
        QVERIFY(o.value("note").isNull());
        // allegato3 is present though never filled, so every column of the table appears as a key.
        QVERIFY(o.contains("allegato3"));
        QCOMPARE(o.value("birthday").toString(), QString("1970-11-27"));
        const QJsonObject other = QJsonDocument::fromJson(cli({"--json", "contacts", "bianchi"}).out.toUtf8())
                                      .array().first().toObject();
        // bianchi has no VLarc66 row, so birthday is null.
        QVERIFY(other.value("birthday").isNull());
        // Text: one line per contact, tab-separated.
        const test::CliResult text = cli({"contacts", "rossi"});
        // Text lines are key, ragsoc, company, group, tel, then two empty tab-separated fields,
        // ending in a single newline.
        QCOMPARE(text.out, QString("%1\tRossi Mario\tSocietà \"Alfa\"\tAmici\t06 1234567\t\t\n").arg(m_rossi));
    }

    void badInput()
    {
        // An unknown field, an unknown order and a second search text are each rejected as usage
        // errors with code 2.
        QCOMPARE(cli({"contacts", "--field", "cognome"}).exitCode, 2);
        QCOMPARE(cli({"contacts", "--order", "data"}).exitCode, 2);
        QCOMPARE(cli({"contacts", "a", "b"}).exitCode, 2);
    }

    // export writes the listed contacts; import reads them into another
    // archive: a full export maps itself, other files name their columns
    // with --map; the counts come back as JSON.
    void exportAndImport()
    {
        // Only the group Amici is exported, so the file holds Rossi alone.
        const QString full = m_pd.file("amici.csv");
        test::CliResult r = cli({"--json", "contacts", "export", full, "--group", "Amici"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object(),
                 QJsonObject({{"exported", 1}, {"encoding", "cp1252"}}));
        QFile f(full);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Expected bytes: a fixed eleven-column header, semicolon separators, CR LF line ends, à
        // as the single cp1252 byte E0, and the company's quotes written unchanged.
        QCOMPARE(f.readAll(), QByteArray("Nome;Societ\xE0;Telefono;Cellulare;Skype;Fax;E-mail;Web;Indirizzo;Note;Gruppo\r\n"
                                         "Rossi Mario;Societ\xE0 \"Alfa\";06 1234567;;;;;;;;Amici\r\n"));
        f.close();

        const QString other = m_pd.file("altro");
        QVERIFY(QDir().mkpath(other));
        // Imports go into a separate folder so m_work keeps its three contacts for badImports.
        auto into = [&](const QStringList &args) {
            return runCli(QStringList{"--workdir", other, "--json", "contacts"} + args, m_pd.path());
        };
        auto counts = [](const test::CliResult &res) { return QJsonDocument::fromJson(res.out.toUtf8()).object(); };
        // The file's own header marks it as a full export, so no --map is needed.
        r = into({"import", full});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(counts(r).value("inserted").toInt(), 1);
        // Importing the same file again inserts 0; the existing contact is recognised as a
        // duplicate.
        QCOMPARE(counts(into({"import", full})).value("inserted").toInt(), 0); // "Ignora duplicati"

        // Comma-separated, names in the first line, the name in two fields
        // (an empty one adds no blank), matched in any letter case.
        const QString plain = m_pd.file("telefoni.txt");
        QFile p(plain);
        QVERIFY(p.open(QIODevice::WriteOnly));
        // A header line, a name split over two fields in capitals, and a second row whose surname
        // field is empty.
        p.write("Nome,Cognome,Telefono\nROSSI,MARIO,06 9\nAnna,,02 1\n");
        p.close();
        // Without --map this file is refused with code 2.
        QCOMPARE(into({"import", plain}).exitCode, 2); // not a full export: --map needed
        // ragsoc=1+2 joins fields one and two with a blank. "ROSSI"+"MARIO" gives "ROSSI MARIO",
        // and "Anna"+"" gives "Anna" with no trailing blank. In merge mode ROSSI MARIO matches
        // Rossi Mario regardless of case.
        r = into({"import", plain, "--separator", ",", "--skip-header", "--mode", "merge", "--map", "ragsoc=1+2",
                  "--map", "mobile=3"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(counts(r).value("inserted").toInt(), 1);
        // Merge filled Rossi's empty mobile, so it counts as an update; Anna is the one insertion.
        QCOMPARE(counts(r).value("updated").toInt(), 1); // ROSSI's mobile was empty
        const QJsonArray listed = QJsonDocument::fromJson(into({}).out.toUtf8()).array();
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed.at(0).toObject().value("ragsoc").toString(), QString("Anna"));
        QCOMPARE(listed.at(1).toObject().value("ragsoc").toString(), QString("ROSSI MARIO"));
        QCOMPARE(listed.at(1).toObject().value("mobile").toString(), QString("06 9"));
        // The merge kept the tel from the first import while adding the mobile.
        QCOMPARE(listed.at(1).toObject().value("tel").toString(), QString("06 1234567"));
    }

    // A card's birthday goes in as an appointment never done before the day
    // --today names, as the organizer's import does on that day.
    void importHonoursToday()
    {
        // A fresh work folder, so the new card does not change m_work's count.
        const QString work = m_pd.file("compleanni");
        QVERIFY(QDir().mkpath(work));
        const QString vcf = m_pd.file("compleanno.vcf");
        QFile f(vcf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Gialli Sara\r\nBDAY:1990-05-06\r\nEND:VCARD\r\n");
        f.close();
        // --today fixes the date the import treats as the current day.
        QCOMPARE(runCli({"--workdir", work, "--today", "2031-07-15", "contacts", "import", vcf}, m_pd.path()).exitCode, 0);
        test::RecordingArchiveUi ui;
        auto archive = organizer::makeArchive(ui);
        archive->openIn(work, m_pd.path());
        Query q(archive->database());
        // The appointment's id is "Compleanno di " followed by the card's FN.
        q.setSql("SELECT fatto FROM VLarc66 WHERE id = 'Compleanno di Gialli Sara'");
        q.open();
        QCOMPARE(q.rowCount(), 1);
        // The expected fatto is computed from the --today date, not the clock, so it only matches
        // if the command used --today.
        QCOMPARE(q.valueAt(0, 0).toString(), QDate(2031, 7, 15).addDays(-150000).toString(Qt::ISODate));
    }

    void badImports_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // A missing file ends with code 1, unlike the refusals below, which end with 2.
        QTest::newRow("no such file") << QStringList{"sparito.csv"} << 1 << "non esiste";
        // Not a regular file: refused before a byte is read.
        QTest::newRow("/dev/zero") << QStringList{"/dev/zero"} << 2 << "non è un file";
        // Replaced by a named pipe in badImports. Opening it for reading would wait for a writer,
        // so the 30-second timer catches any attempt to read it.
        QTest::newRow("FIFO") << QStringList{"FIFO"} << 2 << "non è un file";
        QTest::newRow("folder") << QStringList{"FOLDER"} << 2 << "cartella";
        // binario.csv holds a NUL and control bytes, written by badImports.
        QTest::newRow("binary") << QStringList{"binario.csv"} << 2 << "non è un file di testo";
        // Slot numbers start at 1, so 0 is refused.
        QTest::newRow("slot 0") << QStringList{"dati.csv", "--map", "ragsoc=0"} << 2 << "--map non valido";
        // Four joined fields for one column is refused.
        QTest::newRow("four slots") << QStringList{"dati.csv", "--map", "tel=1+2+3+4"} << 2 << "--map non valido";
        QTest::newRow("unknown column") << QStringList{"dati.csv", "--map", "cognome=2"} << 2 << "--map non valido";
        // A mapping without ragsoc is refused with a message quoting "Nome", the caption the
        // export header gives that column.
        QTest::newRow("name not mapped") << QStringList{"dati.csv", "--map", "tel=2"} << 2 << "\"Nome\"";
        QTest::newRow("unknown mode") << QStringList{"dati.csv", "--mode", "tutti"} << 2 << "modalità sconosciuta";
        QTest::newRow("long separator") << QStringList{"dati.csv", "--separator", ";;"} << 2 << "un solo carattere";
    }
    // Each data row rewrites both files and maps placeholders to real paths; sparito.csv is mapped
    // too but never created.
    void badImports()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFile f(m_pd.file("dati.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Neri;06 5\n");
        f.close();
        QFile bin(m_pd.file("binario.csv"));
        QVERIFY(bin.open(QIODevice::WriteOnly));
        bin.write(QByteArray("Neri\0;06\x01\x02\x03", 10));
        bin.close();
        const QString fifo = m_pd.file("tubo.csv");
        // The pipe persists across data rows, and mkfifo fails on an existing path, so it is only
        // created once.
        if (!QFileInfo::exists(fifo))
            QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        for (QString &a : args) {
            if (a.endsWith(".csv"))
                a = m_pd.file(a);
            else if (a == "FIFO")
                a = fifo;
            else if (a == "FOLDER")
                a = m_pd.path();
        }
        QElapsedTimer t;
        t.start();
        const test::CliResult r = cli(QStringList{"contacts", "import"} + args);
        QVERIFY(t.elapsed() < 30000);
        QCOMPARE(r.exitCode, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Whatever the refusal, m_work still lists exactly the three seeded contacts.
        QCOMPARE(names({}).size(), 3); // nothing came in
    }
};

QTEST_GUILESS_MAIN(TestContactsCommand)
#include "tst_contactscommand.moc"
