// The "Lista" tab and its two dialogs driven as a user drives them, with
// the rows they leave in the archive.

#include "../../agenda/ui/SectionsUiFixture.h"
#include "../TodoFixture.h"
#include "TestSupport.h"
#include "agenda/SectionModel.h"
#include "contacts/ContactRequests.h"
#include "platform/ui/NotesEdit.h"
#include "store/Groups.h"
#include "shell/ui/AttachmentField.h"
#include "shell/ui/GroupFilterBar.h"
#include "todo/TodoModel.h"
#include "todo/TodoRequests.h"
#include "todo/ui/TodoForms.h"
#include "todo/ui/TodoSection.h"
#include "tools/TableCounters.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

using namespace vk;
using vk::test::addTodoRow;
using vk::test::SectionsUi;
using vk::test::todoRow;

namespace {
using vk::test::child;

// Collects the id of each row the section's model shows, in display order, so order, filters and
// searches are checked with one list comparison.
QStringList shownIds(TodoSection &s)
{
    QStringList ids;
    for (int r = 0; r < s.model()->rowCount(); ++r)
        ids << s.model()->list().item(r).id;
    return ids;
}

// Buttons are found by object name under the given widget and clicked; the names are the tests'
// only handle on the tab's controls.
void click(QWidget *w, const QString &name) { child<QToolButton>(w, name)->click(); }

// Runs the dialogs the tab opens through fn instead of a modal loop.
struct DialogDriver {
    // The hook is removed through this reference, so the shell must outlive the driver.
    Shell &shell;
    // Object names of the dialogs opened, in order; the tests tell the add dialog from the modify
    // dialog by these names and count openings by its size.
    QStringList opened;
    DialogDriver(Shell &s, std::function<void(TodoDialog *)> fn) : shell(s)
    {
        // The hook captures this, so the driver must stay in scope, and must not be copied, until
        // every click that opens a dialog has returned. fn runs while that click is still in
        // progress.
        shell.setDialogHook<TodoDialog>([this, fn](TodoDialog *d) {
            opened << d->objectName();
            // Shown before fn runs, so isVisible inside fn tells whether an action closed the
            // dialog.
            d->show();
            fn(d);
        });
    }
    // Clears the hook at scope end, so a later dialog no longer reaches a finished fn.
    ~DialogDriver() { shell.setDialogHook<TodoDialog>(nullptr); }
};

int groupCount(Database &db, const QString &name)
{
    // Counts the entries equal to name in the group list, to prove that a group used by two items
    // is listed only once.
    return int(groups::fillListGroups(db).count(name));
}
} // namespace

