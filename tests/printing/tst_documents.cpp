// The text documents and the CSV exports: the lines each one writes for a
// small archive (a table of the cases that matter: day headings, filters,
// letter headings, the week's days), the RTF and plain text files of the
// same lines, texts that must come back exactly, and files that cannot be
// written.

#include "PrintingFixture.h"
#include "platform/Regional.h"
#include "TestSupport.h"
#include "platform/TextCodec.h"
#include "printing/CsvExport.h"
#include "printing/DocumentBuffer.h"
#include "printing/TextDocuments.h"

#include <QProcess>
#include <cctype>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

using namespace vk;
using namespace vk::test;

namespace {

// Fixed dates keep every expected line independent of the clock. Day + 2 is Wednesday 16 and Day +
// 6 is Sunday 20, the two other days the archive uses.
const QDate Day(2026, 12, 14);  // a Monday
// The day before Day. It only feeds the "AGGIORNATA AL" headings of the contacts and to-do
// documents.
const QDate Today(2026, 12, 13);

// The archive every case reads.
void fill(PrintArchive &a)
{
    // Has both a start and an end time and a two-line note. The note shows up as the separate
    // lines "Burro" and "marmellata" only when an agenda asks for notes.
    a.oneShot(QStringLiteral("Colazione"), Day, QStringLiteral("Burro\nmarmellata"), QStringLiteral("08:30"),
              QStringLiteral("09:00"));
    // The id that oneShot returns is what markDone needs. Once done, Dentista is missing from the
    // plain one-day agenda and shows only when the done option is on.
    const qint64 done = a.oneShot(QStringLiteral("Dentista"), Day, QString(), QStringLiteral("10:00"));
    a.markDone(done, Day);
    // On the same Wednesday as the weekly Palestra. The agenda lists Palestra at 18:00 before Cena
    // at 20:00, so rows follow time, not insertion order.
    a.oneShot(QStringLiteral("Cena"), Day.addDays(2), QString(), QStringLiteral("20:00"));
    a.appointment(Kind::Weekly, QStringLiteral("Palestra"), Day.addDays(2), QString(), QStringLiteral("18:00"));
    // Falls on Sunday 20. That is outside the Monday–Wednesday ranges, and the week document stops
    // at Saturday, so no expected list contains it.
    a.appointment(Kind::Yearly, QStringLiteral("Compleanno di Ada"), Day.addDays(6));
    // The lowercase first letter still files this contact under the heading "B", after both "A"
    // names.
    a.contact({{QStringLiteral("ragsoc"), QStringLiteral("bruno Rossi")}, {QStringLiteral("tel"), QStringLiteral("011 55")}});
    // The address's line break comes out as a space in the printed line, which ends with a
    // trailing space: "Via Po 1 Torino ".
    a.contact({{QStringLiteral("ragsoc"), QStringLiteral("Anna Neri")}, {QStringLiteral("gruppo"), QStringLiteral("Amici")},
               {QStringLiteral("indirizzo"), QStringLiteral("Via Po 1\nTorino")}});
    a.contact({{QStringLiteral("ragsoc"), QStringLiteral("Andrea Blu")}, {QStringLiteral("gruppo"), QStringLiteral("Amici")}});
    // Open item with priority 9, a two-line note and 40% done. The "every detail" case prints it
    // as "Priorità: 9 - Completo: 40%" with the note joined by a space.
    a.todo(QStringLiteral("Regali"), 9, QStringLiteral("per tutti,\nentro il 20"), false, 40);
    // Already done, with no percentage given. It appears only when done items are asked for, as "[
    // X ]" with "Completo: 0%".
    a.todo(QStringLiteral("Auguri"), 3, QString(), true);
}

using Writer = std::function<void(Database &, DocumentBuffer &)>;

// One row of the data-driven test: the row tag, the call that writes a document into a buffer, and
// the exact line texts it must leave there.
struct Case {
    const char *name;
    Writer write;
    QStringList lines;
};

// Rebuilt on every call, both in the data function and in the test itself, which picks a row by
// index. The list must therefore come out in the same order each time. The lambdas copy patterns
// by value ([=]), so they stay valid after this function returns.
QVector<Case> cases()
{
    // Default date patterns shared by every case. The expected headings such as "IMPEGNI DEL
    // 14-12-2026" are what they give.
    const documents::DatePatterns patterns;
    return {
        {"agenda one day", [=](Database &db, DocumentBuffer &out) {
             // A single-day range with default options gives the "IMPEGNI DEL" title rather than
             // "DAL … AL". It leaves out done items and notes, so only Colazione is listed.
             documents::agendaRange(db, {Day, Day}, patterns, out, Regional::system());
         },
         {"IMPEGNI DEL 14-12-2026", "", "", "lunedì 14 dicembre 2026", "08:30 - 09:00   Colazione"}},
        {"agenda with done, notes and free days", [=](Database &db, DocumentBuffer &out) {
             documents::AgendaRange o{Day, Day.addDays(2)};
             // Free days add the empty Tuesday heading. Notes add "Burro" and "marmellata". Done
             // brings back Dentista, whose missing end time prints as "__:__".
             o.freeDays = o.notes = o.done = true;
             documents::agendaRange(db, o, patterns, out, Regional::system());
         },
         {"IMPEGNI DAL 14-12-2026 AL 16-12-2026", "", "", "lunedì 14 dicembre 2026", "08:30 - 09:00   Colazione",
          "Burro", "marmellata", "10:00 - __:__   Dentista", "", "martedì 15 dicembre 2026", "",
          "mercoledì 16 dicembre 2026", "18:00 - __:__   Palestra", "20:00 - __:__   Cena"}},
        {"agenda without free days nor weekly ones", [=](Database &db, DocumentBuffer &out) {
             documents::AgendaRange o{Day, Day.addDays(2)};
             // The fourth kind flag off removes Palestra. Free days are off by default, so the
             // empty Tuesday disappears along with its blank line.
             o.kinds = {true, true, true, false};
             documents::agendaRange(db, o, patterns, out, Regional::system());
         },
         {"IMPEGNI DAL 14-12-2026 AL 16-12-2026", "", "", "lunedì 14 dicembre 2026", "08:30 - 09:00   Colazione",
          "", "mercoledì 16 dicembre 2026", "20:00 - __:__   Cena"}},
        {"one-shot section", [=](Database &db, DocumentBuffer &out) {
             documents::SectionDocument o;
             // Oldest first, so Monday's Colazione comes before Wednesday's Cena. The done
             // Dentista is absent here too.
             o.filter.descending = false;
             documents::section(db, o, patterns, out, Regional::system());
         },
         {"GIORNALIERI", "", "lunedì 14 dicembre 2026: 08:30 - 09:00   Colazione",
          "mercoledì 16 dicembre 2026: 20:00 - __:__   Cena"}},
        {"week of a Wednesday without Sunday", [=](Database &db, DocumentBuffer &out) {
             documents::WeekDocument o;
             // A Wednesday is given, yet the heading spans Monday 14 to Sunday 20: the whole week
             // around the date. Only Monday to Saturday get sections.
             o.date = Day.addDays(2);
             documents::week(db, o, out, Regional::system());
         },
         {"IMPEGNI SETTIMANALI", "LUNEDÌ, 14 DICEMBRE 2026 - DOMENICA, 20 DICEMBRE 2026", "", "", "lunedì",
          "08:30 - 09:00   Colazione", "10:00 - __:__   Dentista", "", "martedì", "", "mercoledì",
          "18:00 - __:__   Palestra", "20:00 - __:__   Cena", "", "giovedì", "", "venerdì", "", "sabato", ""}},
        {"contacts by letter", [=](Database &db, DocumentBuffer &out) {
             documents::ContactsDocument o;
             o.today = Today;
             // fields is indexed by the ContactDetail value. Only the phone and the address are
             // switched on; a contact with neither prints its bare name.
             o.fields[size_t(documents::ContactDetail::Tel)] = true;
             o.fields[size_t(documents::ContactDetail::Address)] = true;
             documents::contacts(db, o, out, Regional::system());
         },
         {"RUBRICA CONTATTI AGGIORNATA AL 13 DICEMBRE 2026", "", "", "", "A", "Andrea Blu",
          "Anna Neri - Indirizzo: Via Po 1 Torino ", "", "B", "bruno Rossi - Tel.: 011 55"}},
        {"contacts of a group", [=](Database &db, DocumentBuffer &out) {
             documents::ContactsDocument o;
             o.today = Today;
             // The group name replaces "CONTATTI" in the title, and the contact outside the group,
             // with its letter "B", drops out.
             o.filter.group = QStringLiteral("Amici");
             documents::contacts(db, o, out, Regional::system());
         },
         {"RUBRICA AMICI AGGIORNATA AL 13 DICEMBRE 2026", "", "", "", "A", "Andrea Blu", "Anna Neri"}},
        {"to-do, open ones only", [=](Database &db, DocumentBuffer &out) {
             documents::TodoDocument o;
             o.today = Today;
             // Default options: only open items, with no priority, percentage or note.
             documents::todo(db, o, out, Regional::system());
         },
         {"LISTA AGGIORNATA AL 13 DICEMBRE 2026", "", "[   ]  Regali"}},
        {"to-do with every detail", [=](Database &db, DocumentBuffer &out) {
             documents::TodoDocument o;
             o.today = Today;
             // Every detail on: the done item appears as "[ X ]", and the note's line break is
             // flattened into a space.
             o.done = o.notes = o.priority = o.percent = true;
             documents::todo(db, o, out, Regional::system());
         },
         {"LISTA AGGIORNATA AL 13 DICEMBRE 2026", "",
          "[   ]  Regali - Priorità: 9 - Completo: 40% - Note: per tutti, entro il 20 ",
          "[ X ]  Auguri - Priorità: 3 - Completo: 0%"}},
    };
}

// Keeps only each line's text, so the comparison ignores bold, italic and alignment.
QStringList texts(const DocumentBuffer &b)
{
    QStringList out;
    for (const DocumentBuffer::Line &l : b.lines())
        out << l.text;
    return out;
}

// The text of the RTF the buffer writes, read back with the rules of the
// format (groups, control words, \uN with one fallback character).
QString rtfText(const QByteArray &rtf)
{
    QString out;
    // depth counts open braces. skipDepth records the depth of the font table group so everything
    // inside it is dropped until that group closes; -1 means nothing is being skipped.
    int depth = 0, skipDepth = -1;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '{') {
            ++depth;
            // Recognises the font table by the nine characters "{\fonttbl" at the brace.
            if (rtf.mid(i, 9) == "{\\fonttbl")
                skipDepth = depth;
        } else if (c == '}') {
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
        } else if (c == '\r' || c == '\n') {
            // Raw line breaks in RTF source are not text; lines come only from \par.
            continue;
        } else if (c == '\\') {
            const char n = rtf.at(++i);
            // An escaped backslash or brace is a literal character, not the start of a control
            // word.
            if (n == '\\' || n == '{' || n == '}') {
                if (skipDepth < 0)
                    out += QLatin1Char(n);
                continue;
            }
            // A control word is letters followed by an optional signed number. For example,
            // "\fs20" gives word "fs" and number "20".
            QByteArray word;
            while (i < rtf.size() && std::isalpha(uchar(rtf.at(i))))
                word += rtf.at(i++);
            QByteArray number;
            while (i < rtf.size() && (rtf.at(i) == '-' || std::isdigit(uchar(rtf.at(i)))))
                number += rtf.at(i++);
            // i now sits on the delimiter. A space belongs to the control word and is consumed by
            // the loop's ++i. Anything else is stepped back so the next pass reads it: in "\par}"
            // the '}' still closes its group.
            if (i < rtf.size() && rtf.at(i) != ' ')
                --i; // the delimiter belongs to the text
            // The word is still parsed inside the font table so i advances past it, but nothing is
            // emitted.
            if (skipDepth >= 0)
                continue;
            if (word == "par")
                out += QLatin1Char('\n');
            else if (word == "tab")
                out += QLatin1Char('\t');
            else if (word == "u") {
                out += QChar(char16_t(number.toInt()));
                ++i; // the fallback character
            }
        } else if (skipDepth < 0 && depth > 0) {
            // Plain bytes count only inside the outer {\rtf1 group and outside the font table.
            // Control words such as \pard, \qc, \b and \fs20 add nothing.
            out += QLatin1Char(c);
        }
    }
    return out;
}

} // namespace

