// The print button of the list sections as a user meets it: the print menu
// under the button, the PDF of exactly the rows the list shows, the preview
// window, the print entry on a machine without printers, and "Stampa nota"
// of the notes tab.

#include "../PrintingFixture.h"
#include "../../agenda/ui/SectionsUiFixture.h"
#include "../../contacts/ui/ContactsUiFixture.h"
#include "agenda/AppointmentStore.h"
#include "agenda/AgendaModel.h"
#include "agenda/SectionModel.h"
#include "agenda/ui/AppointmentSection.h"
#include "agenda/ui/TodaySection.h"
#include "notes/NoteStore.h"
#include "notes/ui/NoteFormatBar.h"
#include "notes/ui/NotesSection.h"
#include "printing/ui/DocumentTabs.h"
#include "shell/ui/Dialog.h"
#include "shell/ui/GroupFilterBar.h"
#include "printing/ui/PrintingPart.h"
#include "todo/TodoStore.h"
#include "todo/ui/TodoSection.h"
#include "platform/ui/Choosers.h"
#include "printing/ui/PrintJobs.h"
#include "printing/ui/ReportOutput.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>

using namespace vk;
using vk::test::SectionsUi;

namespace {
const QDate Day(2026, 12, 14);

void add(SectionsUi &ui, Kind kind, const QString &id, const QDate &date)
{
    AppointmentDraft d;
    d.kind = kind;
    d.date = date;
    d.description = id;
    AppointmentStore(ui.db()).insert(d, date);
}

// Answers the save choosers with path and remembers their titles.
struct SaveAnswer {
    // Unlike the queue in the other test, the same path answers every call; a test can change it
    // between steps.
    QStringList titles;
    QString path;
    explicit SaveAnswer(const QString &answer) : path(answer)
    {
        Choosers::setResponder([this](const Choosers::Request &r) {
            titles << r.title;
            return Choosers::Answer{path, {}};
        });
    }
    ~SaveAnswer() { Choosers::setResponder(nullptr); }
};

// The open popup menu, once it is up.
QMenu *openMenu()
{
    QMenu *menu = nullptr;
    // QTRY_VERIFY returns from the enclosing function on failure, so it is wrapped in a lambda
    // returning void; on timeout menu stays null for the caller to check.
    [&] { QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))); }();
    return menu;
}

QAction *entry(QMenu *menu, const char *name)
{
    // Looked up by object name; a missing entry aborts the whole run at once instead of crashing
    // later on a null pointer.
    QAction *a = menu->findChild<QAction *>(QString::fromLatin1(name));
    if (!a)
        qFatal("no entry %s", name);
    return a;
}
} // namespace

class TestPrintMenu : public QObject {
    Q_OBJECT
private slots:
    void pdfOfTheSearchedList();
    void previewOfTheDayAgenda();
    void printWithoutPrinterOffersPdf();
    void todoListThroughThePrintingPart();
    void contactsAsTheListFiltersThem();
    void noteLinesInTheEditorsFont();

private:
    QTemporaryDir m_out;
};

void TestPrintMenu::pdfOfTheSearchedList()
{
    SectionsUi ui;
    // Two descriptions match the search typed below, one a month later; the list shows both, while
    // the unmatched one is left out.
    add(ui, Kind::OneShot, QStringLiteral("Dentista"), Day);
    add(ui, Kind::OneShot, QStringLiteral("Cena"), Day);
    add(ui, Kind::OneShot, QStringLiteral("Dentista di controllo"), Day.addDays(30));
    PrintingPart printing(ui.shell);
    AppointmentSection s(ui.shell, Kind::OneShot);
    s.resize(900, 600);
    s.show();
    s.reload();
    QTest::keyClicks(s.findChild<QLineEdit *>(QStringLiteral("Edit_Find_Shot")), QStringLiteral("dentista"));
    QCOMPARE(s.model()->rowCount(), 2);

    auto *button = s.findChild<QToolButton *>(QStringLiteral("SpeedButtonDupliShot"));
    QTest::mouseClick(button, Qt::LeftButton);
    QMenu *menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("PopupMenu_STAMPA"));
    QStringList captions;
    // Separators become "-" so the whole menu layout is compared as a single list.
    for (QAction *a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(captions, (QStringList{QStringLiteral("Anteprima"), QStringLiteral("Stampa"), QStringLiteral("PDF"),
                                    QStringLiteral("-"), QStringLiteral("Annulla")}));
    // Just under the button's lower-left corner.
    QCOMPARE(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));

    const QString path = m_out.filePath(QStringLiteral("giornalieri.pdf"));
    SaveAnswer save(path);
    // The file may appear only after the menu has closed and events have run, hence the polling
    // check.
    entry(menu, "PDF1")->trigger();
    menu->close();
    QTRY_VERIFY(QFile::exists(path));
    QCOMPARE(save.titles, QStringList{QStringLiteral("Salva la stampa come PDF")});
    // value(0) gives an empty string when the PDF has no pages, so the checks fail plainly.
    const QString page = test::pdfPages(path).value(0);
    QVERIFY2(page.contains(QStringLiteral("Totale impegni: 2")), qPrintable(page));
    QVERIFY(page.contains(QStringLiteral("Dentista di controllo")));
    QVERIFY(!page.contains(QStringLiteral("Cena")));
    QCOMPARE(ui.messages.count(), 0);

    // Annulla closes the menu and does nothing.
    QTest::mouseClick(button, Qt::LeftButton);
    menu = openMenu();
    entry(menu, "Annulla2")->trigger();
    menu->close();
    QCoreApplication::processEvents();
    // Annulla asked no further question: still only the single title from the PDF entry.
    QCOMPARE(save.titles.size(), 1);
}

