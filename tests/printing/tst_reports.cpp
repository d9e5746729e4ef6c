// The printed lists as PDF files read back with pdftotext: what each holds
// (title, totals, captions, every row in the list's order), the filters of
// the lists, rows that grow and split across pages without losing a line.

#include "PrintingFixture.h"
#include "platform/Regional.h"
#include "printing/Report.h"
#include "printing/gui/PlainPages.h"
#include "printing/gui/ReportPainter.h"
#include "store/Query.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace vk;
using namespace vk::test;

namespace {
const QDate Day(2026, 12, 14); // a Monday
// The printing moment. It appears in the header as "Oggi: 13/12/2026 09:41".
const QDateTime Now(QDate(2026, 12, 13), QTime(9, 41));

// Paints the report to a PDF and returns its text page by page. On failure it logs the error and
// returns an empty list, so the callers' page checks fail.
QStringList written(const Report &r, const QString &path)
{
    QString error;
    if (!ReportPainter(r).writePdf(path, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    return pdfPages(path);
}

} // namespace

class TestReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext (poppler-utils) is missing");
        // VELMORA_KEEP_PDF=1 keeps the files to look at.
        if (qEnvironmentVariableIsSet("VELMORA_KEEP_PDF")) {
            // Kept files survive the test for inspection; the path is printed.
            m_out.setAutoRemove(false);
            qInfo("PDF files in %s", qPrintable(m_out.path()));
        }
    }
    void everyReportHoldsItsList_data();
    void everyReportHoldsItsList();
    void searchAndGroupFiltersApply();
    void longRowsSplitAcrossPagesWithoutLosingALine();
    void unwritableTargetLeavesNothing();
    void noteLinesFlowOverPages();

private:
    QTemporaryDir m_out;
};

void TestReports::everyReportHoldsItsList_data()
{
    // The report kind travels as an int and is cast back in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("texts"); // beside title, totals and captions, in this order
    QTest::newRow("agenda") << int(ReportKind::Agenda)
                            << QStringList{QStringLiteral("08:30"),
                                           QStringLiteral("Colazione"), QStringLiteral("Burro e marmellata"),
                                           QStringLiteral("Riunione settimanale"), QStringLiteral("Cena di Natale")};
    QTest::newRow("oneshot") << int(ReportKind::OneShot)
                             << QStringList{QStringLiteral("20/12/2026"), QStringLiteral("Cena di Natale"),
                                            QStringLiteral("14/12/2026"), QStringLiteral("Colazione")};
    QTest::newRow("yearly") << int(ReportKind::Yearly)
                            << QStringList{QStringLiteral("14 dicembre"), QStringLiteral("Compleanno di Ada")};
    QTest::newRow("monthly") << int(ReportKind::Monthly)
                             << QStringList{QStringLiteral("14"), QStringLiteral("Affitto")};
    QTest::newRow("weekly") << int(ReportKind::Weekly)
                            << QStringList{QStringLiteral("lunedì"), QStringLiteral("Riunione settimanale")};
    QTest::newRow("contacts") << int(ReportKind::Contacts)
                              << QStringList{QStringLiteral("Ada Lovelace"), QStringLiteral("Analitica"),
                                             QStringLiteral("ada@example.org"), QStringLiteral("Bruno Rossi"),
                                             QStringLiteral("Gruppo: Tutti")};
    QTest::newRow("todo") << int(ReportKind::Todo)
                          << QStringList{QStringLiteral("Comprare i regali"), QStringLiteral("Scrivere gli auguri")};
}

