/*
 * Qt Test suite for the appointment section widget of each appointment kind, the deposit dialog
 * and the row colours chosen by the section delegate. Each section test builds its own SectionsUi
 * fixture and seeds rows with add. It then builds an AppointmentSection, checks its model and
 * calls reload() before driving child widgets found by object name. Dialogs never run modally: a
 * DialogDriver hooks the shell, records each dialog's object name and runs a lambda on it instead.
 * The row-look test is data-driven, feeding a look context and cell state straight into
 * SectionDelegate::look.
 */
#include "SectionsUiFixture.h"
#include "TestSupport.h"
#include "agenda/AgendaRequests.h"
#include "agenda/AppointmentStore.h"
#include "agenda/SectionModel.h"
#include "agenda/ui/AppointmentFields.h"
#include "agenda/ui/AppointmentDialog.h"
#include "agenda/ui/AppointmentSection.h"
#include "agenda/ui/DepositDialog.h"
#include "shell/ui/SectionDelegate.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

using namespace vk;
using vk::test::SectionsUi;

namespace {
// Fixed reference day passed to every insert made through add; the add dialog is also expected to
// default to it.
const QDate Agenda(2026, 12, 13);

// Inserts one appointment through a fresh AppointmentStore on the fixture database and returns the
// key the store assigns; agendaRequestsFindTheAppointment later passes that key to shell requests.
qint64 add(SectionsUi &ui, Kind kind, const QString &id, const QDate &date, const QString &notes = QString())
{
    AppointmentDraft d;
    d.kind = kind;
    d.date = date;
    // The description is what shownId reads back as the list's "id" text, so tests compare rows by
    // the description given here.
    d.description = id;
    d.notes = notes;
    return AppointmentStore(ui.db()).insert(d, Agenda);
}

using vk::test::child;

// Reads the "id" text of a model row as the list holds it; row 0 is the first row in the section's
// current order.
QString shownId(AppointmentSection &s, int row)
{
    return s.model()->list().text(row, QStringLiteral("id"));
}

// Runs the dialogs the section opens through fn instead of a modal loop.
struct DialogDriver {
    // The hook is installed on this shell in the constructor and cleared on it in the destructor,
    // so the driver must not outlive the shell.
    Shell &shell;
    // Object names of the dialogs opened while the hook was set, in order, e.g. "TModWeekForm".
    QStringList opened;
    DialogDriver(Shell &s, std::function<void(AppointmentDialog *)> fn) : shell(s)
    {
        // The lambda captures this, so a dialog opened after the driver is destroyed would reach a
        // dead object; the destructor clears the hook to prevent that.
        shell.setDialogHook<AppointmentDialog>([this, fn](AppointmentDialog *d) {
            opened << d->objectName();
            // Shown before fn runs so that simulated key clicks reach a visible widget.
            d->show();
            fn(d);
        });
    }
    // When two drivers share a scope, the later one's hook replaces the earlier one's, and
    // whichever is destroyed first clears the hook for both.
    ~DialogDriver() { shell.setDialogHook<AppointmentDialog>(nullptr); }
};
} // namespace

// Each private slot is run by QTest as one test case, in declaration order, and each builds its
// own fixture.
class TestAppointmentSection : public QObject {
    Q_OBJECT

private slots:
    void searchCountersAndClear()
    {
        SectionsUi ui;
        // The 120 inserts share one transaction, committed before the section reads them.
        ui.db().begin();
        for (int i = 0; i < 120; ++i)
            add(ui, Kind::OneShot, QStringLiteral("Impegno %1").arg(i), Agenda.addDays(-i),
                i % 40 == 7 ? QStringLiteral("chiamare il Dentista") : QString());
        ui.db().commit();
        AppointmentSection s(ui.shell, Kind::OneShot);
        test::checkModel(s.model());
        s.reload();
        auto *count = child<QLabel>(&s, QStringLiteral("Panel_Count_Shot"));
        // The counter shows the total, then three trailing spaces, while no filter is applied.
        QCOMPARE(count->text(), QStringLiteral("120   "));
        QCOMPARE(shownId(s, 0), QStringLiteral("Impegno 0")); // newest first
        auto *clear = child<QToolButton>(&s, QStringLiteral("SpeedButtonClearShot"));
        QVERIFY(!clear->isEnabled());

        // Index 1 makes the search look at the notes, since "dentista" appears only there; the
        // match ignores case.
        child<QComboBox>(&s, QStringLiteral("ComboBox_KindFindShot"))->setCurrentIndex(1);
        QTest::keyClicks(child<QLineEdit>(&s, QStringLiteral("Edit_Find_Shot")), QStringLiteral("dentista"));
        QCOMPARE(s.model()->rowCount(), 3);
        // Once filtered, the counter reads "shown / total" with the same padding.
        QCOMPARE(count->text(), QStringLiteral("3 / 120   "));
        QVERIFY(clear->isEnabled());
        QCOMPARE(child<QPlainTextEdit>(&s, QStringLiteral("DBMemoShot"))->toPlainText(),
                 QStringLiteral("chiamare il Dentista"));
        // The test expects the search to leave the agenda's stale flag set.
        QVERIFY(ui.state.agendaStale());

        // Clearing empties the search field, restores all rows and disables the clear button
        // again.
        clear->click();
        QCOMPARE(s.model()->rowCount(), 120);
        QCOMPARE(child<QLineEdit>(&s, QStringLiteral("Edit_Find_Shot"))->text(), QString());
        QVERIFY(!clear->isEnabled());
    }