void TestPrintMenu::previewOfTheDayAgenda()
{
    SectionsUi ui;
    // A hundred rows on one day, enough that the preview needs more than one page.
    for (int i = 0; i < 100; ++i)
        add(ui, Kind::OneShot, QStringLiteral("Impegno %1").arg(i), Day);
    PrintingPart printing(ui.shell);
    TodaySection tab(ui.shell);
    ui.shell.hooked << &tab;
    tab.settingsLoaded();
    tab.resize(900, 620);
    tab.show();
    ui.state.setAgendaDate(Day);
    QCOMPARE(tab.model()->rowCount(), 100);

    int pages = 0;
    bool running = false;
    QString title;
    // Looks at the preview once its pages are drawn, then closes it.
    std::function<void()> look = [&] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        auto *widget = dialog ? dialog->findChild<QPrintPreviewWidget *>() : nullptr;
        if (!widget || widget->pageCount() == 0) {
            QTimer::singleShot(20, look);
            return;
        }
        title = dialog->windowTitle();
        running = ReportOutput::previewRunning();
        pages = widget->pageCount();
        dialog->reject();
    };
    // Scheduled before printPreview, which blocks in the dialog's own event loop; the zero timer
    // fires inside that loop.
    QTimer::singleShot(0, look);
    // The table menu's "Anteprima" goes straight to the preview.
    tab.printPreview();
    QCOMPARE(title, QStringLiteral("Anteprima di stampa - Impegni"));
    QVERIFY(running);
    // The running flag was set while the dialog was open and is cleared once it closes.
    QVERIFY(!ReportOutput::previewRunning());
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
}

void TestPrintMenu::printWithoutPrinterOffersPdf()
{
    // The path under test is the one taken with no printer installed, so a machine with printers
    // skips it.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("this machine has a printer");
    SectionsUi ui;
    add(ui, Kind::Yearly, QStringLiteral("Compleanno di Ada"), Day);
    PrintingPart printing(ui.shell);
    AppointmentSection s(ui.shell, Kind::Yearly);
    s.show();
    s.reload();
    const QString path = m_out.filePath(QStringLiteral("annuali.pdf"));
    SaveAnswer save(path);

    // Declining the no-printer offer ends with one message and no save question.
    ui.messages.answers = {false};
    QTest::mouseClick(s.findChild<QToolButton *>(QStringLiteral("SpeedButtonDupliYear")), Qt::LeftButton);
    QMenu *menu = openMenu();
    entry(menu, "Stampa1")->trigger();
    menu->close();
    QTRY_COMPARE(ui.messages.count(), 1);
    QCOMPARE(ui.messages.lastText(), noPrinterText());
    QVERIFY(save.titles.isEmpty());

    // Accepting the same offer goes on to the save chooser and writes the PDF to the answered
    // path.
    ui.messages.answers = {true};
    QTest::mouseClick(s.findChild<QToolButton *>(QStringLiteral("SpeedButtonDupliYear")), Qt::LeftButton);
    menu = openMenu();
    entry(menu, "Stampa1")->trigger();
    menu->close();
    QTRY_VERIFY(QFile::exists(path));
    QVERIFY(test::pdfPages(path).value(0).contains(QStringLiteral("Compleanno di Ada")));

    // The note editor's lines go the same way.
    QWidget dialog;
    const QString note = m_out.filePath(QStringLiteral("nota.pdf"));
    save.path = note;
    ui.messages.answers = {true};
    // The note lines take the same no-printer route, answered yes again, with the chooser now
    // returning the note's path.
    QVERIFY(printNoteLines(&dialog, {QStringLiteral("prima riga"), QStringLiteral("seconda riga")}, QFont()));
    QVERIFY(test::pdfPages(note).value(0).contains(QStringLiteral("seconda riga")));

    // And the picture of a dialog ("Stampa" of the note and to-do dialogs).
    Dialog card(&ui.shell);
    card.setTitle(QStringLiteral("Scheda"));
    card.body()->layout()->addWidget(new QLabel(QStringLiteral("Una scheda da stampare"), card.body()));
    card.show();
    const QString picture = m_out.filePath(QStringLiteral("scheda.pdf"));
    save.path = picture;
    ui.messages.answers = {true};
    // The dialog picture also shows the no-printer message first, then asks where to save the PDF.
    card.printImage();
    QCOMPARE(ui.messages.lastText(), noPrinterText());
    QVERIFY(save.titles.last() == QStringLiteral("Salva la stampa come PDF"));
    // Needs the pdfimages tool on the PATH; waitForFinished is false if it cannot start or takes
    // over 30 seconds.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), picture});
    QVERIFY(images.waitForFinished(30000));
    QCOMPARE(images.readAllStandardOutput().count("\n"), 3); // two heading lines and the picture
}

