// The document tabs and the agenda's CSV button as a user drives them: the
// tabs in the special menu of the organizer, the options as they open, the save dialog's file type deciding RTF or text,
// the G A M S document following the section's search, a cancelled dialog
// writing nothing.

#include "../../agenda/ui/SectionsUiFixture.h"
#include "agenda/AppointmentStore.h"
#include "agenda/ui/AppointmentSection.h"
#include "agenda/ui/TodaySection.h"
#include "MainWindowDriver.h"
#include "app/ui/MainWindow.h"
#include "platform/TextCodec.h"
#include "platform/ui/Choosers.h"
#include "printing/ui/DocumentTabs.h"
#include "printing/ui/PrintingPart.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vk;
using vk::test::SectionsUi;

namespace {
const QDate Day(2026, 12, 14);

// Inserts a bare appointment with only kind, date and description set; the description also serves
// as the text the tests look for in the generated output.
void add(SectionsUi &ui, Kind kind, const QString &id, const QDate &date)
{
    AppointmentDraft d;
    d.kind = kind;
    d.date = date;
    d.description = id;
    AppointmentStore(ui.db()).insert(d, date);
}

// Answers the save choosers with the next path ("" cancels).
struct SaveAnswers {
    // Queue of answers taken from the front, one per chooser call; once it is empty every further
    // call gets an empty path, which counts as cancelled.
    QStringList paths;
    // Every request is kept in order, so a test can check the title and proposed folder of the
    // latest one.
    QList<Choosers::Request> asked;
    SaveAnswers()
    {
        // The responder captures this, so the object must outlive every chooser call it answers;
        // the destructor clears it so no later test gets stale answers.
        Choosers::setResponder([this](const Choosers::Request &r) {
            asked << r;
            return Choosers::Answer{paths.isEmpty() ? QString() : paths.takeFirst(), {}};
        });
    }
    ~SaveAnswers() { Choosers::setResponder(nullptr); }
};

// An unreadable or missing file gives an empty string, so comparisons against it fail rather than
// crash; the bytes go through textcodec instead of assuming one encoding.
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? textcodec::decode(f.readAll()).text : QString();
}

using vk::test::child;

} // namespace

class TestDocumentTabs : public QObject {
    Q_OBJECT
private slots:
    void tabsSitInTheSpecialMenu();
    void agendaDocumentAsRtfOrText();
    void sectionDocumentFollowsTheSectionsSearch();
    void agendaCsvFromItsButton();

private:
    // One temporary folder shared by every test; each test writes under its own file names in it.
    QTemporaryDir m_out;
};

void TestDocumentTabs::tabsSitInTheSpecialMenu()
{
    test::ProgramDir dir;
    test::MessageRecorder messages;
    MainWindow w;
    test::comeForward(w);
    w.setActiveSection(SecSetup);
    auto *tabs = child<QTabWidget>(&w, "PageControlDocumenti");
    // The document tabs stay hidden until the special panel's button opens it.
    QVERIFY(!tabs->isVisible());
    QTest::mouseClick(child<QToolButton>(&w, "SpeedButton_VaiSpeciale"), Qt::LeftButton);
    QVERIFY(tabs->isVisible());
    QWidget *group = tabs->parentWidget();
    QCOMPARE(group->objectName(), QStringLiteral("GroupBox_Documenti"));
    QVERIFY(child<QWidget>(&w, "Panel_special")->isAncestorOf(group));
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    QCOMPARE(captions, (QStringList{QStringLiteral("Impegni"), QStringLiteral("G A M S"), QStringLiteral("Settimana"),
                                    QStringLiteral("Contatti"), QStringLiteral("Lista")}));
    // In the smallest window every tab shows, none behind scroll arrows.
    w.resize(670, 592);
    // The resize only posts layout requests; flushing them makes the tab bar geometry current
    // before tabRect is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTabBar *bar = tabs->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
        QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(tabs->tabText(i)));
    // The tab bar's scroll arrows are QToolButton children, so all of them hidden means no tab
    // needs scrolling.
    for (QToolButton *arrow : bar->findChildren<QToolButton *>())
        QVERIFY(!arrow->isVisible());
    QTest::mouseClick(child<QToolButton>(&w, "SpeedButtonCloseSpecial"), Qt::LeftButton);
    QVERIFY(!tabs->isVisible());
}