    void withoutAutomaticSearchEnterSearches()
    {
        SectionsUi ui;
        add(ui, Kind::OneShot, QStringLiteral("Dentista"), Agenda);
        add(ui, Kind::OneShot, QStringLiteral("Cena"), Agenda);
        AppointmentSection s(ui.shell, Kind::OneShot);
        test::checkModel(s.model());
        s.reload();
        // Unticking automatic search shows a warning; after that, typing alone leaves the list
        // unfiltered until Return is pressed.
        child<QCheckBox>(&s, QStringLiteral("CheckBoxAutoFindShot"))->click();
        QVERIFY(ui.messages.lastText().startsWith(QStringLiteral("Hai disattivato la ricerca automatica")));
        auto *find = child<QLineEdit>(&s, QStringLiteral("Edit_Find_Shot"));
        QTest::keyClicks(find, QStringLiteral("cen"));
        QCOMPARE(s.model()->rowCount(), 2);
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(s.model()->rowCount(), 1);
        QCOMPARE(shownId(s, 0), QStringLiteral("Cena"));
    }

    void periodFilterFromThePickers()
    {
        SectionsUi ui;
        for (int d = 1; d <= 15; ++d)
            add(ui, Kind::OneShot, QStringLiteral("Marzo %1").arg(d), QDate(2026, 3, d));
        AppointmentSection s(ui.shell, Kind::OneShot);
        test::checkModel(s.model());
        s.reload();
        auto *from = child<QDateEdit>(&s, QStringLiteral("DateTimePickerShot1"));
        QVERIFY(!from->isEnabled());
        child<QCheckBox>(&s, QStringLiteral("CheckBoxPeriodShot"))->click();
        QVERIFY(from->isEnabled());
        // The two pickers are set in reverse order (from 10 March to 5 March), yet the filter
        // keeps days 5 to 10 inclusive, 6 rows, newest first.
        from->setDate(QDate(2026, 3, 10));
        child<QDateEdit>(&s, QStringLiteral("DateTimePickerShot2"))->setDate(QDate(2026, 3, 5));
        QCOMPARE(s.model()->rowCount(), 6);
        QCOMPARE(shownId(s, 0), QStringLiteral("Marzo 10"));
        // The order button reverses the list, so the oldest day in the period comes first.
        child<QToolButton>(&s, QStringLiteral("SpeedButtonOrderShot"))->click();
        QCOMPARE(shownId(s, 0), QStringLiteral("Marzo 5"));
    }