void TestPrintMenu::todoListThroughThePrintingPart()
{
    SectionsUi ui;
    // Three to-dos of equal priority; the search typed below keeps the two that contain it.
    for (const char *id : {"Comprare il pane", "Pagare l'affitto", "Comprare i regali"}) {
        TodoDraft d;
        d.description = QString::fromUtf8(id);
        d.priority = 5;
        TodoStore(ui.db()).insert(d);
    }
    PrintingPart printing(ui.shell);
    TodoSection s(ui.shell);
    s.show();
    s.reload();
    QTest::keyClicks(s.findChild<QLineEdit *>(QStringLiteral("Edit_Find_ToDo")), QStringLiteral("comprare"));

    const QString pdf = m_out.filePath(QStringLiteral("lista.pdf"));
    SaveAnswer save(pdf);
    QTest::mouseClick(s.findChild<QToolButton *>(QStringLiteral("SpeedButtonPrintToDo")), Qt::LeftButton);
    QMenu *menu = openMenu();
    QVERIFY(menu);
    entry(menu, "PDF1")->trigger();
    menu->close();
    QTRY_VERIFY(QFile::exists(pdf));
    const QString page = test::pdfPages(pdf).value(0);
    // The to-do list's total line uses the same wording as the appointment lists.
    QVERIFY2(page.contains(QStringLiteral("Totale impegni: 2")), qPrintable(page));
    QVERIFY(page.contains(QStringLiteral("Comprare i regali")));
    QVERIFY(!page.contains(QStringLiteral("affitto")));

    const QString csv = m_out.filePath(QStringLiteral("Da-Fare.csv"));
    save.path = csv;
    QTest::mouseClick(s.findChild<QToolButton *>(QStringLiteral("SpeedButtonExportTodo")), Qt::LeftButton);
    QCOMPARE(save.titles.last(), QStringLiteral("Esporta lista"));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.startsWith("DESCRIZIONE,PRIOR,COMPLETO,NOTE\r\n"));
    // Header and rows together hold exactly three CRLF pairs, which pins the number of exported
    // lines.
    QCOMPARE(text.count("\r\n"), 3);
}