class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    void documentLines_data();
    void documentLines();
    void rtfAndTextHoldTheSameLines();
    void hardTextsComeBackExactly();
    void libreOfficeReadsTheRtf();
    void csvExports();
    void unwritableTargetLeavesNothing();
    void commandLineWritesTheSameDocuments();

private:
    // One temporary directory for every file the slots write, removed together with the test
    // object.
    QTemporaryDir m_out;
};

void TestDocuments::documentLines_data()
{
    // Only an index travels through the data table; the test rebuilds the case list and picks its
    // row with it.
    QTest::addColumn<int>("index");
    const QVector<Case> all = cases();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all.at(i).name) << i;
}

void TestDocuments::documentLines()
{
    QFETCH(int, index);
    const Case c = cases().at(index);
    // A fresh archive per row, so no row sees another row's data.
    PrintArchive a;
    fill(a);
    DocumentBuffer out;
    // Not among any expected lines, so every writer must clear the buffer before writing.
    out.line(QStringLiteral("left over from before"));
    c.write(a.db(), out);
    QCOMPARE(texts(out), c.lines);
}

void TestDocuments::rtfAndTextHoldTheSameLines()
{
    PrintArchive a;
    fill(a);
    DocumentBuffer out;
    documents::AgendaRange o{Day, Day};
    o.notes = true;
    // {} gives default date patterns. With notes on, the buffer holds the title, two blank lines,
    // the day heading, Colazione and its two note lines.
    documents::agendaRange(a.db(), o, {}, out, Regional::system());

    const QString rtfPath = m_out.filePath(QStringLiteral("agenda.rtf"));
    const QString txtPath = m_out.filePath(QStringLiteral("agenda.txt"));
    // formatOf picks the format from the extension, so the two saves differ only in the file name.
    QVERIFY(out.save(rtfPath, DocumentBuffer::formatOf(rtfPath)));
    QVERIFY(out.save(txtPath, DocumentBuffer::formatOf(txtPath)));
    QFile rtf(rtfPath), txt(txtPath);
    QVERIFY(rtf.open(QIODevice::ReadOnly) && txt.open(QIODevice::ReadOnly));
    const QByteArray rtfBytes = rtf.readAll(), txtBytes = txt.readAll();

    QVERIFY(rtfBytes.startsWith("{\\rtf1"));
    // The title bold and centred, the appointment plain and left, the note italic.
    QVERIFY(rtfBytes.contains("\\pard\\qc\\plain\\f0\\fs20\\b IMPEGNI DEL 14-12-2026\\par"));
    QVERIFY(rtfBytes.contains("\\pard\\ql\\plain\\f0\\fs20 08:30 - 09:00   Colazione\\par"));
    QVERIFY(rtfBytes.contains("\\pard\\ql\\plain\\f0\\fs20\\i Burro\\par"));

    // No backslash at all, so no RTF markup leaks into the plain text file.
    QVERIFY(!txtBytes.contains("\\"));
    const QString plain = textcodec::decode(txtBytes).text;
    QCOMPARE(plain, out.plainText());
    // plainText ends lines with CRLF, while rtfText gives one "\n" per \par. The CRLFs are mapped
    // before comparing.
    QCOMPARE(rtfText(rtfBytes), QString(plain).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void TestDocuments::hardTextsComeBackExactly()
{
    // Braces and backslashes that RTF must escape, quotes, a tab, characters beyond Latin-1, an
    // emoji outside the BMP and two right-to-left scripts.
    const QString hard = QStringLiteral("{graffe} \\barra\\ \"virgolette\" «caporali»\tTab, €uro, emoji 😀, "
                                        "ebraico שלום, arabo سلام");
    DocumentBuffer out;
    // Styles apply to the lines written after them, so the first line is bold and the second
    // italic.
    out.bold();
    out.line(hard);
    out.italic();
    out.line(QStringLiteral("\\par non è un comando"));

    // The literal "\par" must come back as text, not as a paragraph break. Each line ends with the
    // "\n" that rtfText makes of \par.
    QCOMPARE(rtfText(out.rtf()), hard + QStringLiteral("\n\\par non è un comando\n"));
    const QByteArray rtf = out.rtf();
    for (const char c : rtf)
        QVERIFY2(uchar(c) < 0x80, "RTF is 7-bit text");

    const textcodec::Decoded txt = textcodec::decode(out.bytes(DocumentBuffer::Format::Text));
    QCOMPARE(txt.encoding, textcodec::Encoding::Utf8Bom); // emoji has no place in cp1252
    // The text file holds the same lines with CRLF endings.
    QCOMPARE(txt.text, hard + QStringLiteral("\r\n\\par non è un comando\r\n"));

    DocumentBuffer latin;
    latin.line(QStringLiteral("perché più €"));
    const textcodec::Decoded cp = textcodec::decode(latin.bytes(DocumentBuffer::Format::Text));
    // Every character fits cp1252, "€" included, so the text file uses that encoding rather than
    // UTF-8.
    QCOMPARE(cp.encoding, textcodec::Encoding::Cp1252);
    QCOMPARE(cp.text, QStringLiteral("perché più €\r\n"));
}

void TestDocuments::libreOfficeReadsTheRtf()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Skips rather than fails on machines without soffice.
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    const QString hard = QStringLiteral("{graffe} \\barra\\ €uro 😀 שלום");
    DocumentBuffer out;
    out.centre();
    out.bold();
    out.line(QStringLiteral("TITOLO"));
    out.left();
    out.regular();
    out.line(hard);
    const QString rtf = m_out.filePath(QStringLiteral("lo.rtf"));
    QVERIFY(out.save(rtf, DocumentBuffer::Format::Rtf));
    // A throwaway profile, passed as UserInstallation, keeps the conversion off the user's own
    // settings.
    QTemporaryDir profile;
    QProcess p;
    // Converts the RTF to UTF-8 text in the same folder, producing lo.txt from lo.rtf.
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--headless"),
                      QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                      QStringLiteral("--outdir"), m_out.path(), rtf});
    // Waits up to two minutes. The exit code is not checked; the contents of lo.txt decide.
    QVERIFY(p.waitForFinished(120000));
    QFile txt(m_out.filePath(QStringLiteral("lo.txt")));
    QVERIFY(txt.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(txt.readAll());
    QVERIFY2(text.contains(QStringLiteral("TITOLO")), qPrintable(text));
    // The hard text must survive a foreign RTF reader intact.
    QVERIFY2(text.contains(hard), qPrintable(text));
}