    void deleteSelectsTheSameRowOrTheOneBefore()
    {
        SectionsUi ui;
        for (int i = 1; i <= 4; ++i)
            add(ui, Kind::Monthly, QStringLiteral("Riga %1").arg(i), QDate(2026, 1, i));
        AppointmentSection s(ui.shell, Kind::Monthly);
        test::checkModel(s.model());
        s.reload();
        auto *navigator = child<QWidget>(&s, QStringLiteral("DBNavigator4"));
        // On the first row the "first" button is disabled while "next" stays enabled.
        QVERIFY(!child<QToolButton>(navigator, QStringLiteral("first"))->isEnabled());
        QVERIFY(child<QToolButton>(navigator, QStringLiteral("next"))->isEnabled());
        child<QToolButton>(navigator, QStringLiteral("last"))->click();
        QCOMPARE(s.currentRow(), 3);
        // The monthly panel shows the day of the month, two digits padded with 26 spaces.
        QCOMPARE(child<QLabel>(&s, QStringLiteral("Panel_Data_Month"))->text(), QStringLiteral("04") + QString(26, QLatin1Char(' ')));
        auto *del = child<QToolButton>(&s, QStringLiteral("SpeedButtonDelMese"));
        s.selectRow(3);
        // The first confirmation is answered no, so the first click asks a question and deletes
        // nothing.
        ui.messages.answers = {false};
        del->click();
        QCOMPARE(s.model()->rowCount(), 4);
        QVERIFY(ui.messages.lastText().startsWith(QStringLiteral(" Stai per eliminare \"Riga 4\", ")));
        QCOMPARE(ui.messages.asked.last().kind, Messages::Kind::Question);
        // With no queued answer left, the second click deletes "Riga 4"; after removing the last
        // row the selection moves to the row before it, 3 → 2.
        del->click();
        QCOMPARE(s.model()->rowCount(), 3);
        QCOMPARE(s.currentRow(), 2);
        QCOMPARE(shownId(s, 2), QStringLiteral("Riga 3"));
        s.selectRow(0);
        // Deleting row 0 keeps the selection on row 0, which now shows "Riga 2".
        del->click();
        QCOMPARE(s.currentRow(), 0);
        QCOMPARE(shownId(s, 0), QStringLiteral("Riga 2"));
        // These two clicks remove "Riga 2" and "Riga 3", emptying the list.
        del->click();
        del->click();
        QCOMPARE(s.model()->rowCount(), 0);
        // With no rows left, every row-action button is disabled and the date panel is empty.
        for (const char *b : {"SpeedButtonDelMese", "SpeedButtonModMese", "SpeedButtonPrintMese",
                              "SpeedButtonDupliMonth", "SpeedButtonOrderMonth"})
            QVERIFY2(!child<QToolButton>(&s, QString::fromLatin1(b))->isEnabled(), b);
        QCOMPARE(child<QLabel>(&s, QStringLiteral("Panel_Data_Month"))->text(), QString());
    }

    void duplicateKeepsTheRowAndRefusesBirthdays()
    {
        SectionsUi ui;
        add(ui, Kind::Yearly, QStringLiteral("Natale"), QDate(2020, 12, 25));
        AppointmentDraft b;
        b.kind = Kind::Yearly;
        b.date = QDate(1980, 6, 15);
        b.description = QStringLiteral("Compleanno di Anna");
        // A row with a birthday key counts as linked to a contact, and it sorts first in this
        // yearly list.
        b.birthdayKey = QStringLiteral("3");
        AppointmentStore(ui.db()).insert(b, Agenda);
        AppointmentSection s(ui.shell, Kind::Yearly);
        test::checkModel(s.model());
        s.reload();
        QCOMPARE(shownId(s, 0), QStringLiteral("Compleanno di Anna"));
        auto *dupli = child<QToolButton>(&s, QStringLiteral("SpeedButtonPrintyear"));
        // The duplicate button's object name is "SpeedButtonPrintyear"; on the birthday row it
        // only shows a refusal and adds nothing.
        dupli->click();
        QCOMPARE(ui.messages.lastText(), QStringLiteral("Gli eventi collegati ai contatti non possono essere duplicati."));
        QCOMPARE(s.model()->rowCount(), 2);
        s.selectRow(1);
        // Duplicating "Natale" adds a row but keeps the selection on row 1, and the table then
        // holds two rows with id 'Natale'.
        dupli->click();
        QCOMPARE(s.model()->rowCount(), 3);
        QCOMPARE(s.currentRow(), 1);
        QCOMPARE(ui.rows(QStringLiteral("id = 'Natale'")), 2);
    }