class TestTodoSection : public QObject {
    Q_OBJECT

private slots:
    // "Inserisci" keeps the dialog open in the same group, Enter in the
    // priority inserts and closes; both store open items at 0 %.
    void addWithInsertAndEnter()
    {
        // Each slot builds its own fixture, section and driver; the lambdas store results in
        // locals that are checked after the click returns.
        SectionsUi ui;
        test::RequestLog<TableTotal> totals(ui.shell);
        TodoSection s(ui.shell);
        s.reload();
        bool stayedOpen = false;
        QString groupAfterInsert;
        int priorityAfterInsert = 0;
        DialogDriver driver(ui.shell, [&](TodoDialog *d) {
            auto *insert = child<QToolButton>(d, QStringLiteral("SpeedButtonAdd"));
            // Insert stays disabled until the description has text.
            QVERIFY(!insert->isEnabled());
            QTest::keyClicks(d->description(), QStringLiteral("comprare il pane"));
            QVERIFY(insert->isEnabled());
            d->priority()->setValue(7);
            d->group()->setEditText(QStringLiteral("Spesa"));
            QTest::keyClicks(d->note(), QStringLiteral("integrale"));
            d->showLargeNote(true);
            QCOMPARE(d->largeNote()->text(), QStringLiteral("integrale"));
            d->showLargeNote(false);
            // After Insert the dialog stays open. The group is kept, the priority goes back to 5
            // rather than the 7 just used, and the description and note are emptied.
            insert->click();
            stayedOpen = d->isVisible();
            groupAfterInsert = d->group()->currentText();
            priorityAfterInsert = d->priority()->value();
            QVERIFY(d->description()->text().isEmpty() && d->note()->toPlainText().isEmpty());
            QTest::keyClicks(d->description(), QStringLiteral("latte"));
            // Return in the priority field inserts the second item and closes the dialog.
            QTest::keyClick(d->priority(), Qt::Key_Return);
            QVERIFY(!d->isVisible());
        });
        click(&s, QStringLiteral("SpeedButtonAggToDo"));
        QCOMPARE(driver.opened, QStringList{QStringLiteral("TAggToDoForm")});
        QVERIFY(stayedOpen);
        QCOMPARE(groupAfterInsert, QStringLiteral("Spesa"));
        QCOMPARE(priorityAfterInsert, 5);
        // Descriptions are stored with a capital first letter ("latte" → "Latte"). The item with
        // priority 7 is listed before the one with priority 5.
        QCOMPARE(shownIds(s), (QStringList{"Comprare il pane", "Latte"}));
        // list().key(r) is the archive key of the row shown at r, used to read the stored row
        // back.
        const QVariantMap pane = todoRow(ui.db(), s.model()->list().key(0));
        QCOMPARE(pane.value("priority").toInt(), 7);
        QCOMPARE(pane.value("note").toString(), QStringLiteral("integrale"));
        QCOMPARE(pane.value("gruppo").toString(), QStringLiteral("Spesa"));
        const QVariantMap latte = todoRow(ui.db(), s.model()->list().key(1));
        for (const QVariantMap &row : {pane, latte}) {
            QCOMPARE(row.value("flag").toString(), QStringLiteral("No"));
            QCOMPARE(row.value("percento").toInt(), 0);
        }
        QCOMPARE(latte.value("gruppo").toString(), QStringLiteral("Spesa"));
        QCOMPARE(groupCount(ui.db(), QStringLiteral("Spesa")), 1);
        QVERIFY(s.groupBar()->items().contains(QStringLiteral("Spesa")));
        // With no filter the counter shows the bare total plus three spaces, the format checked by
        // tst_tablecounters.
        QCOMPARE(child<QLabel>(&s, QStringLiteral("Panel_Count_ToDo"))->text(), QStringLiteral("2   "));
        // The last TableTotal the shell received reports both items.
        QCOMPARE(totals.last().total, qint64(2));
    }