void TestDocumentTabs::agendaDocumentAsRtfOrText()
{
    SectionsUi ui;
    add(ui, Kind::OneShot, QStringLiteral("Colazione"), Day);
    add(ui, Kind::OneShot, QStringLiteral("Cena"), Day.addDays(2));
    // The tabs are built straight on the fixture's shell, with no main window around them.
    DocumentTabs tabs(ui.shell);
    tabs.show();
    for (const char *name : {"CheckBox_G", "CheckBox_Y", "CheckBox_M", "CheckBox_W", "CheckBoxSab"})
        QVERIFY(child<QCheckBox>(&tabs, name)->isChecked());
    QVERIFY(!child<QCheckBox>(&tabs, "CheckBoxDom")->isChecked());
    QVERIFY(!child<QCheckBox>(&tabs, "CheckBoxSoc")->isChecked());

    auto *from = child<QDateEdit>(&tabs, "DateTimePickerPartenza");
    auto *to = child<QDateEdit>(&tabs, "DateTimePickerArrivo");
    // Start set five days on, then the end set two days on: the start is pulled back to the end,
    // as the next check shows, and is then reset so the range covers both appointments.
    from->setDate(Day.addDays(5));
    to->setDate(Day.addDays(2)); // before the start: the start follows
    QCOMPARE(from->date(), Day.addDays(2));
    from->setDate(Day);

    SaveAnswers save;
    const QString txt = m_out.filePath(QStringLiteral("impegni.txt"));
    const QString rtf = m_out.filePath(QStringLiteral("impegni.rtf"));
    // One answer per click below: the first writes text, the second RTF, the third cancels; the
    // extension alone decides the format.
    save.paths = {txt, rtf, QString()};
    auto *generate = child<QToolButton>(&tabs, "SpeedButton1");
    QTest::mouseClick(generate, Qt::LeftButton);
    QCOMPARE(save.asked.last().title, QStringLiteral("Genera documento"));
    // The proposed name is built from the chosen range, both ends included.
    QVERIFY(save.asked.last().folder.endsWith(QStringLiteral("Impegni dal 14-12-2026 al 16-12-2026")));
    // Lines end in CRLF, and an appointment with no times gets the blank time placeholders.
    QCOMPARE(fileText(txt), QStringLiteral("IMPEGNI DAL 14-12-2026 AL 16-12-2026\r\n\r\n\r\nlunedì 14 dicembre 2026\r\n"
                                           "__:__ - __:__   Colazione\r\n\r\nmercoledì 16 dicembre 2026\r\n"
                                           "__:__ - __:__   Cena\r\n"));
    QTest::mouseClick(generate, Qt::LeftButton);
    QVERIFY(fileText(rtf).startsWith(QStringLiteral("{\\rtf1")));
    // Cancelled: nothing written, nothing asked.
    QVERIFY(QFile::remove(txt));
    QTest::mouseClick(generate, Qt::LeftButton);
    QVERIFY(!QFile::exists(txt));
    // No message box appeared for any of the three clicks, the cancel included.
    QCOMPARE(ui.messages.count(), 0);

    // The same file again: asked before it is replaced.
    save.paths = {rtf};
    // The RTF file is still there from the second click, so the overwrite prompt appears and is
    // answered no.
    ui.messages.answers = {false};
    QTest::mouseClick(generate, Qt::LeftButton);
    QVERIFY(ui.messages.lastText().contains(QStringLiteral("esiste già")));
}