    void modifyThroughTheDialogComesBackToTheRow()
    {
        SectionsUi ui;
        for (int i = 1; i <= 3; ++i)
            add(ui, Kind::Weekly, QStringLiteral("corso %1").arg(i), QDate(2026, 1, 4 + i));
        AppointmentSection s(ui.shell, Kind::Weekly);
        test::checkModel(s.model());
        s.reload();
        s.selectRow(1);
        DialogDriver driver(ui.shell, [](AppointmentDialog *d) {
            // The dialog shows the stored lower-case "corso 2" with its first letter upper-cased.
            QCOMPARE(d->fields()->description()->text(), QStringLiteral("Corso 2"));
            d->fields()->description()->setText(QStringLiteral("Corso di nuoto"));
            // Return in the description field saves and closes the dialog.
            QTest::keyClick(d->fields()->description(), Qt::Key_Return);
        });
        ui.state.setAgendaStale(true); // another list changed before
        // Return in the grid opens the modify dialog for the current row.
        QTest::keyClick(s.grid(), Qt::Key_Return);
        QCOMPARE(driver.opened, QStringList{QStringLiteral("TModWeekForm")});
        QCOMPARE(s.currentRow(), 1);
        QCOMPARE(shownId(s, 1), QStringLiteral("Corso di nuoto"));
        // The weekly panel shows the weekday name of the row's date, padded with three spaces.
        QCOMPARE(child<QLabel>(&s, QStringLiteral("Panel_Data_Week"))->text(), QStringLiteral("martedì   "));

        // Closing without saving leaves the agenda's flag as it was.
        DialogDriver closer(ui.shell, [](AppointmentDialog *d) { d->reject(); });
        ui.state.setAgendaStale(true);
        // The closer's hook now handles this dialog and rejects it.
        s.openModify();
        QVERIFY(ui.state.agendaStale());
    }

    void addPutsTheNewRowInTheList()
    {
        SectionsUi ui;
        AppointmentSection s(ui.shell, Kind::OneShot);
        test::checkModel(s.model());
        s.reload();
        DialogDriver driver(ui.shell, [](AppointmentDialog *d) {
            // A new appointment defaults to the agenda's reference day.
            QCOMPARE(d->fields()->date(), Agenda);
            QTest::keyClicks(d->fields()->description(), QStringLiteral("primo"));
            // insertAndStay saves and keeps the dialog open, so one dialog session adds both rows.
            d->insertAndStay();
            QTest::keyClicks(d->fields()->description(), QStringLiteral("secondo"));
            d->insertAndClose();
        });
        child<QToolButton>(&s, QStringLiteral("SpeedButtonadShot"))->click();
        QCOMPARE(s.model()->rowCount(), 2);
        QCOMPARE(child<QLabel>(&s, QStringLiteral("Panel_Count_Shot"))->text(), QStringLiteral("2   "));
    }

    void readOnlyModeOpensNoDialog()
    {
        SectionsUi ui;
        add(ui, Kind::OneShot, QStringLiteral("x"), Agenda);
        AppointmentSection s(ui.shell, Kind::OneShot);
        test::checkModel(s.model());
        s.reload();
        // Only sections listed in hooked follow the shell's read-only switch.
        ui.shell.hooked << &s;
        ui.shell.setReadOnly(true);
        // In read-only mode the section's edit panel is hidden, and neither openAdd nor openModify
        // calls the dialog hook.
        QVERIFY(child<QWidget>(&s, QStringLiteral("Panel_Shot"))->isHidden());
        DialogDriver driver(ui.shell, [](AppointmentDialog *d) { d->reject(); });
        s.openAdd();
        s.openModify();
        QVERIFY(driver.opened.isEmpty());
    }

    // The agenda asks for an appointment hidden by the current search: the
    // section clears it, finds the row and opens the dialog on it.
    void agendaRequestsFindTheAppointment()
    {
        SectionsUi ui;
        add(ui, Kind::OneShot, QStringLiteral("Cena"), Agenda);
        // The "Dentista" row is three days before Agenda and carries notes; its key is used by the
        // requests below.
        const qint64 key = add(ui, Kind::OneShot, QStringLiteral("Dentista"), Agenda.addDays(-3), QStringLiteral("lastre"));
        AppointmentSection s(ui.shell, Kind::OneShot);
        test::checkModel(s.model());
        s.reload();
        QTest::keyClicks(child<QLineEdit>(&s, QStringLiteral("Edit_Find_Shot")), QStringLiteral("cena"));
        child<QCheckBox>(&s, QStringLiteral("CheckBoxPeriodShot"))->click();
        child<QDateEdit>(&s, QStringLiteral("DateTimePickerShot1"))->setDate(QDate(2020, 1, 1));
        child<QDateEdit>(&s, QStringLiteral("DateTimePickerShot2"))->setDate(QDate(2020, 12, 31));
        // The search text plus a 2020-only period hide both rows.
        QCOMPARE(s.model()->rowCount(), 0);
        bool notesShown = false;
        DialogDriver driver(ui.shell, [&](AppointmentDialog *d) {
            notesShown = d->fields()->largeNotesShown();
            d->reject();
        });
        // A request whose kind letter is not 'O' is ignored by this one-shot section.
        ui.shell.request(ModifyAppointment{key, QLatin1Char('Y'), false}); // not this kind
        QVERIFY(driver.opened.isEmpty());
        // With the last field true, the test expects the modify dialog to open with its large
        // notes shown.
        ui.shell.request(ModifyAppointment{key, QLatin1Char('O'), true});
        QCOMPARE(driver.opened, QStringList{QStringLiteral("TModShotForm")});
        QVERIFY(notesShown);
        QCOMPARE(s.currentKey(), key);
        // Handling the request unticked the period filter and cleared the search field so that the
        // row could be found and selected.
        QVERIFY(!child<QCheckBox>(&s, QStringLiteral("CheckBoxPeriodShot"))->isChecked());
        QCOMPARE(child<QLineEdit>(&s, QStringLiteral("Edit_Find_Shot"))->text(), QString());

        // An add request for this kind opens the add dialog instead of the modify one.
        ui.shell.request(AddAppointment{QLatin1Char('O'), QDate(2027, 1, 2)});
        QCOMPARE(driver.opened.last(), QStringLiteral("TAggShotForm"));
    }