    // One click switches the item; with "Incompleti" it leaves the list.
    void doneSwitchUnderOpenFilter()
    {
        SectionsUi ui;
        // bread is the key of "Pane", stored at 40 %. With priority 9 it is the first and current
        // row.
        const qint64 bread = addTodoRow(ui.db(), {{"id", "Pane"}, {"priority", 9.0}, {"percento", 40.0}, {"flag", "No"}});
        addTodoRow(ui.db(), {{"id", "Latte"}, {"priority", 5.0}, {"percento", 0.0}, {"flag", "No"}});
        TodoSection s(ui.shell);
        s.reload();
        auto *gauge = child<QProgressBar>(&s, QStringLiteral("GaugePercento"));
        // The gauge shows the current row's percentage.
        QCOMPARE(gauge->value(), 40);
        child<QComboBox>(&s, QStringLiteral("ComboBoxToDo"))->setCurrentIndex(2); // "Incompleti"
        QCOMPARE(shownIds(s), (QStringList{"Pane", "Latte"}));
        // One click on the current row sets the flag to "Yes" and the percentage to 100, with no
        // question asked. Under "Incompleti" the row then drops out and the counter reads "1 / 2".
        click(&s, QStringLiteral("SpeedButtonCheckToDo"));
        QCOMPARE(todoRow(ui.db(), bread).value("flag").toString(), QStringLiteral("Yes"));
        QCOMPARE(todoRow(ui.db(), bread).value("percento").toInt(), 100);
        QCOMPARE(shownIds(s), QStringList{"Latte"});
        QCOMPARE(child<QLabel>(&s, QStringLiteral("Panel_Count_ToDo"))->text(), QStringLiteral("1 / 2   "));
        QVERIFY(ui.messages.count() == 0); // no question

        child<QComboBox>(&s, QStringLiteral("ComboBoxToDo"))->setCurrentIndex(1); // "Svolti"
        QCOMPARE(shownIds(s), QStringList{"Pane"});
        QCOMPARE(gauge->value(), 100);
        // Done items are drawn struck through in the description column.
        QVERIFY(s.model()->data(s.model()->index(0, TodoModel::ColDescription), SectionModel::StrikeRole).toBool());
        // Switching back gives "No" and 0 %, not the earlier 40 %. Under "Svolti" the list
        // empties, and with no current row the gauge hides and the switch button is disabled.
        click(&s, QStringLiteral("SpeedButtonCheckToDo"));
        QCOMPARE(todoRow(ui.db(), bread).value("flag").toString(), QStringLiteral("No"));
        QCOMPARE(todoRow(ui.db(), bread).value("percento").toInt(), 0);
        QVERIFY(shownIds(s).isEmpty());
        QVERIFY(gauge->isHidden());
        QVERIFY(!child<QToolButton>(&s, QStringLiteral("SpeedButtonCheckToDo"))->isEnabled());
    }

    // The track bar and the done box move together; the box follows the
    // stored flag on opening.
    void modifyPercentAndDone()
    {
        SectionsUi ui;
        const qint64 key = addTodoRow(ui.db(), {{"id", "Relazione"}, {"priority", 5.0}, {"percento", 60.0}, {"flag", "Yes"}});
        TodoSection s(ui.shell);
        s.reload();
        QStringList seen;
        DialogDriver keep(ui.shell, [&](TodoDialog *dialog) {
            auto *d = qobject_cast<TodoModifyDialog *>(dialog);
            QVERIFY(d);
            // The done box comes from the stored flag "Yes" even though the percentage is 60.
            seen << d->percentLabel()->text() << QString::number(d->doneBox()->isChecked());
            // Saving without changes must leave both the flag and the percentage as stored.
            d->modifyButton()->click(); // untouched
        });
        // Return on the grid opens the modify dialog for the current row.
        QTest::keyClick(s.grid(), Qt::Key_Return);
        QCOMPARE(seen, (QStringList{"60%", "1"}));
        QCOMPARE(todoRow(ui.db(), key).value("flag").toString(), QStringLiteral("Yes"));
        QCOMPARE(todoRow(ui.db(), key).value("percento").toInt(), 60);
    }