void TestReports::everyReportHoldsItsList()
{
    QFETCH(int, kind);
    QFETCH(QStringList, texts);
    PrintArchive a;
    const qint64 breakfast =
        a.oneShot(QStringLiteral("Colazione"), Day, QStringLiteral("Burro e marmellata"), QStringLiteral("08:30"),
                  QStringLiteral("09:00"));
    // Two items with the same description, on Sunday 20 without a time and on Day at 20:00. The
    // one-shot list prints 20/12 before 14/12.
    a.oneShot(QStringLiteral("Cena di Natale"), Day.addDays(6));
    a.oneShot(QStringLiteral("Cena di Natale"), Day, QString(), QStringLiteral("20:00"));
    a.appointment(Kind::Yearly, QStringLiteral("Compleanno di Ada"), Day);
    a.appointment(Kind::Monthly, QStringLiteral("Affitto"), Day);
    // Weekly on Monday at 10:00. In Day's agenda it sits between Colazione at 08:30 and Cena at
    // 20:00.
    a.appointment(Kind::Weekly, QStringLiteral("Riunione settimanale"), Day, QString(), QStringLiteral("10:00"));
    a.contact({{QStringLiteral("ragsoc"), QStringLiteral("Bruno Rossi")}});
    a.contact({{QStringLiteral("ragsoc"), QStringLiteral("Ada Lovelace")}, {QStringLiteral("company"), QStringLiteral("Analitica")},
               {QStringLiteral("email"), QStringLiteral("ada@example.org")}});
    a.todo(QStringLiteral("Scrivere gli auguri"), 3);
    a.todo(QStringLiteral("Comprare i regali"), 9);
    Q_UNUSED(breakfast);

    Report r;
    switch (ReportKind(kind)) {
    case ReportKind::Agenda: r = reports::agenda(a.db(), Day, false, Now, Regional::system()); break;
    case ReportKind::OneShot:
    case ReportKind::Yearly:
    case ReportKind::Monthly:
    case ReportKind::Weekly: {
        // Maps the report kind to the appointment kind by position. The four section report kinds
        // must follow Agenda in the same order as AllKinds.
        const Kind k = AllKinds[kind - 1];
        // The "d mmmm" pattern gives the yearly row "14 dicembre".
        r = reports::appointments(a.db(), k, SectionFilter::startFor(k), QStringLiteral("d mmmm"), Now, Regional::system());
        break;
    }
    case ReportKind::Contacts: r = reports::contacts(a.db(), ContactFilter(), Now, Regional::system()); break;
    case ReportKind::Todo: r = reports::todo(a.db(), TodoFilter(), Now, Regional::system()); break;
    }
    // The file is named after the layout; pdfWords reads the same path again below.
    const QStringList pages = written(r, m_out.filePath(r.layout().name + QStringLiteral(".pdf")));
    QCOMPARE(pages.size(), 1);
    const QString page = pages.first();
    // The title, the printing moment, and the total caption followed by the report's own count.
    for (const QString &band : {r.layout().title.trimmed(), QStringLiteral("Oggi: 13/12/2026 09:41"),
                                r.layout().totalCaption + QLatin1Char(' ') + QString::number(r.count())})
        QVERIFY2(page.contains(band), qPrintable(band));
    QStringList wanted;
    for (const ReportColumn &c : r.layout().columns)
        wanted << c.caption;
    QVERIFY2(inOrder(page, wanted + texts), qPrintable(page));
    // Each caption stays inside its column: none runs into the next.
    QVERIFY2(page.contains(QRegularExpression(wanted.join(QStringLiteral(" +")))), qPrintable(page));
    // The captions stand on one line, in one size: the first caption's row
    // holds every other one, as high and on the same baseline.
    const QList<PdfWord> words = pdfWords(m_out.filePath(r.layout().name + QStringLiteral(".pdf")));
    // The first occurrence of the first caption. The later searches start there, so they find the
    // captions of the same row.
    const auto first = std::find_if(words.begin(), words.end(),
                                    [&](const PdfWord &w) { return w.text == wanted.first(); });
    QVERIFY(first != words.end());
    for (const QString &caption : wanted) {
        const auto w = std::find_if(first, words.end(), [&](const PdfWord &x) { return x.text == caption; });
        QVERIFY2(w != words.end(), qPrintable(caption));
        // The tolerance is 0.3 in PDF units for both the baseline and the box height.
        QVERIFY2(qAbs(w->box.bottom() - first->box.bottom()) < 0.3 && qAbs(w->box.height() - first->box.height()) < 0.3,
                 qPrintable(QStringLiteral("%1: %2 %3 / %4 %5").arg(caption).arg(w->box.bottom()).arg(w->box.height())
                                .arg(first->box.bottom()).arg(first->box.height())));
    }
    // The footer text every report carries.
    QVERIFY(page.contains(QStringLiteral("Velmora Organizer")));
    if (r.layout().dateLabel) // the agenda's day, not the printing day
        QVERIFY(page.contains(QStringLiteral("Impegni   lunedì 14 dicembre 2026")));
    if (r.layout().groupLabel)
        QCOMPARE(page.count(QStringLiteral("Gruppo: Tutti")), 2);
    // The colon is optional. \b stops a page "10" from matching as page 1.
    QVERIFY(page.contains(QRegularExpression(QStringLiteral("Pagina:? 1\\b"))));
}

