// The delimited contact files: how a line is cut and composed, the two
// export layouts, the encoding choice, the four import modes and the round
// trip of an export back into an empty archive.

#include "ContactFixture.h"
#include "TestSupport.h"
#include "contacts/ContactCsv.h"
#include "contacts/ContactFilter.h"
#include "contacts/ContactText.h"
#include "store/DbError.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace vk;
using namespace vk::contactcsv;

namespace {
QVector<QStringList> rowsOf(const QStringList &lines, QChar sep = QLatin1Char(';'))
{
    QVector<QStringList> rows;
    for (const QString &l : lines)
        rows << fields(l, sep);
    return rows;
}
} // namespace

class TestContactCsv : public QObject {
    Q_OBJECT

private slots:
    // Lines end at CR LF, LF or CR; a final break adds no line.
    void linesOfAText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("one line, no break") << "a;b" << QStringList{"a;b"};
        QTest::newRow("final break adds none") << "a\r\n" << QStringList{"a"};
        QTest::newRow("mixed breaks") << "a\r\nb\nc\rd" << QStringList{"a", "b", "c", "d"};
        QTest::newRow("empty line kept") << "a\n\nb\n" << QStringList{"a", "", "b"};
    }
    void linesOfAText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(contacttext::lines(text), lines);
    }

    // Quotes become blanks, every separator cuts, blanks stay.
    void fieldsOfALine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << "Mario;Rossi;;0123" << ";" << QStringList{"Mario", "Rossi", "", "0123"};
        QTest::newRow("quoted comma splits") << "Ditta \"Alfa\", Roma" << ","
                                             << QStringList{"Ditta  Alfa ", " Roma"};
        QTest::newRow("no separator") << "solo" << ";" << QStringList{"solo"};
        QTest::newRow("empty line") << "" << ";" << QStringList{""};
        QTest::newRow("blanks at the ends") << " a ; b " << ";" << QStringList{" a ", " b "};
    }
    void fieldsOfALine()
    {
        QFETCH(QString, line);
        QFETCH(QString, sep);
        QFETCH(QStringList, fields);
        QCOMPARE(contactcsv::fields(line, sep.at(0)), fields);
    }

    // Joined slots: one blank between the fields that hold something, none
    // for an empty one (no trailing blank, an all-empty column stays empty);
    // a slot beyond the line's fields is not used; the added group.
    void composeAJoinedLine()
    {
        const QStringList f = fields("Mario;Rossi;;0123", QLatin1Char(';'));
        Mapping m;
        m.at("ragsoc", 0) = 0;
        m.at("ragsoc", 1) = 1;
        m.at("tel", 0) = 3;
        m.at("tel", 1) = 2;
        m.at("tel", 2) = 9; // beyond the line
        Contact c = compose(f, m);
        QCOMPARE(c.ragsoc, QString("Mario Rossi"));
        QCOMPARE(c.tel, QString("0123"));
        m.at("ragsoc", 1) = 2;
        QCOMPARE(compose(f, m).ragsoc, QString("Mario"));
        m.at("fax", 0) = 2;
        m.at("fax", 1) = 2;
        QCOMPARE(compose(f, m).fax, QString());
        const QStringList spaced = fields(" Anna ; ;Verdi", QLatin1Char(';'));
        m.at("ragsoc", 0) = 0;
        m.at("ragsoc", 1) = 1;
        m.at("ragsoc", 2) = 2;
        QCOMPARE(compose(spaced, m).ragsoc, QString(" Anna    Verdi")); // the file's blanks stay
        m.at("gruppo", 0) = 2;
        QCOMPARE(compose(f, m, "Importati").gruppo, QString("Importati"));
        m.at("gruppo", 0) = 1;
        QCOMPARE(compose(f, m, "Importati").gruppo, QString("Rossi Importati"));
        m.at("ragsoc", 0) = 7;
        m.at("ragsoc", 1) = -1;
        QCOMPARE(compose(f, m).ragsoc, QString());
    }

    void exportLines_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("split");
        // full: Nome;Società;Telefono;Cellulare;Skype;Fax;E-mail;Web;Indirizzo;Note;Gruppo
        // split: Nome;Cognome;Soprannome;Società;Tel x3;Cell x3;Skype;Fax x3;E-mail x3;Web x3;Indirizzo;Note;Gruppo
        QTest::newRow("name with a comma")
            << "ragsoc" << "Rossi, Mario" << "Rossi, Mario;;;;;;;;;;" << "Rossi;Mario;;;;;;;;;;;;;;;;;;;;;";
        QTest::newRow("four-word name")
            << "ragsoc" << "De Luca Anna Maria" << "De Luca Anna Maria;;;;;;;;;;" << "De;Luca;Anna;;;;;;;;;;;;;;;;;;;;";
        QTest::newRow("note of two lines") << "note" << "uno\r\ndue" << ";;;;;;;;;uno  due;"
                                           << ";;;;;;;;;;;;;;;;;;;;;uno  due;";
        QTest::newRow("company with a semicolon")
            << "company" << "Alfa; Beta" << ";Alfa  Beta;;;;;;;;;" << ";;;Alfa  Beta;;;;;;;;;;;;;;;;;;;";
        QTest::newRow("semicolon between two numbers")
            << "tel" << "06 1;02 2" << ";;06 1 02 2;;;;;;;;" << ";;;;06;1;02;;;;;;;;;;;;;;;;";
        QTest::newRow("address up to a NUL") << "indirizzo" << QString("Via Roma") + QChar(0) + "x"
                                             << ";;;;;;;;Via Roma;;" << ";;;;;;;;;;;;;;;;;;;;Via Roma;;";
        QTest::newRow("three numbers")
            << "tel" << "06 111, 06 222" << ";;06 111, 06 222;;;;;;;;" << ";;;;06;111;06;;;;;;;;;;;;;;;;";
    }
    void exportLines()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, full);
        QFETCH(QString, split);
        Contact c;
        c.setValue(column, value);
        QCOMPARE(line(c, Layout::Full), full);
        QCOMPARE(line(c, Layout::Split), split);
        QCOMPARE(text({c}, Layout::Full), header(Layout::Full) + "\r\n" + full + "\r\n");
    }

    void proposedNames()
    {
        const QDateTime at(QDate(2026, 12, 13), QTime(9, 5, 7));
        QCOMPARE(proposedName(Layout::Full, "Amico", at), QString("Amico-2026-12-13-09-05-07"));
        QCOMPARE(proposedName(Layout::Split, "", at), QString("Contatti-spezzettati-2026-12-13-09-05-07"));
        QCOMPARE(proposedName(Layout::Full, "", at), QString("Contatti-2026-12-13-09-05-07"));
    }

    // cp1252 while every character fits ("€" does), else UTF-8 with a BOM;
    // reading takes a BOM or valid non-ASCII UTF-8 as UTF-8.
    void encodingChoice_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ascii") << "Rossi;06" << false;
        QTest::newRow("accents and euro") << "Società;€ 5;“x”" << false;
        QTest::newRow("greek") << "Ελένη" << true;
        QTest::newRow("cyrillic") << "Иван" << true;
        QTest::newRow("emoji") << "Anna 🎂" << true;
    }
    void encodingChoice()
    {
        QFETCH(QString, text);
        QFETCH(bool, utf8);
        contacttext::Encoding written, read;
        const QByteArray bytes = contacttext::encode(text, &written);
        QCOMPARE(written == contacttext::Encoding::Utf8, utf8);
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), utf8);
        QCOMPARE(contacttext::decode(bytes, &read), text);
        QCOMPARE(read == contacttext::Encoding::Utf8, utf8);
    }
    void decodingGuesses()
    {
        contacttext::Encoding e;
        QCOMPARE(contacttext::decode("Societ\xE0 \x80", &e), QString("Società €"));
        QCOMPARE(e, contacttext::Encoding::Cp1252);
        QCOMPARE(contacttext::decode("Societ\xC3\xA0", &e), QString("Società"));
        QCOMPARE(e, contacttext::Encoding::Utf8);
        QVERIFY(contacttext::looksBinary(QByteArray("abc\0def", 7)));
        QVERIFY(contacttext::looksBinary("\x01\x02\x03\x04\x05\x06"));
        QVERIFY(!contacttext::looksBinary("Rossi;06\r\nBianchi;02\r\n"));
    }

    // The reader's table of untrusted files: each ends at once with text
    // or an Italian message, never reads a device or waits on a FIFO, and
    // keeps the legacy reading (no quoting) on the nastiest lines.
    void untrustedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");   // written to a file, unless special
        QTest::addColumn<QString>("special");    // "/dev/zero", "FIFO", "folder"
        QTest::addColumn<QString>("error");      // expected message part, empty when read
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("fields");         // of the first line, with ";"
        QTest::newRow("vuoto") << QByteArray() << "" << "" << 0 << 0;
        QTest::newRow("binario") << QByteArray("Rossi\0;06", 9) << "" << "non è un file di testo" << 0 << 0;
        QTest::newRow("/dev/zero") << QByteArray() << "/dev/zero" << "non è un file" << 0 << 0;
        QTest::newRow("FIFO") << QByteArray() << "FIFO" << "non è un file" << 0 << 0;
        QTest::newRow("cartella") << QByteArray() << "folder" << "cartella" << 0 << 0;
        QTest::newRow("una riga enorme") << QByteArray(8 * 1024 * 1024, 'a') << "" << "" << 1 << 1;
        QTest::newRow("codifica non valida") << QByteArray("Citt\xe0;\xc3(;\x80") << "" << "" << 1 << 3;
        // A million separators and quotes in one line: every quote a blank,
        // every separator a field.
        QTest::newRow("un milione di separatori") << QByteArray("\";").repeated(1000000) << "" << "" << 1 << 1000001;
        QTest::newRow("solo a capo") << QByteArray(4 * 1024 * 1024, '\r') << "" << "" << 4 * 1024 * 1024 << 1;
    }
    void untrustedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, special);
        QFETCH(QString, error);
        QFETCH(int, lines);
        QFETCH(int, fields);
        QTemporaryDir dir;
        QString path = dir.filePath("contatti.csv");
        if (special == "/dev/zero") {
            path = special;
        } else if (special == "FIFO") {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (special == "folder") {
            path = dir.path();
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QElapsedTimer t;
        t.start();
        QString text, message;
        bool badInput = false;
        const bool read = contacttext::readFile(path, text, message, nullptr, &badInput);
        QStringList all;
        if (read)
            all = contacttext::lines(text);
        const QStringList first = all.isEmpty() ? QStringList() : contactcsv::fields(all.first(), QLatin1Char(';'));
        QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(read, error.isEmpty());
        QVERIFY2(message.contains(error), qPrintable(message));
        QCOMPARE(badInput, !error.isEmpty());
        QCOMPARE(all.size(), lines);
        QCOMPARE(first.size(), fields);
        if (QTest::currentDataTag() == QByteArray("codifica non valida"))
            QCOMPARE(first, (QStringList{"Città", "Ã(", "€"}));
    }

    // The four modes against an archive holding "Rossi" (with a company),
    // "Verdi" twice and "Neri" without a telephone.
    void importModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("updated");
        QTest::addColumn<QStringList>("after"); // name|company|tel|gruppo of every contact, by name
        QTest::newRow("ignore duplicates") << int(Mode::IgnoreDuplicates) << "" << 1 << 0
                                           << QStringList{"Bianchi||02|", "Neri|||G", "Verdi|||", "Verdi|||",
                                                          "rossi|Alfa||"};
        QTest::newRow("update existing") << int(Mode::UpdateExisting) << "" << 0 << 2
                                         << QStringList{"NERI||09|", "ROSSI||01|", "Verdi|||", "Verdi|||"};
        QTest::newRow("create new") << int(Mode::CreateNew) << "" << 4 << 0
                                    << QStringList{"Bianchi||02|", "NERI||09|", "Neri|||G", "ROSSI||01|",
                                                   "VERDI||03|", "Verdi|||", "Verdi|||", "rossi|Alfa||"};
        QTest::newRow("merge with a group")
            << int(Mode::Merge) << "Imp" << 1 << 2
            << QStringList{"Bianchi||02|Imp", "NERI||09|G Imp", "ROSSI|Alfa|01|Imp", "Verdi|||", "Verdi|||"};
    }
    void importModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, group);
        QFETCH(int, inserted);
        QFETCH(int, updated);
        QFETCH(QStringList, after);
        test::ContactArchive a;
        a.add("rossi", "Alfa");
        a.add("Verdi");
        a.add("Verdi");
        a.add("Neri", "", "G");
        Mapping m;
        m.at("ragsoc", 0) = 0;
        m.at("tel", 0) = 1;
        ImportOptions o;
        o.mode = Mode(mode);
        o.skipFirstLine = true;
        o.addGroup = group;
        const ImportResult r = import(a.db(), rowsOf({"Nome;Tel", "ROSSI;01", "VERDI;03", "Bianchi;02", ";04",
                                                      "NERI;09"}),
                                      m, o);
        QCOMPARE(r.inserted, inserted);
        QCOMPARE(r.updated, updated);
        QCOMPARE(r.linesRead, 6);
        QCOMPARE(r.inserted + r.updated + r.skipped, 5);
        QStringList rows;
        for (const Contact &c : listed(a.db(), ContactFilter()))
            rows << QStringList{c.ragsoc, c.company, c.tel, c.gruppo}.join('|');
        rows.sort();
        QCOMPARE(rows, after);
        if (!group.isEmpty())
            QCOMPARE(a.count("SELECT COUNT(*) FROM VLcat80 WHERE sezione = 'C' AND id = 'Imp'"), 1);
    }

    // Deleting first and a run failing at its 71st contact: without a
    // progress (the command line) the run is one transaction and the
    // deletion is rolled back with the rest; with one (the dialog) the
    // batches before the failing one stay, the deletion with the first. A
    // stop keeps what was written before it.
    void deleteAllAndFailures()
    {
        test::ContactArchive a;
        a.add("Rossi");
        a.add("Verdi");
        ImportOptions o;
        o.deleteAll = true;
        o.mode = Mode::CreateNew;
        QVector<QStringList> rows;
        for (int i = 0; i < 120; ++i)
            rows << QStringList{QStringLiteral("Nuovo %1").arg(i)};
        test::execRaw(a.db(), "CREATE TRIGGER guasto BEFORE INSERT ON VLcon63 WHEN NEW.ragsoc = 'Nuovo 70' "
                         "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, import(a.db(), rows, Mapping::full(), o));
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLcon63"), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, import(a.db(), rows, Mapping::full(), o, [](int) { return true; }));
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLcon63"), 50);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLcon63 WHERE ragsoc IN ('Rossi', 'Verdi')"), 0);
        test::execRaw(a.db(), "DROP TRIGGER guasto");

        const ImportResult r = import(a.db(), rows, Mapping::full(), o, [](int done) { return done < 50; });
        QVERIFY(r.stopped);
        QCOMPARE(r.deleted, 50);
        QCOMPARE(r.inserted, 50);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLcon63"), 50);
    }

    // An export imported back into an empty archive: the same contacts for
    // what the layout carries (";", quotes and line breaks read as blanks).
    void roundTrip()
    {
        test::ContactArchive from;
        from.add({{"ragsoc", "Ελένη Παπαδοπούλου"}, {"company", "Alfa; \"Beta\", Gamma"}, {"tel", "06 111, 06 222"},
                  {"email", "e@x.gr"}, {"note", "riga uno\r\nriga due; fine"}, {"gruppo", "Amici"}});
        from.add({{"ragsoc", "Rossi, Mario"}, {"indirizzo", "Via Roma 1\nMilano"}, {"site", "www.rossi.it"}});
        const QVector<Contact> out = listed(from.db(), ContactFilter());
        contacttext::Encoding enc;
        const QByteArray bytes = contacttext::encode(text(out, Layout::Full), &enc);
        QCOMPARE(enc, contacttext::Encoding::Utf8);

        const QStringList lines = contacttext::lines(contacttext::decode(bytes));
        QCOMPARE(lines.first(), fullHeader());
        test::ContactArchive to;
        ImportOptions o;
        o.skipFirstLine = true;
        const ImportResult r = import(to.db(), rowsOf(lines), Mapping::full(), o);
        QCOMPARE(r.inserted, 2);
        const QVector<Contact> back = listed(to.db(), ContactFilter());
        QCOMPARE(back.size(), 2);
        auto carried = [](QString v) {
            return v.replace(';', ' ').replace('"', ' ').replace('\r', ' ').replace('\n', ' ');
        };
        for (int i = 0; i < 2; ++i)
            for (const QString &col : importColumns())
                QCOMPARE(back[i].value(col), carried(out[i].value(col)));
        // Imported again: every name exists, nothing is added.
        QCOMPARE(import(to.db(), rowsOf(lines), Mapping::full(), o).inserted, 0);
    }

    // The split layout exported and imported back with its 23 fields mapped
    // to the slots they came from: names, numbers and addresses come back
    // item by item (up to three), ";" quotes and line breaks as blanks, and
    // an empty column stays without value.
    void splitRoundTrip()
    {
        test::ContactArchive from;
        from.add({{"ragsoc", "Ελένη Παπαδοπούλου"}, {"company", "Alfa; \"Beta\", Gamma"}, {"tel", "06 111"},
                  {"email", "e@x.gr, f@x.gr"}, {"note", "riga uno\r\nстрока два; \"fine\""}, {"gruppo", "Amici"}});
        from.add({{"ragsoc", "Anna \"Nina\" Verdi"}, {"mobile", "333-1, 333-2,333-3"}, {"skype", "anna.verdi"},
                  {"site", "www.verdi.it"}, {"indirizzo", "Via Roma 1\nMilano"}});
        from.add({{"ragsoc", "Rossi, Mario"}, {"fax", "02 9"}});
        contacttext::Encoding enc;
        const QByteArray bytes = contacttext::encode(text(listed(from.db(), ContactFilter()), Layout::Split), &enc);
        QCOMPARE(enc, contacttext::Encoding::Utf8);

        const QStringList lines = contacttext::lines(contacttext::decode(bytes));
        QCOMPARE(lines.first(), header(Layout::Split));
        Mapping m;
        const struct {
            const char *column;
            std::array<int, 3> at;
        } split[] = {{"ragsoc", {0, 1, 2}},    {"company", {3, -1, -1}},   {"tel", {4, 5, 6}},
                     {"mobile", {7, 8, 9}},    {"skype", {10, -1, -1}},    {"fax", {11, 12, 13}},
                     {"email", {14, 15, 16}},  {"site", {17, 18, 19}},     {"indirizzo", {20, -1, -1}},
                     {"note", {21, -1, -1}},   {"gruppo", {22, -1, -1}}};
        for (const auto &col : split)
            for (int s = 0; s < 3; ++s)
                m.at(col.column, s) = col.at[size_t(s)];
        test::ContactArchive to;
        ImportOptions o;
        o.skipFirstLine = true;
        QCOMPARE(import(to.db(), rowsOf(lines), m, o).inserted, 3);

        const QList<QMap<QString, QString>> expected{
            {{"ragsoc", "Anna Nina Verdi"}, {"mobile", "333-1 333-2 333-3"}, {"skype", "anna.verdi"},
             {"site", "www.verdi.it"}, {"indirizzo", "Via Roma 1 Milano"}},
            {{"ragsoc", "Rossi Mario"}, {"fax", "02 9"}},
            {{"ragsoc", "Ελένη Παπαδοπούλου"}, {"company", "Alfa   Beta , Gamma"}, {"tel", "06 111"},
             {"email", "e@x.gr f@x.gr"}, {"note", "riga uno  строка два   fine "}, {"gruppo", "Amici"}}};
        const QVector<Contact> back = listed(to.db(), ContactFilter());
        QCOMPARE(back.size(), expected.size());
        for (int i = 0; i < back.size(); ++i)
            for (const QString &col : importColumns())
                QCOMPARE(back[i].value(col), expected[i].value(col));
        // Empty columns are stored as no value, and the names match again.
        QCOMPARE(to.count("SELECT COUNT(*) FROM VLcon63 WHERE tel IS NULL"), 2);
        QCOMPARE(import(to.db(), rowsOf(lines), m, o).inserted, 0);
    }
};

QTEST_GUILESS_MAIN(TestContactCsv)
#include "tst_contactcsv.moc"