    // The slider and the done box drive each other both ways, and the last slider position is what
    // gets saved.
    void trackBarAndBox()
    {
        SectionsUi ui;
        const qint64 key = addTodoRow(ui.db(), {{"id", "Relazione"}, {"priority", 5.0}, {"percento", 60.0}, {"flag", "No"}});
        TodoSection s(ui.shell);
        s.reload();
        DialogDriver driver(ui.shell, [&](TodoDialog *dialog) {
            auto *d = static_cast<TodoModifyDialog *>(dialog);
            QSlider *bar = d->percent();
            bar->setFocus();
            // End takes the slider to 100 and checks the box; one step Left gives 99 and unchecks
            // it.
            QTest::keyClick(bar, Qt::Key_End);
            QCOMPARE(d->percentLabel()->text(), QStringLiteral("100%"));
            QVERIFY(d->doneBox()->isChecked());
            QTest::keyClick(bar, Qt::Key_Left);
            QCOMPARE(d->percentLabel()->text(), QStringLiteral("99%"));
            QVERIFY(!d->doneBox()->isChecked());
            // The click at x=6, halfway down, lands on the check indicator. Checking sets the
            // slider to 100, unchecking sets it to 0.
            QTest::mouseClick(d->doneBox(), Qt::LeftButton, {}, QPoint(6, d->doneBox()->height() / 2));
            QCOMPARE(bar->value(), 100);
            QTest::mouseClick(d->doneBox(), Qt::LeftButton, {}, QPoint(6, d->doneBox()->height() / 2));
            QCOMPARE(bar->value(), 0);
            QCOMPARE(d->percentLabel()->text(), QStringLiteral("0%"));
            QTest::keyClick(bar, Qt::Key_End);
            QTest::keyClick(bar, Qt::Key_Left);
            // End then Left leaves 99. Return in the description saves, so the row is stored at 99
            // % with the flag "No".
            QTest::keyClick(d->description(), Qt::Key_Return);
        });
        click(&s, QStringLiteral("SpeedButtonModToDo"));
        QCOMPARE(todoRow(ui.db(), key).value("flag").toString(), QStringLiteral("No"));
        QCOMPARE(todoRow(ui.db(), key).value("percento").toInt(), 99);
    }

    // Rows written by other programs show without harm and are stored in
    // range once saved through the dialog.
    void oddStoredValues()
    {
        SectionsUi ui;
        // Out-of-range values: priority 150, percentage 250 and the unknown flag "Forse". The
        // second row has only an id.
        const qint64 key = addTodoRow(ui.db(), {{"id", "strano"}, {"priority", 150.0}, {"percento", 250.0}, {"flag", "Forse"}});
        addTodoRow(ui.db(), {{"id", "vuoto"}});
        TodoSection s(ui.shell);
        s.reload();
        QCOMPARE(shownIds(s), (QStringList{"strano", "vuoto"}));
        // Painting the whole grid runs every cell's drawing on the odd values; the test only needs
        // it to finish.
        s.grid()->grab(); // every cell drawn
        // The stored 250 % shows as a full gauge.
        QCOMPARE(child<QProgressBar>(&s, QStringLiteral("GaugePercento"))->value(), 100);
        DialogDriver driver(ui.shell, [&](TodoDialog *dialog) {
            auto *d = static_cast<TodoModifyDialog *>(dialog);
            // The dialog clamps priority 150 to 99 and the percentage to 100.
            QCOMPARE(d->priority()->value(), 99);
            QCOMPARE(d->percent()->value(), 100);
            QVERIFY(!d->doneBox()->isChecked()); // the flag says not done
            // Saving unchanged writes the clamped values, turns "Forse" into "No" and capitalises
            // the id to "Strano".
            d->modifyButton()->click();
        });
        click(&s, QStringLiteral("SpeedButtonModToDo"));
        const QVariantMap row = todoRow(ui.db(), key);
        QCOMPARE(row.value("priority").toDouble(), 99.0);
        QCOMPARE(row.value("percento").toDouble(), 100.0);
        QCOMPARE(row.value("flag").toString(), QStringLiteral("No"));
        QCOMPARE(row.value("id").toString(), QStringLiteral("Strano"));
    }