void TestReports::searchAndGroupFiltersApply()
{
    PrintArchive a;
    for (int i = 0; i < 5; ++i)
        a.oneShot(QStringLiteral("Dentista %1").arg(i), Day.addDays(i));
    a.oneShot(QStringLiteral("Palestra"), Day);
    SectionFilter f = SectionFilter::startFor(Kind::OneShot);
    f.text = QStringLiteral("dent");
    f.descending = false;
    const Report shots = reports::appointments(a.db(), Kind::OneShot, f, QString(), Now, Regional::system());
    const QString page = written(shots, m_out.filePath(QStringLiteral("search.pdf"))).value(0);
    QVERIFY(inOrder(page, {QStringLiteral("Totale impegni: 5"), QStringLiteral("Dentista 0"),
                           QStringLiteral("Dentista 4")}));
    QVERIFY(!page.contains(QStringLiteral("Palestra")));

    // A group spread over several pages: "Gruppo:" in the title band and in
    // every footer; the contacts outside the group are not there.
    for (int i = 0; i < 120; ++i)
        a.contact({{QStringLiteral("ragsoc"), QStringLiteral("Socio %1").arg(i, 3, 10, QLatin1Char('0'))},
                   {QStringLiteral("gruppo"), QStringLiteral("Circolo")}});
    a.contact({{QStringLiteral("ragsoc"), QStringLiteral("Estraneo")}});
    ContactFilter cf;
    cf.group = QStringLiteral("Circolo");
    const QStringList pages = written(reports::contacts(a.db(), cf, Now, Regional::system()), m_out.filePath(QStringLiteral("group.pdf")));
    QVERIFY(pages.size() >= 2);
    QVERIFY(pages.first().contains(QStringLiteral("Totale contatti: 120")));
    for (const QString &p : pages)
        QCOMPARE(p.count(QStringLiteral("Gruppo: Circolo")), p == pages.first() ? 2 : 1);
    const QString all = pages.join(QLatin1Char('\n'));
    QVERIFY(!all.contains(QStringLiteral("Estraneo")));
    QStringList names;
    for (int i = 0; i < 120; ++i)
        names << QStringLiteral("Socio %1").arg(i, 3, 10, QLatin1Char('0'));
    QVERIFY(inOrder(all, names));
}

