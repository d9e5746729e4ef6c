/*
 * Drives AppointmentDialog and DateSelectDialog as a user would, with key and mouse clicks on
 * named child widgets, on a SectionsUi fixture whose agenda date is 2026-12-13. The tests add rows
 * of each kind and read them back from VLarc66 through lastRow and rows. They cover time checks,
 * options that exclude one another, whether modify keeps or resets the done state, the large notes
 * area, birthday and contact prefills, calendar captions, scaling and stored attachment paths.
 * pickInCalendar has to be armed before the click or call that opens the modal date form, because
 * its timer runs inside that form's event loop.
 */
#include "SectionsUiFixture.h"
#include "agenda/AppointmentStore.h"
#include "agenda/ui/AppointmentFields.h"
#include "agenda/ui/AppointmentDialog.h"
#include "platform/Regional.h"
#include "platform/ui/NotesEdit.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <memory>

using namespace vk;
using vk::test::SectionsUi;

namespace {
// This is the same date the fixture sets as agenda date; the dialogs receive it through context.
const QDate Agenda(2026, 12, 13);

// Starts from the state's context for one-shot rows and sets agendaDate to Agenda; tests that need
// another kind build their own context.
DialogContext context(SectionsUi &ui)
{
    DialogContext c = DialogContext::fromState(ui.state, Kind::OneShot);
    c.agendaDate = Agenda;
    return c;
}

using vk::test::child;

// Home comes first so the digits fill the time mask from its first position and not after text
// already shown.
void typeTime(QLineEdit *field, const QString &digits)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, digits);
}
} // namespace

