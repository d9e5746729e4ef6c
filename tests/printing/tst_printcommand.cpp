// "velmora print" from a terminal: each list as a PDF file read back with
// pdftotext (title, total, captions, the rows the list's filters keep, in
// the list's order), the title box in the section's colour, a run without
// any display, and the errors.

#include "PrintingFixture.h"
#include "TestSupport.h"
#include "appearance/SectionColours.h"
#include "printing/Report.h"

#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace vk;
using namespace vk::test;

namespace {
// The days of the rows below are counted from this Monday.
const QDate Day(2026, 12, 14); // a Monday

// The first page at 20 dpi.
QImage firstPage(const QString &pdf)
{
    QProcess p;
    // Renders page 1 only, at 20 dpi, as PNG. No output file is named, so the image is read from
    // standard output; the low resolution keeps the pixel scan short.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-png"), pdf});
    // On a timeout or error, returns a null image, whose pixel count is 0, so the colour check
    // fails.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

int pixelsOf(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}
} // namespace

class TestPrintCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyListWithItsFilters_data();
    void everyListWithItsFilters();
    void runsWithoutADisplay();
    void badInputWritesNothing();

private:
    CliResult print(const QStringList &args)
    {
        // Every run gets --today 2026-12-13 and the "print" command in the shared archive's
        // folder, so a list without a date uses Sunday 13.
        return runCli(QStringList{QStringLiteral("--today"), QStringLiteral("2026-12-13"), QStringLiteral("print")} + args,
                      m_archive->pd.path());
    }

    // Built once in initTestCase and read by every slot. No slot adds to it.
    std::unique_ptr<PrintArchive> m_archive;
    QTemporaryDir m_out;
};