void TestDocumentTabs::sectionDocumentFollowsTheSectionsSearch()
{
    SectionsUi ui;
    add(ui, Kind::Yearly, QStringLiteral("Compleanno di Ada"), Day);
    add(ui, Kind::Yearly, QStringLiteral("Anniversario"), Day.addDays(3));
    add(ui, Kind::Yearly, QStringLiteral("Compleanno di Bruno"), Day.addDays(40));
    AppointmentSection yearly(ui.shell, Kind::Yearly);
    yearly.show();
    yearly.reload();
    // Only the search typed into the yearly section narrows what the document lists; the document
    // tabs get no filter of their own.
    QTest::keyClicks(yearly.findChild<QLineEdit *>(QStringLiteral("Edit_Find_Anno")), QStringLiteral("compleanno"));
    DocumentTabs tabs(ui.shell);
    tabs.show();
    // Index 1 of the combo picks the yearly section, as the caption check confirms.
    child<QComboBox>(&tabs, "ComboBox_GAMS")->setCurrentIndex(1);
    QCOMPARE(child<QComboBox>(&tabs, "ComboBox_GAMS")->currentText(), QStringLiteral("Annuali"));

    SaveAnswers save;
    const QString txt = m_out.filePath(QStringLiteral("annuali.txt"));
    save.paths = {txt};
    QTest::mouseClick(child<QToolButton>(&tabs, "SpeedButton7"), Qt::LeftButton);
    QVERIFY(save.asked.last().folder.endsWith(QStringLiteral("Annuali")));
    const QString text = fileText(txt);
    QVERIFY2(text.startsWith(QStringLiteral("ANNUALI\r\n\r\n")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Compleanno di Ada")));
    QVERIFY(text.contains(QStringLiteral("Compleanno di Bruno")));
    // The appointment the search hides is left out, even though its date falls between the two
    // that match.
    QVERIFY(!text.contains(QStringLiteral("Anniversario")));

    // This button only shows an explanatory message; the exact text is compared.
    QTest::mouseClick(child<QToolButton>(&tabs, "SpeedButton2"), Qt::LeftButton);
    QCOMPARE(ui.messages.lastText(), QStringLiteral("Il documento elencherà gli impegni che sono visibili in questo "
                                                    "momento nella sezione scelta."));
}

void TestDocumentTabs::agendaCsvFromItsButton()
{
    SectionsUi ui;
    add(ui, Kind::OneShot, QStringLiteral("Spesa, poi cena"), Day);
    PrintingPart printing(ui.shell);
    TodaySection tab(ui.shell);
    // The section is hooked into the shell and given its settings before it is shown, and the
    // agenda date is set after that, so the date change reaches it.
    ui.shell.hooked << &tab;
    tab.settingsLoaded();
    tab.show();
    ui.state.setAgendaDate(Day);
    SaveAnswers save;
    const QString path = m_out.filePath(QStringLiteral("programma.csv"));
    save.paths = {path};
    QTest::mouseClick(child<QToolButton>(&tab, "SpeedButtonEportToday"), Qt::LeftButton);
    // The export asks exactly one question, with no overwrite prompt, because the file does not
    // exist yet.
    QCOMPARE(save.asked.size(), 1);
    QCOMPARE(save.asked.last().title, QStringLiteral("Esporta il piano del giorno"));
    QVERIFY(save.asked.last().folder.endsWith(QStringLiteral("Programma di lunedì 14 dicembre 2026.csv")));
    // Only the header and first row are compared; the description keeps its comma unquoted, and
    // empty times show as blank-colon placeholders.
    QCOMPARE(fileText(path).section(QStringLiteral("\r\n"), 0, 1),
             QStringLiteral("DALLE,ALLE,DESCRIZIONE,NOTE\r\n  :  ,  :  ,Spesa, poi cena,"));
}

QTEST_MAIN(TestDocumentTabs)
#include "tst_documenttabs.moc"