class TestAppointmentDialogs : public QObject {
    Q_OBJECT

private slots:
    // For each kind: type, pick a date in the calendar, tick the kind's
    // option, press Enter; the stored row says what the kind keeps.
    void addWithTheKeyboard_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("calendarTitle");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("dayofweek");
        QTest::addColumn<QString>("dayofmonth");
        QTest::addColumn<QString>("data");
        // For each kind the row gives the option to tick, the expected calendar title, the button
        // caption, the date label and the dayofweek, dayofmonth and data texts the saved row must
        // hold.
        QTest::newRow("one-shot") << int(Kind::OneShot) << "CheckBox_Torment" << "Scegli la data"
                                  << "2 aprile 2026" << "giovedì 2 aprile 2026" << "T" << "" << "";
        QTest::newRow("yearly") << int(Kind::Yearly) << "CheckBox_Biannuale" << "Scegli il giorno e il mese"
                                << "2 aprile" << "2 aprile" << "PA" << "NO" << "04/02";
        QTest::newRow("monthly") << int(Kind::Monthly) << "CheckBox_Bimestrale" << "Scegli il giorno del mese"
                                 << "02" << "02" << "PA" << "02" << "";
        QTest::newRow("weekly") << int(Kind::Weekly) << "CheckBox_Bisettimanale" << "Scegli il giorno della settimana"
                                << "giovedì" << "giovedì" << "giovedì" << "PA" << "";
    }
    void addWithTheKeyboard()
    {
        QFETCH(int, kind);
        QFETCH(QString, option);
        SectionsUi ui;
        DialogContext c = DialogContext::fromState(ui.state, Kind(kind));
        c.agendaDate = Agenda;
        // The dialog is held in a unique_ptr so it is deleted when a failed check returns early
        // from the test.
        std::unique_ptr<AppointmentDialog> d(new AppointmentDialog(Kind(kind), AppointmentDialog::Mode::Add, c));
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        auto *f = d->fields();
        // In Add mode the dialog opens with focus on the description, so typed keys go there
        // first.
        QCOMPARE(d->focusWidget(), f->description());
        QTest::keyClicks(f->description(), QStringLiteral("lezione di piano"));
        typeTime(f->timeFrom(), QStringLiteral("1730"));
        QString title, caption;
        // Armed before the click: the date form is modal, so the queued callback runs inside its
        // event loop and fills title and caption.
        vk::test::pickInCalendar(QDate(2026, 4, 2), &title, &caption);
        child<QToolButton>(d.get(), QStringLiteral("SpeedButtonCalendario"))->click();
        QTEST(title, "calendarTitle");
        QTEST(caption, "caption");
        // kindInfo gives the name of the label that shows the chosen date for this kind.
        QTEST(child<QLabel>(d.get(), kindInfo(Kind(kind)).dateLabelName)->text(), "label");
        f->option(option)->click();
        // Return in the description confirms the dialog and closes it.
        QTest::keyClick(f->description(), Qt::Key_Return);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        const QVariantMap row = ui.lastRow();
        // The description is saved with its first letter capitalised.
        QCOMPARE(row.value("id").toString(), QStringLiteral("Lezione di piano"));
        QCOMPARE(row.value("orario").toString(), QStringLiteral("17:30"));
        // A time field left untouched is stored as its empty mask: two spaces, a colon and two
        // spaces.
        QCOMPARE(row.value("orario2").toString(), QStringLiteral("  :  "));
        QCOMPARE(row.value("datefull").toString(), QStringLiteral("2026-04-02"));
        QCOMPARE(row.value("flag").toString(), flagText(Kind(kind)));
        QTEST(row.value("dayofweek").toString(), "dayofweek");
        QTEST(row.value("dayofmonth").toString(), "dayofmonth");
        QTEST(row.value("data").toString(), "data");
        // An appointment that was never done stores, as fatto, the agenda date minus 150000 days.
        QCOMPARE(row.value("fatto").toString(), Agenda.addDays(-150000).toString(Qt::ISODate));
    }

    // A refused time keeps the dialog open with everything as typed.
    void badTimesAreRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message"); // empty: accepted
        const QString dalle = QStringLiteral("Il valore immesso nel campo \"Dalle\" non è un orario valido.");
        const QString alle = QStringLiteral("Il valore immesso nel campo \"Alle\" non è un orario valido.");
        // 2570 gives hour 25, which is out of range.
        QTest::newRow("out of range") << "2570" << "" << dalle;
        // Typing fewer digits than a full time is refused, while leaving the field fully empty is
        // accepted.
        QTest::newRow("half typed") << "1" << "" << dalle;
        QTest::newRow("minutes half typed") << "123" << "" << dalle;
        // 24:00 is out of range for Alle as well.
        QTest::newRow("alle out of range") << "0900" << "2400" << alle;
        QTest::newRow("empty dalle, alle set") << "" << "1000" << "";
        QTest::newRow("both empty") << "" << "" << "";
        // No rule ties Alle to Dalle.
        QTest::newRow("alle before dalle is fine") << "1100" << "0900" << "";
    }
    void badTimesAreRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        SectionsUi ui;
        AppointmentDialog d(Kind::OneShot, AppointmentDialog::Mode::Add, context(ui));
        d.show();
        auto *f = d.fields();
        QTest::keyClicks(f->description(), QStringLiteral("Riunione"));
        QTest::keyClicks(f->notes(), QStringLiteral("ordine del giorno"));
        typeTime(f->timeFrom(), from);
        typeTime(f->timeTo(), to);
        // The displayed text is kept to prove that a refused time is not cleared.
        const QString shownFrom = f->timeFrom()->displayText();
        QTest::keyClick(f->timeTo(), Qt::Key_Return);
        if (message.isEmpty()) {
            QVERIFY(!d.isVisible());
            QCOMPARE(ui.rows(), 1);
            return;
        }
        QCOMPARE(ui.messages.lastText(), message);
        // The refusal has to be shown as a warning.
        QCOMPARE(ui.messages.asked.last().kind, Messages::Kind::Warning);
        QVERIFY(d.isVisible());
        QCOMPARE(ui.rows(), 0);
        QCOMPARE(f->description()->text(), QStringLiteral("Riunione"));
        QCOMPARE(f->notes()->toPlainText(), QStringLiteral("ordine del giorno"));
        QCOMPARE(f->timeFrom()->displayText(), shownFrom);
    }

    void enterInAnEmptyDescriptionDoesNothing()
    {
        SectionsUi ui;
        AppointmentDialog d(Kind::OneShot, AppointmentDialog::Mode::Add, context(ui));
        d.show();
        // With no description the insert-and-close button is disabled, and Return neither saves
        // nor shows a message.
        QVERIFY(!child<QToolButton>(&d, QStringLiteral("SpeedButtonInserisciChiudi"))->isEnabled());
        QTest::keyClick(d.fields()->description(), Qt::Key_Return);
        QVERIFY(d.isVisible());
        QCOMPARE(ui.rows(), 0);
        QCOMPARE(ui.messages.count(), 0);
    }

    void insertKeepsOptionsAndDateForTheNext()
    {
        SectionsUi ui;
        AppointmentDialog d(Kind::OneShot, AppointmentDialog::Mode::Add, context(ui));
        d.show();
        auto *f = d.fields();
        QTest::keyClicks(f->description(), QStringLiteral("primo"));
        QTest::keyClicks(f->search(), QStringLiteral("rossi"));
        f->option(QStringLiteral("CheckBox_Anticipo"))->click();
        f->option(QStringLiteral("CheckBox_DeleteAfter"))->click();
        child<QToolButton>(&d, QStringLiteral("SpeedButtonInserisci"))->click();
        // Insert keeps the dialog open, clears description and search, puts focus back on the
        // description and keeps the ticked options.
        QVERIFY(d.isVisible());
        QCOMPARE(f->description()->text(), QString());
        QCOMPARE(f->search()->text(), QString());
        QCOMPARE(d.focusWidget(), f->description());
        QVERIFY(f->option(QStringLiteral("CheckBox_Anticipo"))->isChecked());
        QVERIFY(f->option(QStringLiteral("CheckBox_DeleteAfter"))->isChecked());
        QTest::keyClicks(f->description(), QStringLiteral("secondo"));
        child<QToolButton>(&d, QStringLiteral("SpeedButtonInserisci"))->click();
        // Both rows carry DeleteAfter as 'X' in dayofweek, anticipa 'Y' and the agenda date. Only
        // the first has search text, stored capitalised.
        QCOMPARE(ui.rows(QStringLiteral("dayofweek = 'X' AND anticipa = 'Y' AND datefull = '2026-12-13'")), 2);
        QCOMPARE(ui.rows(QStringLiteral("ricerca = 'Rossi'")), 1);
        // savedCount counts both inserts made while the dialog stayed open.
        QCOMPARE(d.savedCount(), 2);
    }

    void oneShotOptionsExcludeEachOther()
    {
        SectionsUi ui;
        AppointmentDialog d(Kind::OneShot, AppointmentDialog::Mode::Add, context(ui));
        auto *f = d.fields();
        auto *x = f->option(QStringLiteral("CheckBox_DeleteAfter"));
        auto *t = f->option(QStringLiteral("CheckBox_Torment"));
        auto *s = f->option(QStringLiteral("CheckBox_scadenza"));
        auto *picker = child<QDateEdit>(&d, QStringLiteral("DateTimePicker_scadenza"));
        // Ticking Torment disables the other two options, and ticking it again enables them.
        t->click();
        QVERIFY(!x->isEnabled() && !s->isEnabled());
        t->click();
        QVERIFY(x->isEnabled() && s->isEnabled());
        // The expiry picker is enabled only while the expiry option is ticked.
        QVERIFY(!picker->isEnabled());
        s->click();
        QVERIFY(!x->isEnabled() && !t->isEnabled());
        QVERIFY(picker->isEnabled());
        // The expiry never lies before the dialog date.
        picker->setDate(Agenda.addDays(-5));
        // Setting a date five days before the dialog date reads back as the dialog date itself.
        QCOMPARE(picker->date(), Agenda);
        vk::test::pickInCalendar(Agenda.addDays(9));
        d.chooseDate();
        // Once expiry is on, the picker takes the date picked in the calendar.
        QCOMPARE(picker->date(), Agenda.addDays(9));
    }

    void modifyKeepsOrResetsTheDoneState()
    {
        SectionsUi ui;
        AppointmentDraft draft;
        draft.kind = Kind::OneShot;
        draft.date = QDate(2026, 5, 5);
        draft.description = QStringLiteral("Tagliando");
        const qint64 key = AppointmentStore(ui.db()).insert(draft, Agenda);
        Query done(ui.db());
        // Marks the row as done on its own date.
        done.setSql(QStringLiteral("UPDATE VLarc66 SET fatto = '2026-05-05', flagfatto = 'Y'"));
        done.exec();

        {
            AppointmentDialog d(Kind::OneShot, AppointmentDialog::Mode::Modify, context(ui), key);
            d.show();
            // The done label shows the stored done date in long form.
            QCOMPARE(child<QLabel>(&d, QStringLiteral("Label_Fatto"))->text(),
                     QStringLiteral("Svolto: martedì 5 maggio 2026"));
            QCOMPARE(d.fields()->description()->text(), QStringLiteral("Tagliando"));
            QTest::keyClick(d.fields()->description(), Qt::Key_End);
            QTest::keyClicks(d.fields()->description(), QStringLiteral(" auto"));
            QTest::keyClick(d.fields()->description(), Qt::Key_Return);
            QVERIFY(!d.isVisible());
        }
        QCOMPARE(ui.lastRow().value("id").toString(), QStringLiteral("Tagliando auto"));
        // Changing only the description keeps the done state.
        QCOMPARE(ui.lastRow().value("flagfatto").toString(), QStringLiteral("Y"));
        {
            AppointmentDialog d(Kind::OneShot, AppointmentDialog::Mode::Modify, context(ui), key);
            d.show();
            vk::test::pickInCalendar(QDate(2026, 5, 6));
            child<QToolButton>(&d, QStringLiteral("SpeedButtonCalendario"))->click();
            child<QToolButton>(&d, QStringLiteral("SpeedButtonModifica"))->click();
        }
        QCOMPARE(ui.lastRow().value("datefull").toString(), QStringLiteral("2026-05-06"));
        // Moving the date resets the done state: flagfatto becomes N and fatto goes back to the
        // never-done value.
        QCOMPARE(ui.lastRow().value("flagfatto").toString(), QStringLiteral("N"));
        QCOMPARE(ui.lastRow().value("fatto").toString(), Agenda.addDays(-150000).toString(Qt::ISODate));
        // Escape closes without saving.
        {
            AppointmentDialog d(Kind::OneShot, AppointmentDialog::Mode::Modify, context(ui), key);
            d.show();
            QTest::keyClicks(d.fields()->description(), QStringLiteral("xyz"));
            QTest::keyClick(d.fields()->description(), Qt::Key_Escape);
            QVERIFY(!d.isVisible());
        }
        // The description is still the one saved before Escape was pressed.
        QCOMPARE(ui.lastRow().value("id").toString(), QStringLiteral("Tagliando auto"));
    }

    void closingTheCalendarKeepsTheDate()
    {
        SectionsUi ui;
        AppointmentDialog d(Kind::Monthly, AppointmentDialog::Mode::Add, context(ui));
        // An invalid date makes pickInCalendar press Escape, so the form closes without a choice.
        vk::test::pickInCalendar(QDate());
        d.chooseDate();
        QCOMPARE(d.fields()->date(), Agenda);
        // The monthly label shows the day of the agenda date, 13.
        QCOMPARE(child<QLabel>(&d, QStringLiteral("Label_DayMonth"))->text(), QStringLiteral("13"));
    }

    void birthdayMode()
    {
        SectionsUi ui;
        DialogContext c = context(ui);
        // The birthday key, name and email fill the description, the search, the attachment as a
        // mailto link and tick Conteggio.
        c.birthdayKey = QStringLiteral("7");
        c.birthdayName = QStringLiteral("Anna Verdi");
        c.birthdayEmail = QStringLiteral("anna@esempio.it");
        AppointmentDialog d(Kind::Yearly, AppointmentDialog::Mode::Add, c);
        d.show();
        // The insert-and-stay button is hidden in birthday mode.
        QVERIFY(!child<QToolButton>(&d, QStringLiteral("SpeedButtonInserisci"))->isVisible());
        auto *f = d.fields();
        QCOMPARE(f->description()->text(), QStringLiteral("Compleanno di Anna Verdi"));
        QCOMPARE(f->search()->text(), QStringLiteral("Anna Verdi"));
        QCOMPARE(f->attachment()->text(), QStringLiteral("mailto:anna@esempio.it"));
        QVERIFY(f->option(QStringLiteral("CheckBox_Conteggio"))->isChecked());
        QVERIFY(f->option(QStringLiteral("CheckBox_Conteggio"))->text().startsWith(QStringLiteral("Conteggio anni: 0 - Periodo: ")));
        QTest::keyClick(f->description(), Qt::Key_Return);
        // The birthday key 7 is stored in dayindex, and dayofmonth holds SI.
        QCOMPARE(ui.lastRow().value("dayindex").toInt(), 7);
        QCOMPARE(ui.lastRow().value("dayofmonth").toString(), QStringLiteral("SI"));
    }

    void contactPrefillComesBackAfterInsert()
    {
        SectionsUi ui;
        DialogContext c = context(ui);
        c.contactName = QStringLiteral("Studio Bianchi");
        AppointmentDialog d(Kind::Weekly, AppointmentDialog::Mode::Add, c);
        auto *f = d.fields();
        QCOMPARE(f->description()->text(), QStringLiteral("Studio Bianchi"));
        // The contact name first fills the description; after insert-and-stay it is in the search
        // field, and the stored row has it in ricerca.
        d.insertAndStay();
        QCOMPARE(f->search()->text(), QStringLiteral("Studio Bianchi"));
        QCOMPARE(ui.rows(QStringLiteral("flag = 'W' AND ricerca = 'Studio Bianchi'")), 1);
    }

    void largeNotesHoldTheSameText()
    {
        SectionsUi ui;
        AppointmentDialog d(Kind::OneShot, AppointmentDialog::Mode::Add, context(ui));
        d.show();
        auto *f = d.fields();
        QTest::keyClicks(f->notes(), QStringLiteral("prima riga"));
        child<QToolButton>(&d, QStringLiteral("SpeedButtonNoteGrandi"))->click();
        // The button toggles the large notes area, which takes over the text with the cursor at
        // its end: 10 is the length of "prima riga".
        QVERIFY(f->largeNotesShown());
        QCOMPARE(f->largeNotes()->toPlainText(), QStringLiteral("prima riga"));
        QCOMPARE(f->largeNotes()->textCursor().position(), 10);
        QTest::keyClicks(f->largeNotes(), QStringLiteral(" e seconda"));
        child<QToolButton>(&d, QStringLiteral("SpeedButtonNoteGrandi"))->click();
        // Closing the large area brings the added text back into the small notes field.
        QCOMPARE(f->notes()->toPlainText(), QStringLiteral("prima riga e seconda"));
        QTest::keyClicks(f->description(), QStringLiteral("Note lunghe"));
        child<QToolButton>(&d, QStringLiteral("SpeedButtonNoteGrandi"))->click();
        // The third click has opened the large area again, and insertAndClose still saves the
        // whole text.
        d.insertAndClose();
        QCOMPARE(ui.lastRow().value("note").toString(), QStringLiteral("prima riga e seconda"));
    }

    void modifyOpensOnTheNotesWhenAsked()
    {
        SectionsUi ui;
        AppointmentDraft draft;
        draft.kind = Kind::Weekly;
        draft.date = Agenda;
        draft.description = QStringLiteral("Nuoto");
        draft.notes = QStringLiteral("cuffia");
        const qint64 key = AppointmentStore(ui.db()).insert(draft, Agenda);
        DialogContext c = context(ui);
        // With openAtNote, Modify opens with the large notes area already shown.
        c.openAtNote = true;
        AppointmentDialog d(Kind::Weekly, AppointmentDialog::Mode::Modify, c, key);
        QVERIFY(d.fields()->largeNotesShown());
        QCOMPARE(d.fields()->largeNotes()->toPlainText(), QStringLiteral("cuffia"));
    }

    // Notes of a megabyte on one line: the dialog holds them whole, the
    // large notes area takes them over, a key typed at their end is saved
    // with them.
    void megabyteNotesStayWhole()
    {
        SectionsUi ui;
        QString notes;
        notes.reserve(1024 * 1024);
        // 1048576 letters cycling from a to z, with no line break.
        for (int i = 0; i < 1024 * 1024; ++i)
            notes += QChar('a' + i % 26);
        AppointmentDraft draft;
        draft.kind = Kind::OneShot;
        draft.date = Agenda;
        draft.description = QStringLiteral("Lungo");
        draft.notes = notes;
        const qint64 key = AppointmentStore(ui.db()).insert(draft, Agenda);
        AppointmentDialog d(Kind::OneShot, AppointmentDialog::Mode::Modify, context(ui), key);
        d.show();
        auto *f = d.fields();
        QCOMPARE(f->notes()->text(), notes);
        f->notes()->setFocus();
        // The cursor is moved to the end so the "!" lands after the last letter.
        f->notes()->moveCursor(QTextCursor::End);
        QTest::keyClicks(f->notes(), QStringLiteral("!"));
        // Showing the large area has to carry over the whole text, the new key included.
        f->showLargeNotes(true);
        QCOMPARE(f->largeNotes()->text(), notes + '!');
        d.modify();
        QCOMPARE(ui.lastRow().value("note").toString(), notes + '!');
    }

    void calendarCaptionsOfTheFourModes_data()
    {
        QTest::addColumn<QChar>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("one-shot") << QChar('G') << "2 aprile 2026";
        QTest::newRow("yearly") << QChar('A') << "2 aprile";
        QTest::newRow("monthly") << QChar('M') << "02";
        QTest::newRow("weekly") << QChar('S') << "giovedì";
    }
    void calendarCaptionsOfTheFourModes()
    {
        QFETCH(QChar, mode);
        // captionFor needs no dialog: G, A, M and S give the one-shot, yearly, monthly and weekly
        // caption for the same date.
        QTEST(DateSelectDialog::captionFor(mode, QDate(2026, 4, 2), Regional::system()), "caption");
    }

    // At 150 % every part of a dialog grows with it: the date line, the
    // check boxes, the time fields; the expiry picker shows its longest
    // date whole, and no empty band opens above the buttons.
    void everyPartFollowsTheDialogScale()
    {
        SectionsUi ui;
        struct Look {
            qreal font;
            qreal dateFont;
            int indicator;
            int timeWidth;
            int band;
        };
        // Builds a one-shot Add dialog at the given scale, parented to the shell, and measures its
        // parts.
        auto look = [&](int scale) {
            ui.state.setDialogScale(scale);
            AppointmentDialog d(Kind::OneShot, AppointmentDialog::Mode::Add, context(ui), 0, &ui.shell);
            d.show();
            auto *box = child<QCheckBox>(&d, QStringLiteral("CheckBox_scadenza"));
            auto *picker = child<QDateEdit>(&d, QStringLiteral("DateTimePicker_scadenza"));
            // Wrapped in its own lambda because QVERIFY returns on failure, which look cannot do
            // since it has to return a Look.
            [&] {
                QVERIFY(!picker->isEnabled());
                // 30 September 2026 is taken as the longest date in the picker's format, and the
                // picker must fit it plus 20 pixels.
                const QString longest = picker->locale().toString(QDate(2026, 9, 30), picker->displayFormat());
                QVERIFY2(picker->width() >= picker->fontMetrics().horizontalAdvance(longest) + 20, qPrintable(longest));
            }();
            // Finds the lowest bottom edge of any visible body widget in dialog coordinates; band
            // is the gap from there down to the button panel.
            int lowest = 0;
            for (QWidget *w : d.body()->findChildren<QWidget *>())
                if (w->isVisible())
                    lowest = std::max(lowest, w->mapTo(&d, QPoint(0, w->height())).y());
            return Look{d.fields()->description()->font().pointSizeF(),
                        child<QLabel>(&d, QStringLiteral("Label_datefull"))->font().pointSizeF(),
                        box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box),
                        child<QLineEdit>(&d, QStringLiteral("MaskEdit_Hour"))->width(),
                        d.buttonPanel()->geometry().top() - lowest};
        };
        const Look normal = look(100);
        const Look large = look(150);
        // Fonts must scale by exactly 1.5. The indicator and the time field must grow at least 1.4
        // times, and the band at most 1.5 times plus 4 pixels.
        QCOMPARE(large.font, normal.font * 1.5);
        QCOMPARE(large.dateFont, normal.dateFont * 1.5);
        QVERIFY(large.indicator >= normal.indicator * 14 / 10);
        QVERIFY(large.timeWidth >= normal.timeWidth * 14 / 10);
        QVERIFY2(large.band <= normal.band * 3 / 2 + 4, qPrintable(QStringLiteral("%1 / %2").arg(large.band).arg(normal.band)));
    }

    // A day is picked with the mouse: the click selects it (the dialog does
    // not take the press to drag itself), "Usa" names it and chooses it.
    void dayIsPickedWithAClick()
    {
        DateSelectDialog f;
        QPoint placed;
        QString caption;
        // Queued so it runs once choose has opened its modal loop.
        QTimer::singleShot(0, [&] {
            auto *view = f.calendar()->findChild<QTableView *>();
            QModelIndex day20;
            // Row 0 is skipped, and the first 20 found is this month's, since neither the leading
            // days of the previous month nor the trailing days of the next can be 20.
            for (int r = 1; r < view->model()->rowCount() && !day20.isValid(); ++r)
                for (int c = 0; c < view->model()->columnCount(); ++c)
                    if (view->model()->index(r, c).data().toInt() == 20)
                        day20 = view->model()->index(r, c);
            // The position is saved to prove that the press did not move the dialog.
            placed = f.pos();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(day20).center());
            caption = f.findChild<QToolButton *>(QStringLiteral("SpeedButtonUsa"))->text();
            QTest::mouseClick(f.findChild<QToolButton *>(QStringLiteral("SpeedButtonUsa")), Qt::LeftButton);
        });
        // choose blocks until Usa or Escape is pressed and returns the chosen date.
        const QDate chosen = f.choose(QStringLiteral("Scegli la data"), QLatin1Char('G'), QDate(2026, 4, 2));
        QCOMPARE(chosen, QDate(2026, 4, 20));
        QCOMPARE(caption, QStringLiteral("20 aprile 2026"));
        QCOMPARE(f.pos(), placed);
    }

    // A double click right after the shown month changed does not choose.
    void doubleClickAfterAMonthChangeDoesNotChoose()
    {
        DateSelectDialog f;
        QDate chosen(2000, 1, 1);
        QTimer::singleShot(0, [&] {
            auto *view = f.calendar()->findChild<QTableView *>();
            // Moving the page to May changes the shown month just before the double click, which
            // must then be ignored.
            f.calendar()->setSelectedDate(QDate(2026, 5, 6)); // the page moves to May
            const QPoint day = view->visualRect(view->currentIndex()).center();
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, day);
            QVERIFY(f.isVisible());
            // Closing with Escape makes choose return an invalid date.
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        chosen = f.choose(QStringLiteral("Scegli la data"), QLatin1Char('G'), QDate(2026, 4, 2));
        QVERIFY(!chosen.isValid());
        // Later, the same double click chooses the day.
        QTimer::singleShot(0, [&] {
            auto *view = f.calendar()->findChild<QTableView *>();
            // Waiting 450 ms lets the page change made by opening on May lie far enough behind for
            // the double click to count.
            QTest::qWait(450);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->currentIndex()).center());
        });
        chosen = f.choose(QStringLiteral("Scegli la data"), QLatin1Char('G'), QDate(2026, 5, 6));
        QCOMPARE(chosen, QDate(2026, 5, 6));
    }

    void attachmentsInTheProgramFoldersAreStoredRelative()
    {
        SectionsUi ui;
        AppointmentDialog d(Kind::OneShot, AppointmentDialog::Mode::Add, context(ui));
        auto *a = d.fields()->attachment();
        const QString base = programfolder::path();
        // A file under allegati in the program folder is kept as its bare name.
        a->setText(base + QStringLiteral("/allegati/fattura.pdf"));
        QCOMPARE(a->text(), QStringLiteral("fattura.pdf"));
        // Under attaches the path below that folder is kept, here x/y.txt, and it is also shown as
        // the tooltip.
        a->setText(base + QStringLiteral("/attaches/x/y.txt"));
        QCOMPARE(a->text(), QStringLiteral("x/y.txt"));
        QCOMPARE(a->toolTip(), QStringLiteral("x/y.txt"));
        // The clear button is enabled only while an attachment is set.
        QVERIFY(child<QToolButton>(&d, QStringLiteral("SpeedButtonNessunAllegato"))->isEnabled());
        child<QToolButton>(&d, QStringLiteral("SpeedButtonNessunAllegato"))->click();
        QVERIFY(a->text().isEmpty());
        QVERIFY(!child<QToolButton>(&d, QStringLiteral("SpeedButtonNessunAllegato"))->isEnabled());
    }
};

QTEST_MAIN(TestAppointmentDialogs)
#include "tst_appointmentdialogs.moc"