void TestDocuments::csvExports()
{
    PrintArchive a;
    fill(a);
    // Its note holds a comma and a CRLF. In the CSV the line break becomes a space and the comma
    // stays unquoted.
    a.oneShot(QStringLiteral("Spesa"), Day, QStringLiteral("pane, latte\r\nuova"), QStringLiteral("11:00"),
              QStringLiteral("11:30"));
    // Rows of Day in time order, Dentista included. A missing end time prints as "  :  ", and note
    // lines are joined with a space.
    QCOMPARE(csv::agenda(a.db(), Day, false),
             QStringLiteral("DALLE,ALLE,DESCRIZIONE,NOTE\r\n"
                            "08:30,09:00,Colazione,Burro marmellata\r\n"
                            "10:00,  :  ,Dentista,\r\n"
                            "11:00,11:30,Spesa,pane, latte uova\r\n"));
    // The default filter keeps the done item. An item without a percentage prints 0.
    QCOMPARE(csv::todo(a.db(), TodoFilter()),
             QStringLiteral("DESCRIZIONE,PRIOR,COMPLETO,NOTE\r\n"
                            "Regali,9,40,per tutti, entro il 20\r\n"
                            "Auguri,3,0,\r\n"));
    // The file name is built from the day's long date.
    QCOMPARE(csv::agendaFileName(Day, Regional::system()), QStringLiteral("Programma di lunedì 14 dicembre 2026.csv"));
}