    // Duplicate leaves the group behind; delete asks and moves to the row
    // before when the last one went.
    void duplicateAndDelete()
    {
        SectionsUi ui;
        addTodoRow(ui.db(), {{"id", "Pane"}, {"priority", 9.0}, {"gruppo", "Spesa"}, {"note", "integrale"}});
        addTodoRow(ui.db(), {{"id", "Latte"}, {"priority", 5.0}, {"gruppo", "Spesa"}});
        TodoSection s(ui.shell);
        s.reload();
        // Filters the list to group "Spesa" by typing into the group bar's combo.
        s.groupBar()->combo()->setEditText(QStringLiteral("Spesa"));
        // The copy of "Pane" has no group, so it is hidden under the "Spesa" filter until the
        // filter is cleared. No question is asked.
        click(&s, QStringLiteral("SpeedButtonDupliToDo"));
        QCOMPARE(shownIds(s), (QStringList{"Pane", "Latte"}));
        s.groupBar()->clearGroup();
        QCOMPARE(shownIds(s), (QStringList{"Pane", "Pane", "Latte"}));
        QCOMPARE(ui.messages.count(), 0);

        s.selectRow(2);
        // The first question is answered no and nothing is deleted. With no scripted answer left,
        // the second click removes "Latte".
        ui.messages.answers = {false};
        click(&s, QStringLiteral("SpeedButtonDelToDo"));
        // The question starts with a space and quotes the item's id.
        QVERIFY(ui.messages.lastText().startsWith(QStringLiteral(" Stai per eliminare \"Latte\"")));
        QCOMPARE(s.model()->rowCount(), 3);
        click(&s, QStringLiteral("SpeedButtonDelToDo"));
        QCOMPARE(shownIds(s), (QStringList{"Pane", "Pane"}));
        // Deleting the last row moves the selection to the row before it, index 1.
        QCOMPARE(s.currentRow(), 1);
    }

    // The order menu, the search and its clear button.
    void orderAndSearch()
    {
        SectionsUi ui;
        addTodoRow(ui.db(), {{"id", "Primo"}, {"priority", 9.0}, {"note", "50% fatto"}});
        addTodoRow(ui.db(), {{"id", "Secondo"}, {"priority", 1.0}});
        addTodoRow(ui.db(), {{"id", "Terzo"}, {"priority", 5.0}});
        TodoSection s(ui.shell);
        s.reload();
        // The default order is by priority, highest first: 9, 5, 1.
        QCOMPARE(shownIds(s), (QStringList{"Primo", "Terzo", "Secondo"}));
        child<QAction>(s.orderMenu(), QStringLiteral("ToDoInsDESC"))->trigger();
        QCOMPARE(shownIds(s), (QStringList{"Terzo", "Secondo", "Primo"}));
        auto *find = child<QLineEdit>(&s, QStringLiteral("Edit_Find_ToDo"));
        auto *clear = child<QToolButton>(&s, QStringLiteral("SpeedButtonClearTodo"));
        // The clear button stays disabled while the search text is empty.
        QVERIFY(!clear->isEnabled());
        // Search kind 1 looks in the notes. "0%" matches only "50% fatto", since the other notes
        // are empty.
        child<QComboBox>(&s, QStringLiteral("ComboBox_KindFindToDo"))->setCurrentIndex(1); // "Note"
        QTest::keyClicks(find, QStringLiteral("0%"));
        QCOMPARE(shownIds(s), QStringList{"Primo"});
        QVERIFY(clear->isEnabled());
        // Clear empties the search and shows all three rows again.
        clear->click();
        QCOMPARE(s.model()->rowCount(), 3);
        QVERIFY(find->text().isEmpty());
    }