void TestPrintMenu::contactsAsTheListFiltersThem()
{
    test::ContactsUi ui;
    // Two contacts in the same group and one with no group, which the group filter must leave out.
    ui.add({{QStringLiteral("ragsoc"), QStringLiteral("Bruno Rossi")}, {QStringLiteral("gruppo"), QStringLiteral("Circolo")}});
    ui.add({{QStringLiteral("ragsoc"), QStringLiteral("Ada Lovelace")}, {QStringLiteral("gruppo"), QStringLiteral("Circolo")},
            {QStringLiteral("tel"), QStringLiteral("011 1815")}});
    ui.add({{QStringLiteral("ragsoc"), QStringLiteral("Anna Estranea")}});
    PrintingPart printing(ui.shell);
    // The group lists are filled first, so the combo can take the typed group name.
    ui.tab->startupStep(StartupStep::GroupLists);
    QComboBox *group = ui.tab->groupField()->combo();
    QTest::keyClicks(group->lineEdit(), QStringLiteral("Circolo"));
    // The list is polled until it updates, and comes out sorted by name, Ada before Bruno, though
    // Bruno was added first.
    QTRY_COMPARE(ui.listed(), (QStringList{QStringLiteral("Ada Lovelace"), QStringLiteral("Bruno Rossi")}));

    // The printed list: the listed rows, "Gruppo:" with the filter.
    const QString pdf = m_out.filePath(QStringLiteral("contatti.pdf"));
    SaveAnswer save(pdf);
    QToolButton *button = ui.button(QStringLiteral("SpeedButtonPrintcontact"));
    QTest::mouseClick(button, Qt::LeftButton);
    QMenu *menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
    entry(menu, "PDF1")->trigger();
    menu->close();
    QTRY_VERIFY(QFile::exists(pdf));
    const QString page = test::pdfPages(pdf).value(0);
    QVERIFY2(page.contains(QStringLiteral("Totale contatti: 2")), qPrintable(page));
    // The group line with the filter's name must appear exactly twice on the page.
    QCOMPARE(page.count(QStringLiteral("Gruppo: Circolo")), 2);
    QVERIFY(page.indexOf(QStringLiteral("Ada Lovelace")) < page.indexOf(QStringLiteral("Bruno Rossi")));
    QVERIFY(page.contains(QStringLiteral("011 1815")));
    QVERIFY(!page.contains(QStringLiteral("Estranea")));

    // The address book document of the document tabs: the same contacts.
    const QString txt = m_out.filePath(QStringLiteral("rubrica.txt"));
    save.path = txt;
    // The address book document is written straight through the printing part's tabs, answered by
    // the same responder with the new path, and returns whether it succeeded.
    QVERIFY(printing.tabs()->generateContacts());
    QFile f(txt);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Read as Latin-1, and the text must start with the heading naming the filtered group.
    const QString text = QString::fromLatin1(f.readAll());
    QVERIFY2(text.startsWith(QStringLiteral("RUBRICA CIRCOLO AGGIORNATA AL")), qPrintable(text));
    QVERIFY(text.indexOf(QStringLiteral("Ada Lovelace")) < text.indexOf(QStringLiteral("Bruno Rossi")));
    QVERIFY(!text.contains(QStringLiteral("Estranea")));
}

void TestPrintMenu::noteLinesInTheEditorsFont()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("this machine has a printer");
    SectionsUi ui;
    QStringList lines;
    for (int i = 1; i <= 90; ++i)
        lines << QStringLiteral("riga %1 della nota").arg(i);
    // A blank line among ninety numbered ones, so the order check below must skip it.
    lines.insert(5, QString());
    NoteStore(ui.db()).insert(QStringLiteral("Spesa"), lines.join(QLatin1Char('\n')), QString());
    ui.state.workFolder = ui.pd.workFolder();
    PrintingPart printing(ui.shell);
    NotesSection notes(ui.shell);
    ui.shell.hooked << &notes;
    // The startup steps run in this order before settingsLoaded, which is how the section gets its
    // notes from the store.
    for (StartupStep s : {StartupStep::GroupLists, StartupStep::UpgradeSettings,
                          StartupStep::ReadLists})
        notes.startupStep(s);
    notes.settingsLoaded();
    notes.resize(700, 500);
    notes.show();
    // Font and size set through the format bar; the font is checked in the PDF at the end.
    notes.formatBar()->fontCombo()->setCurrentText(QStringLiteral("DejaVu Serif"));
    notes.formatBar()->sizeSpin()->setValue(16);

    const QString pdf = m_out.filePath(QStringLiteral("spesa.pdf"));
    SaveAnswer save(pdf);
    ui.messages.answers = {true};
    QTest::mouseClick(notes.findChild<QToolButton *>(QStringLiteral("SpeedButtonPrintNote")), Qt::LeftButton);
    QTRY_VERIFY(QFile::exists(pdf));
    QCOMPARE(ui.messages.lastText(), noPrinterText());
    // Every line, in order, one printed line each, over several pages.
    const QStringList pages = test::pdfPages(pdf);
    QVERIFY(pages.size() >= 2);
    const QString all = pages.join(QLatin1Char('\n'));
    // Starting at -1 makes the first search begin at 0; each line, followed by a newline, must be
    // found after the one before, so every line is printed whole and in order.
    qsizetype at = -1;
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        const qsizetype next = all.indexOf(line + QLatin1Char('\n'), at + 1);
        QVERIFY2(next > at, qPrintable(line));
        at = next;
    }
    // In the editor's font.
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    QVERIFY(fonts.waitForFinished(30000));
    // pdffonts lists the fonts the PDF uses; the family appears there without its space.
    QVERIFY2(fonts.readAllStandardOutput().contains("DejaVuSerif"), "not in the editor's font");
}

QTEST_MAIN(TestPrintMenu)
#include "tst_printmenu.moc"