void TestReports::longRowsSplitAcrossPagesWithoutLosingALine()
{
    PrintArchive a;
    QStringList note, words;
    // Names of three padded digits keep any one line from being part of another, so count can
    // check each line once.
    for (int i = 1; i <= 300; ++i)
        note << QStringLiteral("riga%1").arg(i, 3, 10, QLatin1Char('0'));
    for (int i = 0; i < 180; ++i)
        words << QStringLiteral("parola%1").arg(i, 3, 10, QLatin1Char('0'));
    // 180 words of 9 characters plus spaces make 1799 characters, so left(2000) keeps them all.
    const QString description = words.join(QLatin1Char(' ')).left(2000);
    a.oneShot(QStringLiteral("Primo"), Day, QString(), QStringLiteral("07:00"));
    a.oneShot(description, Day, note.join(QLatin1Char('\n')), QStringLiteral("08:00"));
    a.oneShot(QStringLiteral("Ultimo"), Day, QString(), QStringLiteral("09:00"));

    // A 300-line note cannot fit one page, so the rows must spread over at least three pages.
    const QStringList pages = written(reports::agenda(a.db(), Day, false, Now, Regional::system()), m_out.filePath(QStringLiteral("long.pdf")));
    QVERIFY(pages.size() >= 3);
    const QString all = pages.join(QLatin1Char('\n'));
    // A wrapped cell starts on the row's first line, like the short ones.
    QVERIFY(QRegularExpression(QStringLiteral("08:00 +parola000 .* riga001\n"), QRegularExpression::CaseInsensitiveOption)
                .match(pages.first())
                .hasMatch());
    QVERIFY(inOrder(all, QStringList{QStringLiteral("Primo")} + note + QStringList{QStringLiteral("Ultimo")}));
    for (const QString &line : note)
        QVERIFY2(all.count(line) == 1, qPrintable(line));
    for (const QString &w : words)
        QVERIFY2(all.contains(w, Qt::CaseInsensitive), qPrintable(w)); // the store capitalises the first
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY(pages.at(i).contains(QStringLiteral("Pagina: %1").arg(i + 1)));
        // The page number and the captions repeat on every page.
        QVERIFY(pages.at(i).contains(QStringLiteral("Descrizione"))); // captions on every page
    }
}

void TestReports::unwritableTargetLeavesNothing()
{
    PrintArchive a;
    // An empty archive, so the to-do report has no rows.
    const Report r = reports::todo(a.db(), TodoFilter(), Now, Regional::system());
    QString error;
    const QString missing = m_out.filePath(QStringLiteral("nessuna/cartella/lista.pdf"));
    QVERIFY(!ReportPainter(r).writePdf(missing, &error));
    QVERIFY(!error.isEmpty());
    // The failed write leaves no partial file.
    QVERIFY(!QFile::exists(missing));

    // An empty list prints its bands and a total of 0.
    const QString page = written(r, m_out.filePath(QStringLiteral("empty.pdf"))).value(0);
    QVERIFY2(page.contains(QStringLiteral("Cose da fare")), qPrintable(page));
    QVERIFY(inOrder(page, {QStringLiteral("Totale impegni: 0"), QStringLiteral("Descrizione"), QStringLiteral("Note"),
                           QStringLiteral("Pagina: 1")}));
}

void TestReports::noteLinesFlowOverPages()
{
    // The note editor's text: every line one printed line, in order, over
    // as many pages as it takes; a line wider than the page goes on below
    // instead of being cut at the edge.
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("linea%1").arg(i, 3, 10, QLatin1Char('0'));
    // An empty line at index 10. The long line goes in at index 20, after the lines before it have
    // shifted.
    lines.insert(10, QString());
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("lunga%1").arg(i, 2, 10, QLatin1Char('0'));
    // 60 words of 7 characters plus spaces make 479 characters, far wider than a 12-point page
    // line.
    lines.insert(20, words.join(QLatin1Char(' ')));
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(12);
    const QString path = m_out.filePath(QStringLiteral("nota.pdf"));
    QString error;
    QVERIFY2(writeLinesPdf(path, lines, font, &error), qPrintable(error));
    const QStringList pages = pdfPages(path);
    QVERIFY(pages.size() >= 2);
    const QString all = pages.join(QLatin1Char('\n'));
    QStringList expected;
    for (const QString &l : lines)
        expected << l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVERIFY(inOrder(all, expected));
    // The last line must not fit on page 1, so the text really goes on to later pages.
    QVERIFY(!pages.first().contains(QStringLiteral("linea150")));
}

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