    // The attachment menu shows the entries that are filled; the contact
    // link goes to the address book as a contact search.
    void attachmentMenuAndContactLink()
    {
        SectionsUi ui;
        addTodoRow(ui.db(), {{"id", "Chiamare"}, {"priority", 9.0}, {"ricerca", "Famiglia"}});
        addTodoRow(ui.db(), {{"id", "Niente"}, {"priority", 1.0}});
        test::RequestLog<ContactSearch> searches(ui.shell);
        TodoSection s(ui.shell);
        s.reload();
        auto *attach = child<QToolButton>(&s, QStringLiteral("SpeedButtonAllegatoToDo"));
        // The current row "Chiamare" has a contact search filled, so the attachment button is
        // enabled.
        QVERIFY(attach->isEnabled());
        // Emitting aboutToShow by hand runs the menu's refresh without opening the popup.
        emit s.attachmentMenu()->aboutToShow();
        auto *open = child<QAction>(s.attachmentMenu(), QStringLiteral("allegatoToDo"));
        auto *search = child<QAction>(s.attachmentMenu(), QStringLiteral("ricercaToDo"));
        // The file entry is hidden because "allegato" is empty. The search entry is visible and
        // shows the stored text.
        QVERIFY(!open->isVisible());
        QVERIFY(search->isVisible());
        QCOMPARE(search->text(), QStringLiteral("Famiglia"));
        // A very long file name is shortened in the middle, whole in the tip.
        const QString longName = QStringLiteral("/documenti/") + QString(200, QLatin1Char('x')) + QStringLiteral(".txt");
        // Priority 99 places the new row first after reload.
        addTodoRow(ui.db(), {{"id", "Leggere"}, {"priority", 99.0}, {"allegato", longName}});
        s.reload();
        // Makes the row with that id current, then refreshes the menu for it.
        auto showRow = [&](const QString &id) {
            for (int r = 0; r < s.model()->rowCount(); ++r)
                if (s.model()->list().item(r).id == id)
                    s.selectRow(r);
            emit s.attachmentMenu()->aboutToShow();
        };
        showRow(QStringLiteral("Leggere"));
        QVERIFY(open->isVisible());
        // The menu text is at most 48 characters and keeps the end of the name; the tooltip keeps
        // the whole path.
        QVERIFY(open->text().size() <= 48);
        QVERIFY(open->text().endsWith(QStringLiteral("xx.txt")));
        QCOMPARE(open->toolTip(), longName);
        showRow(QStringLiteral("Chiamare"));
        // Triggering the search entry sends exactly one ContactSearch carrying "Famiglia".
        search->trigger();
        QCOMPARE(searches.count(), 1);
        QCOMPARE(searches.last().text, QStringLiteral("Famiglia"));
        showRow(QStringLiteral("Niente"));
        // A row with neither a file nor a search disables the attachment button.
        QVERIFY(!attach->isEnabled());
    }

    // Printing and exporting belong to the printing part: the buttons ask
    // for them, with the list to read through the tab's view.
    void printAndExportAskTheirPart()
    {
        SectionsUi ui;
        addTodoRow(ui.db(), {{"id", "Pane"}, {"priority", 9.0}});
        test::RequestLog<PrintTodoList> prints(ui.shell);
        test::RequestLog<ExportTodoList> exports(ui.shell);
        TodoSection s(ui.shell);
        s.reload();
        // Each button sends exactly one request of its kind.
        click(&s, QStringLiteral("SpeedButtonPrintToDo"));
        click(&s, QStringLiteral("SpeedButtonExportTodo"));
        QCOMPARE(prints.count(), 1);
        QCOMPARE(exports.count(), 1);
        TodoListView *view = static_cast<Shell &>(ui.shell).find<TodoListView>();
        QVERIFY(view);
        // The view registered with the shell lists the key of the only row.
        QCOMPARE(view->listedKeys(), QVector<qint64>{s.currentKey()});
    }