void TestDocuments::unwritableTargetLeavesNothing()
{
    DocumentBuffer out;
    out.line(QStringLiteral("riga"));
    // The parent folders do not exist, so nothing can create the file.
    const QString missing = m_out.filePath(QStringLiteral("nessuna/cartella/doc.rtf"));
    QString error;
    QVERIFY(!out.save(missing, DocumentBuffer::Format::Rtf, &error));
    // The error text starts with the same phrase the command line prints when it fails to write.
    QVERIFY2(error.startsWith(QStringLiteral("Impossibile scrivere il file")), qPrintable(error));
    QVERIFY(!QFile::exists(missing));
    // The CSV save follows the same rule: failure and no file left behind.
    QVERIFY(!csv::save(missing, QStringLiteral("a,b\r\n"), &error));
    QVERIFY(!QFile::exists(missing));
}

void TestDocuments::commandLineWritesTheSameDocuments()
{
    PrintArchive a;
    fill(a);
    // The archive's folder, handed to every runCli call so the command reads the same data.
    const QString dir = a.pd.path();
    // velmora document: the same lines as the tabs, in the format the
    // extension asks for (or the one forced).
    const QString txt = m_out.filePath(QStringLiteral("cli.txt"));
    // --today pins the heading date to Today so it matches o.today. --done and --priority turn on
    // the matching options below.
    test::CliResult r = test::runCli({QStringLiteral("--today"), QStringLiteral("2026-12-13"), QStringLiteral("document"),
                                      QStringLiteral("todo"), txt, QStringLiteral("--done"), QStringLiteral("--priority")},
                                     dir);
    QCOMPARE(r.exitCode, 0);
    DocumentBuffer expected;
    documents::TodoDocument o;
    o.today = Today;
    o.done = o.priority = true;
    // The expected document is written in-process with the same options.
    documents::todo(a.db(), o, expected, Regional::system());
    QFile f(txt);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Decoded first, because the encoding depends on the content.
    QCOMPARE(textcodec::decode(f.readAll()).text, expected.plainText());

    const QString forced = m_out.filePath(QStringLiteral("cli.txt.doc"));
    // A ".doc" extension does not choose a format, so --rtf forces it. The weekly section's title
    // must appear as an RTF paragraph.
    r = test::runCli({QStringLiteral("document"), QStringLiteral("section"), forced, QStringLiteral("--kind"),
                      QStringLiteral("weekly"), QStringLiteral("--rtf")},
                     dir);
    QCOMPARE(r.exitCode, 0);
    QFile rtf(forced);
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    QVERIFY(rtf.readAll().contains("SETTIMANALI\\par"));

    // Bad input: exit code 2 and nothing written; a file that cannot be
    // written: exit code 1.
    const QString none = m_out.filePath(QStringLiteral("none.rtf"));
    // Four malformed requests: agenda with --from only, an unknown kind "daily", a day list with
    // an unknown entry, and two conflicting formats.
    for (const QStringList &bad : {QStringList{QStringLiteral("agenda"), none, QStringLiteral("--from"), QStringLiteral("2026-12-14")},
                                   QStringList{QStringLiteral("section"), none, QStringLiteral("--kind"), QStringLiteral("daily")},
                                   QStringList{QStringLiteral("week"), none, QStringLiteral("--days"), QStringLiteral("lun,xyz")},
                                   QStringList{QStringLiteral("todo"), none, QStringLiteral("--rtf"), QStringLiteral("--txt")}}) {
        r = test::runCli(QStringList{QStringLiteral("document")} + bad, dir);
        QVERIFY2(r.exitCode == 2, qPrintable(bad.join(QLatin1Char(' ')) + QLatin1Char('\n') + r.err));
        // The same target for every request: none of them may create it.
        QVERIFY(!QFile::exists(none));
    }
    r = test::runCli({QStringLiteral("document"), QStringLiteral("todo"), m_out.filePath(QStringLiteral("no/dir/x.txt"))}, dir);
    // A path that cannot be written is a runtime failure, exit code 1, not a usage error.
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains(QStringLiteral("Impossibile scrivere il file")));
}

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