void TestPrintCommand::initTestCase()
{
    // Fails, rather than skips, when either tool is missing.
    for (const char *tool : {"pdftotext", "pdftoppm"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
    m_archive = std::make_unique<PrintArchive>();
    PrintArchive &a = *m_archive;
    a.oneShot(QStringLiteral("Dentista"), Day, QStringLiteral("Portare le lastre"), QStringLiteral("10:00"),
              QStringLiteral("11:00"));
    a.oneShot(QStringLiteral("Cena"), Day, QString(), QStringLiteral("20:00"));
    a.oneShot(QStringLiteral("Dentista di controllo"), Day.addDays(30));
    a.appointment(Kind::Yearly, QStringLiteral("Compleanno di Ada"), Day);
    // March 3: left out by the yearly list filtered on month 12.
    a.appointment(Kind::Yearly, QStringLiteral("Anniversario"), QDate(2026, 3, 3));
    a.appointment(Kind::Monthly, QStringLiteral("Affitto"), Day);
    a.appointment(Kind::Weekly, QStringLiteral("Riunione"), Day, QString(), QStringLiteral("09:00"));
    a.appointment(Kind::Weekly, QStringLiteral("Palestra"), Day.addDays(2), QString(), QStringLiteral("18:00"));
    // The final true makes it suspended, hidden from the agenda unless --suspended is given.
    a.appointment(Kind::OneShot, QStringLiteral("Sospeso"), Day, QString(), QStringLiteral("12:00"), QString(), true);
    // Two contacts in Circolo and one outside it, to test the group filter.
    a.contact({{QStringLiteral("ragsoc"), QStringLiteral("Bruno Rossi")}, {QStringLiteral("gruppo"), QStringLiteral("Circolo")}});
    a.contact({{QStringLiteral("ragsoc"), QStringLiteral("Ada Lovelace")}, {QStringLiteral("gruppo"), QStringLiteral("Circolo")},
               {QStringLiteral("email"), QStringLiteral("ada@example.org")}});
    a.contact({{QStringLiteral("ragsoc"), QStringLiteral("Estraneo")}});
    // Priorities 2, 5 and 9. Ordered by priority, "regali" (9) comes before "pane" (2).
    a.todo(QStringLiteral("Comprare il pane"), 2);
    a.todo(QStringLiteral("Pagare l'affitto"), 5);
    a.todo(QStringLiteral("Comprare i regali"), 9);
}

void TestPrintCommand::everyListWithItsFilters_data()
{
    QTest::addColumn<QStringList>("args");    // after REPORT --pdf FILE
    QTest::addColumn<QStringList>("rows");    // in this order, after the captions
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QStringList>("bands");   // besides title, total and captions
    const QStringList none;
    // Riunione, weekly at 09:00, precedes Dentista at 10:00. Palestra is a Wednesday item and
    // Sospeso is suspended. "Oggi: 13/12/2026" comes from --today.
    QTest::newRow("agenda") << QStringList{QStringLiteral("agenda"), QStringLiteral("--date"), QStringLiteral("2026-12-14")}
                            << QStringList{QStringLiteral("Riunione"), QStringLiteral("10:00"), QStringLiteral("Dentista"),
                                           QStringLiteral("Portare le lastre"), QStringLiteral("Cena")}
                            << QStringList{QStringLiteral("Sospeso"), QStringLiteral("Palestra")}
                            << QStringList{QStringLiteral("lunedì 14 dicembre 2026"), QStringLiteral("Oggi: 13/12/2026")};
    // With --suspended, Sospeso at 12:00 falls between Dentista and Cena.
    QTest::newRow("agenda with the suspended")
        << QStringList{QStringLiteral("agenda"), QStringLiteral("--date"), QStringLiteral("2026-12-14"), QStringLiteral("--suspended")}
        << QStringList{QStringLiteral("Dentista"), QStringLiteral("Sospeso"), QStringLiteral("Cena")} << none
        << QStringList{QStringLiteral("lunedì 14 dicembre 2026")};
    // With no --date the agenda takes --today, Sunday 13, which has nothing, so the total is 0.
    QTest::newRow("agenda of the day of --today, empty")
        << QStringList{QStringLiteral("agenda")} << QStringList{} << QStringList{QStringLiteral("Dentista")}
        << QStringList{QStringLiteral("domenica 13 dicembre 2026"), QStringLiteral("Totale impegni: 0")};
    // The lowercase search still finds both Dentista items. --asc puts 14/12/2026 before
    // 13/01/2027.
    QTest::newRow("oneshot searched, oldest first")
        << QStringList{QStringLiteral("oneshot"), QStringLiteral("dentista"), QStringLiteral("--asc")}
        << QStringList{QStringLiteral("14/12/2026"), QStringLiteral("Dentista"), QStringLiteral("13/01/2027"),
                       QStringLiteral("Dentista di controllo")}
        << QStringList{QStringLiteral("Cena")} << QStringList{QStringLiteral("Totale impegni: 2")};
    // The period 20 Dec – 31 Jan keeps only the 13 January item.
    QTest::newRow("oneshot in a period")
        << QStringList{QStringLiteral("oneshot"), QStringLiteral("--from"), QStringLiteral("2026-12-20"), QStringLiteral("--to"),
                       QStringLiteral("2027-01-31")}
        << QStringList{QStringLiteral("Dentista di controllo")} << QStringList{QStringLiteral("Cena")}
        << QStringList{QStringLiteral("Totale impegni: 1")};
    QTest::newRow("yearly of a month")
        << QStringList{QStringLiteral("yearly"), QStringLiteral("--month"), QStringLiteral("12")}
        << QStringList{QStringLiteral("Compleanno di Ada")} << QStringList{QStringLiteral("Anniversario")}
        << QStringList{QStringLiteral("Totale impegni: 1")};
    QTest::newRow("monthly") << QStringList{QStringLiteral("monthly")} << QStringList{QStringLiteral("14"), QStringLiteral("Affitto")}
                             << QStringList{QStringLiteral("Riunione")} << QStringList{QStringLiteral("Totale impegni: 1")};
    // The uppercase search "PALE" still finds Palestra, listed under its weekday.
    QTest::newRow("weekly searched") << QStringList{QStringLiteral("weekly"), QStringLiteral("PALE")}
                                     << QStringList{QStringLiteral("mercoledì"), QStringLiteral("Palestra")}
                                     << QStringList{QStringLiteral("Riunione")} << QStringList{QStringLiteral("Totale impegni: 1")};
    // "Gruppo: Circolo" is both a row text and a band. Contacts run by name, so the "A" name comes
    // before the "B" name.
    QTest::newRow("contacts of a group")
        << QStringList{QStringLiteral("contacts"), QStringLiteral("--group"), QStringLiteral("Circolo")}
        << QStringList{QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.org"), QStringLiteral("Bruno Rossi"),
                       QStringLiteral("Gruppo: Circolo")}
        << QStringList{QStringLiteral("Estraneo")}
        << QStringList{QStringLiteral("Gruppo: Circolo"), QStringLiteral("Totale contatti: 2")};
    // The search drops "Pagare l'affitto", and the priority order gives 9 before 2.
    QTest::newRow("todo searched, by priority")
        << QStringList{QStringLiteral("todo"), QStringLiteral("comprare"), QStringLiteral("--order"), QStringLiteral("priority")}
        << QStringList{QStringLiteral("Comprare i regali"), QStringLiteral("Comprare il pane")}
        << QStringList{QStringLiteral("affitto")} << QStringList{QStringLiteral("Totale impegni: 2")};
}

void TestPrintCommand::everyListWithItsFilters()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, absent);
    QFETCH(QStringList, bands);
    ReportKind kind{};
    // The list name in the first argument decides which layout the page is checked against.
    QVERIFY(reportKindFromName(args.first(), &kind));
    const ReportLayout &layout = reportLayout(kind);
    const QString pdf = m_out.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".pdf"));
    // Both inserts go at position 1, so the arguments become LIST --pdf FILE followed by the row's
    // own options.
    args.insert(1, pdf);
    args.insert(1, QStringLiteral("--pdf"));
    const CliResult r = print(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The command names the written file on standard output.
    QVERIFY(r.out.contains(pdf));

    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    const QString page = pages.first();
    // Compared without its surrounding spaces.
    QVERIFY2(page.contains(layout.title.trimmed()), qPrintable(page));
    QVERIFY(page.contains(layout.totalCaption));
    for (const QString &band : bands)
        QVERIFY2(page.contains(band), qPrintable(band + QStringLiteral("\n") + page));
    QStringList captions;
    for (const ReportColumn &c : layout.columns)
        captions << c.caption;
    // The captions first, then the rows, each found after the one before.
    QVERIFY2(inOrder(page, captions + rows), qPrintable(page));
    for (const QString &text : absent)
        QVERIFY2(!page.contains(text), qPrintable(text));

    // The title box wears the section's colour.
    const QColor colour = SectionColours::standard().color(reports::colourIndex(kind));
    // More than 20 pixels of the exact section colour must show on the 20-dpi render of page 1.
    QVERIFY(pixelsOf(firstPage(pdf), colour.rgb()) > 20);
}