    // A click in the "Note" column of an item with a note, or a double click
    // on the note under the list, opens the modify dialog on the large note
    // editor.
    void noteColumnOpensAtNote()
    {
        SectionsUi ui;
        addTodoRow(ui.db(), {{"id", "Con nota"}, {"priority", 9.0}, {"note", "riga uno\nriga due"}});
        TodoSection s(ui.shell);
        // Sized and shown so the grid has real geometry for visualRect and mouse clicks.
        s.resize(700, 400);
        s.show();
        s.reload();
        bool large = false;
        QString bigText;
        // Records whether the dialog opened on the large note and its text. While that editor is
        // open the zoom button reads "-", and one click on it closes the editor.
        DialogDriver driver(ui.shell, [&](TodoDialog *d) {
            large = d->largeNoteShown();
            bigText = d->largeNote()->toPlainText();
            QCOMPARE(d->zoomButton()->text(), QStringLiteral("-"));
            d->zoomButton()->click();
            QVERIFY(!d->largeNoteShown());
        });
        // Clicks the centre of row 0's "Note" cell.
        const QRect cell = s.grid()->visualRect(s.model()->index(0, TodoModel::ColNote));
        QTest::mouseClick(s.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(driver.opened, QStringList{QStringLiteral("TModToDoForm")});
        QVERIFY(large);
        QCOMPARE(bigText, QStringLiteral("riga uno\nriga due"));
        // The same from the note under the list.
        large = false;
        auto *memo = child<QPlainTextEdit>(&s, QStringLiteral("DBMemoToDo"));
        // A double click inside the note under the list also opens the modify dialog on the large
        // note.
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(driver.opened.size(), 2);
        QVERIFY(large);
    }

    // A megabyte note on one line: the note under the list shows a bounded
    // beginning, the modify dialog holds it all (in pieces) and saves it
    // back unchanged, also after a trip through the large editor.
    void megabyteNoteOnOneLine()
    {
        SectionsUi ui;
        // 1,048,576 'x' characters plus "fine", with no line break.
        const QString note = QString(1 << 20, QLatin1Char('x')) + QStringLiteral("fine");
        addTodoRow(ui.db(), {{"id", "Lunga"}, {"priority", 9.0}, {"note", note}});
        TodoSection s(ui.shell);
        s.resize(700, 400);
        s.show();
        s.reload();
        auto *memo = child<QPlainTextEdit>(&s, QStringLiteral("DBMemoToDo"));
        // The note under the list shows fewer than 3000 characters, starting with the note's own
        // beginning.
        QVERIFY(memo->toPlainText().size() < 3000);
        QVERIFY(memo->toPlainText().startsWith(QStringLiteral("xxx")));
        DialogDriver driver(ui.shell, [&](TodoDialog *d) {
            // The dialog's note editor holds the text in more than 100 blocks, yet text() gives it
            // back whole.
            QVERIFY(d->note()->document()->blockCount() > 100);
            QCOMPARE(d->note()->text(), note);
            // A trip into the large editor and back must not alter the text.
            d->zoomButton()->click();
            QCOMPARE(d->largeNote()->text(), note);
            d->zoomButton()->click();
            child<QToolButton>(d, QStringLiteral("SpeedButtonMod"))->click();
        });
        click(&s, QStringLiteral("SpeedButtonModToDo"));
        QCOMPARE(driver.opened, QStringList{QStringLiteral("TModToDoForm")});
        QCOMPARE(TodoStore(ui.db()).find(s.currentKey())->note, note);
    }

    // Read-only mode: no editing buttons, no dialogs.
    void readOnly()
    {
        SectionsUi ui;
        addTodoRow(ui.db(), {{"id", "Pane"}, {"priority", 9.0}, {"flag", "No"}});
        TodoSection s(ui.shell);
        // The section is added to the shell's hooked list before read-only is switched on.
        ui.shell.hooked << &s;
        s.reload();
        ui.shell.setReadOnly(true);
        // All five editing buttons are hidden.
        for (const char *name : {"SpeedButtonAggToDo", "SpeedButtonModToDo", "SpeedButtonDelToDo", "SpeedButtonDupliToDo",
                                 "SpeedButtonCheckToDo"})
            QVERIFY2(child<QToolButton>(&s, QString::fromLatin1(name))->isHidden(), name);
        // An empty fn, so the driver only records openings.
        DialogDriver driver(ui.shell, [](TodoDialog *) {});
        // Calling the slots directly opens no dialog, and toggleDone leaves the flag at "No".
        s.openAdd();
        s.openModify();
        s.toggleDone();
        QVERIFY(driver.opened.isEmpty());
        QCOMPARE(todoRow(ui.db(), s.currentKey()).value("flag").toString(), QStringLiteral("No"));
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestTodoSection)
#include "tst_todosection.moc"