    void datePatternChangeReformatsTheList()
    {
        SectionsUi ui;
        add(ui, Kind::OneShot, QStringLiteral("x"), QDate(2026, 3, 5));
        AppointmentSection s(ui.shell, Kind::OneShot);
        test::checkModel(s.model());
        // Called before reload so that the list starts with the default long date format.
        s.settingsLoaded();
        s.reload();
        QCOMPARE(s.model()->index(0, 0).data().toString(), QStringLiteral("giovedì 5 marzo 2026"));
        // Writes a new pattern under "DataShot"; readSettings loads it into the shared state and
        // settingsLoaded makes the section reformat its dates without a reload.
        ui.state.settingsStore().writeText(QStringLiteral("DataShot"), QStringLiteral("dd/mm/yyyy"));
        ui.state.readSettings();
        s.settingsLoaded();
        QCOMPARE(s.model()->index(0, 0).data().toString(), QStringLiteral("05/03/2026"));
        QCOMPARE(child<QLabel>(&s, QStringLiteral("Panel_Data_Shot"))->text(), QStringLiteral("05/03/2026   "));
    }

    void depositWindowMovesAndCounts()
    {
        SectionsUi ui;
        for (int m = 1; m <= 12; ++m)
            add(ui, Kind::OneShot, QStringLiteral("mese %1").arg(m), QDate(2025, m, 1));
        // Thirteen one-shot rows: one on the first day of each month of 2025, plus one on Agenda
        // in 2026.
        add(ui, Kind::OneShot, QStringLiteral("oggi"), Agenda);
        // The period passed covers 2025, so depositing moves the twelve 2025 rows and leaves
        // "oggi".
        DepositDialog form(ui.db(), QDate(2026, 1, 10), QDate(2025, 12, 31), QDate(2025, 1, 1));
        QCOMPARE(child<QLabel>(&form, QStringLiteral("Label_giornalieri"))->text(), QStringLiteral("13"));
        QCOMPARE(child<QLabel>(&form, QStringLiteral("Label_Archiviati"))->text(), QStringLiteral("0"));
        // Taking rows back is disabled while nothing is archived.
        QVERIFY(!child<QToolButton>(&form, QStringLiteral("Btn_Preleva"))->isEnabled());
        QSignalSpy moved(&form, &DepositDialog::moved);
        child<QToolButton>(&form, QStringLiteral("Btn_Deposita"))->click();
        // Each deposit emits moved once.
        QCOMPARE(moved.count(), 1);
        QCOMPARE(child<QLabel>(&form, QStringLiteral("Label_giornalieri"))->text(), QStringLiteral("1"));
        QCOMPARE(child<QLabel>(&form, QStringLiteral("Label_Archiviati"))->text(), QStringLiteral("12"));
        QCOMPARE(child<QLabel>(&form, QStringLiteral("Label_Totale"))->text(), QStringLiteral("Totale: 13"));
        // Taking all back returns every archived row and disables the button again.
        child<QToolButton>(&form, QStringLiteral("Btn_Preleva_Tutti"))->click();
        QCOMPARE(child<QLabel>(&form, QStringLiteral("Label_Archiviati"))->text(), QStringLiteral("0"));
        QVERIFY(!child<QToolButton>(&form, QStringLiteral("Btn_Preleva_Tutti"))->isEnabled());

        // Opened without a period: from the earliest one-shot day to today.
        DepositDialog plain(ui.db(), QDate::currentDate());
        // With no period given, the start picker takes the earliest one-shot date ("mese 1") and
        // the end picker takes today.
        QCOMPARE(child<QDateEdit>(&plain, QStringLiteral("DateTimePicker1"))->date(), QDate(2025, 1, 1));
        QCOMPARE(child<QDateEdit>(&plain, QStringLiteral("DateTimePicker2"))->date(), QDate::currentDate());
    }