void TestPrintCommand::runsWithoutADisplay()
{
    // Saved before unsetting. They are restored before any check, so a failing check cannot leave
    // the process without a display.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM"), display = qgetenv("DISPLAY"),
                     wayland = qgetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    const QString pdf = m_out.filePath(QStringLiteral("nodisplay.pdf"));
    const CliResult r = print({QStringLiteral("todo"), QStringLiteral("--pdf"), pdf});
    qputenv("QT_QPA_PLATFORM", platform);
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    if (!wayland.isEmpty())
        qputenv("WAYLAND_DISPLAY", wayland);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The unfiltered to-do list counts all three items.
    QVERIFY(pdfPages(pdf).value(0).contains(QStringLiteral("Totale impegni: 3")));
}

void TestPrintCommand::badInputWritesNothing()
{
    const QString pdf = m_out.filePath(QStringLiteral("none.pdf"));
    const QList<QStringList> bad = {
        {QStringLiteral("agenda")},                                                           // no --pdf
        {QStringLiteral("daily"), QStringLiteral("--pdf"), pdf},                              // no such list
        {QStringLiteral("agenda"), QStringLiteral("--pdf"), pdf, QStringLiteral("--date"), QStringLiteral("14/12/2026")},
        {QStringLiteral("agenda"), QStringLiteral("--pdf"), pdf, QStringLiteral("testo")},   // no search here
        {QStringLiteral("agenda"), QStringLiteral("--pdf"), pdf, QStringLiteral("--group"), QStringLiteral("x")},
        {QStringLiteral("yearly"), QStringLiteral("--pdf"), pdf, QStringLiteral("--month"), QStringLiteral("13")},
        {QStringLiteral("contacts"), QStringLiteral("--pdf"), pdf, QStringLiteral("--order"), QStringLiteral("age")},
        {QStringLiteral("todo"), QStringLiteral("--pdf"), pdf, QStringLiteral("a"), QStringLiteral("b")},
    };
    for (const QStringList &args : bad) {
        const CliResult r = print(args);
        QVERIFY2(r.exitCode == 2, qPrintable(args.join(QLatin1Char(' ')) + QStringLiteral("\n") + r.err));
        QVERIFY(!r.err.isEmpty());
        // The same path for every bad run: none may create it.
        QVERIFY(!QFile::exists(pdf));
    }
    const QString unwritable = m_out.filePath(QStringLiteral("no/dir/x.pdf"));
    const CliResult r = print({QStringLiteral("todo"), QStringLiteral("--pdf"), unwritable});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(!r.err.isEmpty());
    // Exit code 1 for a path that cannot be written, with nothing left on disk.
    QVERIFY(!QFile::exists(unwritable));
}

QTEST_MAIN(TestPrintCommand)
#include "tst_printcommand.moc"