    void rowLooks_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QChar>("flag");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("suspended");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        // The same colours rowLooks puts in kindColours at positions 0 ('O') and 3 ('W').
        const QColor shot(0xD2, 0xA6, 0xA6), week(0x07, 0x8F, 0xBC);
        const int colorate = int(GridStyle::Colorate), tinted = int(GridStyle::Coloratissime),
                  marks = int(GridStyle::Indicatori);
        // In the colorate style, row 0 is striped grey and row 1 plain white; a selected row takes
        // its kind's colour.
        QTest::newRow("first row striped") << colorate << QChar('O') << 0 << false << "" << false << QColor(0xF4, 0xF4, 0xF4) << QColor(Qt::black);
        QTest::newRow("second row white") << colorate << QChar('O') << 1 << false << "" << false << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("selected in section colour") << colorate << QChar('O') << 1 << true << "" << false << shot << QColor(Qt::black);
        // White would not read on the weekly blue (3.7:1): the black title colour stays.
        QTest::newRow("selected weekly") << colorate << QChar('W') << 1 << true << "" << false << week << QColor(Qt::black);
        QTest::newRow("indicatori like colorate") << marks << QChar('W') << 1 << true << "" << false << week << QColor(Qt::black);
        // The coloratissime style tints the kind colour towards white, 80 on row 0 and 70 on row
        // 1.
        QTest::newRow("tinted odd 80%") << tinted << QChar('O') << 0 << false << "" << false << towardsWhite(shot, 80) << QColor(Qt::black);
        QTest::newRow("tinted even 70%") << tinted << QChar('O') << 1 << false << "" << false << towardsWhite(shot, 70) << QColor(Qt::black);
        // Pure red is a shade short of 4.5:1 on white.
        QTest::newRow("auto delete red") << colorate << QChar('O') << 1 << false << "X" << false << QColor(Qt::white) << QColor(0xEB, 0, 0);
        // Mode "T" turns the text blue on a one-shot row; being suspended overrides any mode with
        // dark grey, and a yearly row ignores the mode.
        QTest::newRow("torment blue") << colorate << QChar('O') << 1 << false << "T" << false << QColor(Qt::white) << QColor(Qt::blue);
        QTest::newRow("suspended wins") << colorate << QChar('O') << 1 << false << "T" << true << QColor(Qt::white) << QColor(0x4F, 0x4F, 0x4F);
        QTest::newRow("mode only for one-shot") << colorate << QChar('Y') << 1 << false << "T" << false << QColor(Qt::white) << QColor(Qt::black);
    }
    void rowLooks()
    {
        QFETCH(int, style);
        QFETCH(QChar, flag);
        QFETCH(int, row);
        QFETCH(bool, selected);
        QFETCH(QString, mode);
        QFETCH(bool, suspended);
        AgendaLookContext ctx;
        ctx.theme.style = GridStyle(style);
        // Order matches the letters "OYMW": one-shot, yearly, monthly, weekly.
        ctx.kindColours = {QColor(0xD2, 0xA6, 0xA6), QColor(0xF5, 0xE3, 0xA7), QColor(0x54, 0xA5, 0x58), QColor(0x07, 0x8F, 0xBC)};
        ctx.barColours = ctx.kindColours;
        // Picks the colour at the flag's position in "OYMW"; for example 'W' gives index 3, which
        // is 0x078FBC.
        ctx.agendaColour = ctx.kindColours[size_t(QStringLiteral("OYMW").indexOf(flag))];
        const AgendaCellLook look = SectionDelegate::look(ctx, flag, row, selected, mode, suspended);
        QTEST(look.background, "background");
        QTEST(look.text, "text");
        // No case in the table strikes the text out.
        QVERIFY(!look.strikeOut);
    }
};

// QTEST_MAIN builds the application and runs every private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAppointmentSection)
#include "tst_appointmentsection.moc"
