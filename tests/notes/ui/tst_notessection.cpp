// The "Note" tab driven as a user drives it: the list, the editor and its
// unsaved changes, the dialogs, files in and out, find, links, and the
// recovery copy of a run that was killed.
#include "../../store/ArchiveTestUi.h"
#include "MessageRecorder.h"
#include "StandaloneShell.h"
#include "TestSupport.h"
#include "Widgets.h"

#include "app/OrganizerArchive.h"
#include "notes/NoteListModel.h"
#include "notes/NoteRecovery.h"
#include "notes/NoteStore.h"
#include "notes/gui/NoteEditTracker.h"
#include "notes/ui/NoteDialog.h"
#include "notes/ui/NoteFindDialog.h"
#include "notes/ui/NoteFormatBar.h"
#include "notes/ui/NotesSection.h"
#include "platform/gui/Desktop.h"
#include "platform/ui/Choosers.h"
#include "store/Groups.h"
#include "store/Query.h"
#include "store/SchemaBuilder.h"
#include "store/Settings.h"
#include "shell/ui/GroupFilterBar.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

using namespace vk;
using vk::test::MessageRecorder;

namespace {
// An organizer state with a fresh archive and the notes section on it.
struct NotesUi {
    vk::test::ProgramDir pd;
    vk::test::RecordingArchiveUi archiveUi;
    vk::test::StandaloneShell shell;
    MessageRecorder messages;
    std::unique_ptr<NotesSection> section;

    NotesUi()
    {
        auto archive = organizer::makeArchive(archiveUi);
        archive->open(pd.path());
        shell.state().setArchive(std::move(archive));
        shell.state().workFolder = pd.workFolder();
        shell.state().readSettings();
    }
    ~NotesUi() { Choosers::setResponder(nullptr); }
    Database &db() { return *shell.state().database(); }
    qint64 add(const QString &title, const QString &text, const QString &group = QString())
    {
        return NoteStore(db()).insert(title, text, group);
    }
    QString stored(qint64 codnot) { return NoteStore(db()).find(codnot)->note; }

    // The section as the start-up builds it, shown and active.
    NotesSection &open()
    {
        section = std::make_unique<NotesSection>(shell);
        shell.hooked = {section.get()};
        for (StartupStep s : {StartupStep::GroupLists, StartupStep::UpgradeSettings,
                              StartupStep::ReadLists})
            section->startupStep(s);
        section->settingsLoaded();
        shell.active = int(ColourSlot::Notes);
        section->resize(700, 500);
        section->show();
        section->activateWindow();
        if (!QTest::qWaitForWindowActive(section.get()))
            qWarning("the section window did not become active");
        return *section;
    }
    // The run ends without anyone asking (a killed program).
    void kill() { section.reset(); }

    template <typename T> T *child(const QString &name) { return vk::test::child<T>(section.get(), name); }
    QToolButton *button(const QString &name) { return child<QToolButton>(name); }
    QPlainTextEdit *editor() { return section->editor(); }
    void type(const QString &text) { QTest::keyClicks(editor(), text); }
    void clickRow(int row)
    {
        QTableView *grid = section->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(section->model()->index(row, 0)).center());
    }
    QString shownTitle(int row) { return section->model()->list().at(row).id; }
};

void moveCaret(QPlainTextEdit *e, int position)
{
    QTextCursor c = e->textCursor();
    c.setPosition(position);
    e->setTextCursor(c);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Runs the dialogs the section opens through fn instead of a modal loop.
struct DialogDriver {
    Shell &shell;
    DialogDriver(Shell &s, std::function<void(NoteDialog *)> fn) : shell(s)
    {
        shell.setDialogHook<NoteDialog>([fn](NoteDialog *d) {
            d->show();
            fn(d);
        });
    }
    ~DialogDriver() { shell.setDialogHook<NoteDialog>(nullptr); }
};
} // namespace

class TestNotesSection : public QObject {
    Q_OBJECT

private slots:
    void clickingAnotherNoteAsksAboutTheEditedOne()
    {
        NotesUi ui;
        const qint64 a = ui.add("Alfa", "primo testo");
        const qint64 b = ui.add("Beta", "secondo testo");
        ui.add("Gamma", "terzo");
        NotesSection &s = ui.open();
        QCOMPARE(ui.editor()->toPlainText(), QString("primo testo"));
        QCOMPARE(ui.child<QLabel>("Panel_nomeCompleto")->text(), QString(" Alfa"));
        QCOMPARE(ui.child<QLabel>("Label_totnote")->text(), QString("3   "));
        // Moving right after loading asks nothing.
        ui.clickRow(1);
        QCOMPARE(ui.messages.count(), 0);
        QCOMPARE(ui.editor()->toPlainText(), QString("secondo testo"));
        // One character typed, then another note clicked: the question is
        // about the note that was edited, and Yes stores it there.
        moveCaret(ui.editor(), 0);
        ui.type("X");
        QVERIFY(ui.button("SpeedButtonUpdate")->isEnabled());
        ui.clickRow(2);
        QCOMPARE(ui.messages.count(), 1);
        QCOMPARE(ui.messages.lastText(), QString("Non correre! Devi prima dirmi se vuoi che salvo le modifiche a \"Beta\"!"));
        QCOMPARE(ui.stored(b), QString("Xsecondo testo"));
        QCOMPARE(ui.editor()->toPlainText(), QString("terzo"));
        QVERIFY(!ui.button("SpeedButtonUpdate")->isEnabled());
        // No drops the unsaved state: nothing stored, nothing asked again.
        ui.type("Y");
        ui.messages.answers = {false};
        ui.clickRow(0);
        QCOMPARE(ui.messages.count(), 2);
        QCOMPARE(ui.stored(a), QString("primo testo"));
        QCOMPARE(NoteStore(ui.db()).find(s.model()->key(2))->note, QString("terzo"));
        QCOMPARE(ui.editor()->toPlainText(), QString("primo testo"));
    }

    void typingThenDeletingAndTheUndoButton()
    {
        NotesUi ui;
        ui.add("Nota", "abc");
        ui.open();
        QToolButton *update = ui.button("SpeedButtonUpdate");
        QToolButton *restore = ui.button("SpeedButtonRestoreNote");
        QVERIFY(!update->isEnabled() && !restore->isEnabled());
        moveCaret(ui.editor(), 3);
        ui.type("d");
        QVERIFY(update->isEnabled() && restore->isEnabled());
        QTest::keyClick(ui.editor(), Qt::Key_Backspace);
        QVERIFY(!update->isEnabled()); // the text equals the saved text again
        QVERIFY(restore->isEnabled());
        // The single-level undo: one click undoes, the next redoes.
        ui.type("xyz");
        restore->click();
        QCOMPARE(ui.editor()->toPlainText(), QString("abc"));
        QVERIFY(!update->isEnabled());
        restore->click();
        QCOMPARE(ui.editor()->toPlainText(), QString("abcxyz"));
        QVERIFY(update->isEnabled());
        QCOMPARE(ui.messages.count(), 0);
    }

    void saveReturnsToTheSameRowAndCaret()
    {
        NotesUi ui;
        for (const char *t : {"Uno", "Due", "Tre", "Quattro"})
            ui.add(t, QString("testo di %1\nseconda riga").arg(t));
        NotesSection &s = ui.open();
        s.selectRow(2);
        QCOMPARE(ui.shownTitle(2), QString("Tre"));
        moveCaret(ui.editor(), 5);
        ui.type("!!");
        ui.button("SpeedButtonUpdate")->click();
        QCOMPARE(ui.messages.count(), 0);
        QCOMPARE(s.currentRow(), 2);
        QCOMPARE(ui.editor()->textCursor().position(), 7);
        QCOMPARE(ui.editor()->toPlainText(), QString("testo!! di Tre\nseconda riga"));
        QCOMPARE(ui.stored(s.currentKey()), QString("testo!! di Tre\nseconda riga"));
        QVERIFY(!ui.button("SpeedButtonUpdate")->isEnabled());
        QVERIFY(!ui.button("SpeedButtonRestoreNote")->isEnabled());
    }

    void everyLeaveReasonAsks()
    {
        NotesUi ui;
        const qint64 a = ui.add("Appunti", "x");
        ui.open();
        ui.shell.active = int(ColourSlot::Agenda);
        for (Leave reason : {Leave::Lock, Leave::BackupRestore, Leave::WorkFolderChange, Leave::RefreshAll}) {
            ui.type("+");
            ui.messages.answers = {false};
            QVERIFY(ui.shell.mayLeave(reason));
            QCOMPARE(ui.messages.lastText(), QString("Non correre! Devi prima dirmi se vuoi che salvo le modifiche a \"Appunti\"!"));
        }
        QCOMPARE(ui.stored(a), QString("x"));
        // The exit: this tab comes forward with the farewell question.
        ui.type("!");
        QVERIFY(ui.shell.requestExit());
        QCOMPARE(ui.shell.active, int(ColourSlot::Notes));
        QCOMPARE(ui.messages.lastText(), QString("Che ne diresti di salvare le modifiche a \"Appunti\" prima di salutarci?"));
        QCOMPARE(ui.stored(a), QString("++++!x")); // typed at the caret, at the start
        const int asked = ui.messages.count();
        QVERIFY(ui.shell.mayLeave(Leave::Exit)); // nothing pending: nothing asked
        QCOMPARE(ui.messages.count(), asked);
    }

    void searchGroupAndOrder()
    {
        NotesUi ui;
        ui.add("Bollette", "luce e gas", "Casa");
        ui.add("Riunione", "progetto 50% fatto", "Lavoro serale");
        ui.add("Appunti", "varie", QString());
        NotesSection &s = ui.open();
        auto *find = ui.child<QLineEdit>("Edit_Filtrafile");
        QTest::keyClicks(find, "50%");
        QCOMPARE(s.model()->rowCount(), 1);
        QCOMPARE(ui.child<QLabel>("Label_totnote")->text(), QString("1 / 3   "));
        QVERIFY(ui.button("SpeedButtonClearRicercaNote")->isEnabled());
        ui.child<QComboBox>("ComboBox_KindFindNote")->setCurrentIndex(1); // "Titolo"
        emit ui.child<QComboBox>("ComboBox_KindFindNote")->activated(1);
        QCOMPARE(s.model()->rowCount(), 0);
        QVERIFY(!ui.editor()->isEnabled());
        QVERIFY(!ui.button("SpeedButtonDelnote")->isEnabled());
        ui.button("SpeedButtonClearRicercaNote")->click();
        QCOMPARE(s.model()->rowCount(), 3);
        // The group field: typing filters, a pick is remembered.
        QComboBox *group = s.groupBar()->combo();
        QCOMPARE(s.groupBar()->items(), SchemaBuilder::seedGroups('N').mid(1)); // sorted, no empty name
        QTest::keyClicks(group->lineEdit(), "lav");
        QCOMPARE(s.model()->rowCount(), 1);
        QVERIFY(ui.button("SpeedButtonClearGroupNote")->isEnabled());
        group->lineEdit()->setText("[ VUOTO ]");
        QCOMPARE(ui.shownTitle(0), QString("Appunti"));
        ui.button("SpeedButtonClearGroupNote")->click();
        QCOMPARE(s.model()->rowCount(), 3);
        group->setCurrentIndex(group->findText("Casa"));
        emit group->activated(group->currentIndex());
        QCOMPARE(SettingsStore(ui.db()).load().memGroupNote, QString("Casa"));
        QCOMPARE(s.model()->rowCount(), 1);
        // A new group is asked for and stored once for section "N".
        group->lineEdit()->setText("Viaggi \"2027\"");
        s.groupBar()->addGroup();
        QCOMPARE(ui.messages.lastText(), QString("Aggiungere il gruppo \"Viaggi \"2027\"\"?"));
        QVERIFY(groups::names(ui.db(), 'N').contains("Viaggi \"2027\""));
        s.groupBar()->clearGroup();
        // The order menu.
        s.setOrder(NoteFilter::Order::Title, true);
        QCOMPARE(ui.shownTitle(0), QString("Riunione"));
        s.setOrder(NoteFilter::Order::Insertion, false);
        QCOMPARE(ui.shownTitle(0), QString("Bollette"));
    }

    // Typing in the search or group field while a note has unsaved changes
    // asks nothing (the next key would answer the question): the list
    // follows the filter, the editor keeps the changes and their note,
    // and the question comes when another note is picked.
    void typingAFilterAsksNothing()
    {
        NotesUi ui;
        const qint64 edited = ui.add("Bollette", "luce e gas", "Casa");
        ui.add("Riunione", "progetto", "Lavoro");
        NotesSection &s = ui.open();
        moveCaret(ui.editor(), 0);
        ui.type("Pagate: ");
        QVERIFY(ui.button("SpeedButtonUpdate")->isEnabled());
        QComboBox *group = s.groupBar()->combo();
        struct Typing {
            QLineEdit *field;
            QString text;
            int rows;
        };
        for (const Typing &t : {Typing{group->lineEdit(), QStringLiteral("[ la"), 0},
                                Typing{ui.child<QLineEdit>("Edit_Filtrafile"), QStringLiteral("luce e"), 1}}) {
            t.field->clear();
            QTest::keyClicks(t.field, t.text);
            QCOMPARE(ui.messages.count(), 0);
            QCOMPARE(t.field->text(), t.text); // the blank too
            QCOMPARE(s.model()->rowCount(), t.rows);
            QCOMPARE(ui.editor()->toPlainText(), QString("Pagate: luce e gas"));
            QVERIFY(ui.button("SpeedButtonUpdate")->isEnabled());
            QCOMPARE(s.currentKey(), t.rows ? edited : 0);
            group->lineEdit()->clear();
            emit group->lineEdit()->textEdited(QString());
        }
        ui.child<QLineEdit>("Edit_Filtrafile")->clear();
        emit ui.child<QLineEdit>("Edit_Filtrafile")->textEdited(QString());
        QCOMPARE(s.model()->rowCount(), 2);
        QCOMPARE(ui.messages.count(), 0);
        ui.clickRow(1);
        QCOMPARE(ui.messages.count(), 1);
        QCOMPARE(ui.stored(edited), QString("Pagate: luce e gas"));
    }

    // The format bar, shown in a window of the smallest size, goes on in a
    // second row rather than squeeze the list of notes.
    void formatBarLeavesTheListItsWidth()
    {
        NotesUi ui;
        ui.add("Alfa", "testo");
        NotesSection &s = ui.open();
        s.resize(662, 500);
        auto *list = ui.child<QWidget>("Panel_ListaNote");
        auto *bar = ui.child<QWidget>("Panel_Format");
        auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); };
        if (bar->isVisible())
            ui.button("SpeedButton_Formatbar")->click();
        settle();
        QVERIFY(!bar->isVisible());
        const int width = list->width();
        ui.button("SpeedButton_Formatbar")->click();
        settle();
        QVERIFY(bar->isVisible());
        QCOMPARE(list->width(), width);
        QVERIFY(bar->geometry().right() <= bar->parentWidget()->width());
    }

    void deleteAndDuplicateReselect()
    {
        NotesUi ui;
        for (const char *t : {"A", "B", "C"})
            ui.add(t, t, "Casa");
        NotesSection &s = ui.open();
        s.selectRow(1);
        ui.button("SpeedButtonDupliNote")->click();
        QCOMPARE(s.model()->rowCount(), 4);
        QCOMPARE(s.currentRow(), 1);
        QCOMPARE(NoteStore(ui.db()).find(s.model()->key(2))->gruppo, QString("Casa"));
        s.selectRow(3);
        ui.button("SpeedButtonDelnote")->click();
        QVERIFY(ui.messages.lastText().startsWith(" Stai per eliminare \"C\""));
        QCOMPARE(s.model()->rowCount(), 3);
        QCOMPARE(s.currentRow(), 2); // the new last note
        s.selectRow(0);
        ui.messages.answers = {false};
        ui.button("SpeedButtonDelnote")->click();
        QCOMPARE(s.model()->rowCount(), 3);
    }

    void addAndModifyDialogs()
    {
        NotesUi ui;
        const qint64 a = ui.add("Nota", "testo salvato", "Casa");
        NotesSection &s = ui.open();
        // Add: empty title becomes the moment, a lower-case first letter
        // goes up; the dialog stays open after "Inserisci".
        QStringList titles;
        {
            DialogDriver d(ui.shell, [&](NoteDialog *dlg) {
                QCOMPARE(dlg->objectName(), QString("TAggNoteForm"));
                QCOMPARE(dlg->groupCombo()->currentText(), QString());
                dlg->findChild<QToolButton *>("SpeedButton1")->click();
                QTest::keyClicks(dlg->titleEdit(), "spesa");
                dlg->textEdit()->setPlainText("latte");
                dlg->groupCombo()->setEditText("Nuovo gruppo");
                QTest::keyClick(dlg->titleEdit(), Qt::Key_Return); // "Inserisci e chiudi"
                QVERIFY(!dlg->isVisible());
            });
            const QDateTime before = QDateTime::currentDateTime();
            ui.button("SpeedButton_NuovaNota")->click();
            for (const NoteRow &r : s.model()->list().rows())
                titles << r.id;
            QVERIFY(titles.contains("Spesa"));
            const QString stamp = titles.first();
            QVERIFY2(QDateTime::fromString(stamp, "yyyy-MM-dd,HH-mm-ss").secsTo(before) <= 1, qPrintable(stamp));
        }
        QCOMPARE(ui.shownTitle(s.currentRow()), QString("Spesa")); // the new note is shown
        QCOMPARE(groups::names(ui.db(), 'N').count("Nuovo gruppo"), 1);
        QVERIFY(s.groupBar()->items().contains("Nuovo gruppo"));

        // Modify: the dialog gets the editor's unsaved text; "Chiudi" leaves
        // it pending, "Modifica" stores it with the new title.
        s.selectRow(s.model()->list().rowOfKey(a));
        moveCaret(ui.editor(), 0);
        ui.type("non ");
        DialogDriver close(ui.shell, [&](NoteDialog *dlg) {
            QCOMPARE(dlg->textEdit()->toPlainText(), QString("non testo salvato"));
            dlg->toggleLarge();
            QCOMPARE(dlg->largeEdit()->toPlainText(), QString("non testo salvato"));
            dlg->findChild<QToolButton *>("SpeedButton3")->click();
        });
        ui.button("SpeedButtonmodNote")->click();
        QVERIFY(ui.button("SpeedButtonUpdate")->isEnabled());
        QCOMPARE(ui.stored(a), QString("testo salvato"));
        DialogDriver mod(ui.shell, [&](NoteDialog *dlg) {
            dlg->titleEdit()->setText(QString(250, 'x'));
            QCOMPARE(dlg->titleEdit()->text().size(), 200);
            dlg->titleEdit()->setText("rinominata");
            dlg->toggleLarge();
            dlg->largeEdit()->appendPlainText(QString(300, 'z'));
            dlg->findChild<QToolButton *>("SpeedButtonMod")->click();
        });
        ui.button("SpeedButtonmodNote")->click();
        const Note n = *NoteStore(ui.db()).find(a);
        QCOMPARE(n.id, QString("Rinominata"));
        QCOMPARE(n.note, "non testo salvato\n" + QString(300, 'z'));
        QVERIFY(!ui.button("SpeedButtonUpdate")->isEnabled());
        QCOMPARE(ui.editor()->toPlainText(), n.note);
        QCOMPARE(ui.shownTitle(s.currentRow()), QString("Rinominata"));
    }

    void findStartsAfterTheCaret()
    {
        NotesUi ui;
        ui.add("Nota", "casa CASA Casa");
        NotesSection &s = ui.open();
        ui.button("SpeedButtonFind")->click();
        auto *dlg = ui.section->window()->findChild<NoteFindDialog *>("FindDialog1");
        QVERIFY(dlg && dlg->isVisible());
        moveCaret(ui.editor(), 0);
        dlg->findEdit()->setText("casa");
        QTest::keyClick(dlg->findEdit(), Qt::Key_Return);
        // The match at the caret is skipped; case does not matter.
        QCOMPARE(ui.editor()->textCursor().selectionStart(), 5);
        QVERIFY(s.findNext("casa"));
        QCOMPARE(ui.editor()->textCursor().selectionStart(), 10);
        QVERIFY(!s.findNext("casa"));
        QCOMPARE(ui.messages.lastText(), QString("Ho finito la ricerca di \"casa\""));
        QCOMPARE(ui.editor()->textCursor().selectionStart(), 10);
        dlg->close();
    }

    void exportImportRoundTrip()
    {
        NotesUi ui;
        const qint64 greek = ui.add("Greco", "Ελλάδα");
        const qint64 italian = ui.add("Italiano", "città");
        NotesSection &s = ui.open();
        Choosers::Request asked;
        QString answer;
        Choosers::setResponder([&](const Choosers::Request &r) {
            asked = r;
            return Choosers::Answer{answer, {}};
        });
        const QString dir = ui.pd.path();
        struct Case { qint64 key; QString file; QByteArray bytes; QString back; } cases[] = {
            {greek, dir + "/greco.txt", QString("Ελλάδα!\r\n").toUtf8(), "Ελλάδα!\n"},
            {italian, dir + "/italiano.txt", QByteArray("citt\xe0!\r\n"), "città!\n"}};
        for (const Case &c : cases) {
            s.selectRow(s.model()->list().rowOfKey(c.key));
            moveCaret(ui.editor(), ui.editor()->document()->characterCount() - 1);
            ui.type("!"); // unsaved changes are exported as shown
            answer = c.file;
            ui.button("SpeedButtonSaveAs")->click();
            QCOMPARE(asked.title, QString("Esporta nota"));
            QCOMPARE(asked.fileName, s.noteTitle());
            QCOMPARE(fileBytes(c.file), c.bytes);
            // Import it back: a new note named after the file.
            ui.messages.answers = {false};
            answer = c.file;
            ui.button("SpeedButtonImportText")->click();
            QCOMPARE(s.noteTitle(), QFileInfo(c.file).fileName());
            QCOMPARE(ui.editor()->toPlainText(), c.back);
        }
        // Overwriting asks; No writes nothing.
        s.selectRow(0);
        ui.messages.answers = {false};
        answer = cases[1].file;
        ui.button("SpeedButtonSaveAs")->click();
        QCOMPARE(ui.messages.lastText(), QString("Sovrascrivere \"italiano.txt\"?"));
        QCOMPARE(fileBytes(cases[1].file), cases[1].bytes);
        // A binary file or a vanished one creates nothing.
        QFile bin(dir + "/immagine.txt");
        bin.open(QIODevice::WriteOnly);
        bin.write(QByteArray("GIF89a\0\0", 8));
        bin.close();
        const int before = s.model()->list().total();
        for (const QString &bad : {bin.fileName(), dir + "/sparito.txt"}) {
            answer = bad;
            ui.button("SpeedButtonImportText")->click();
            QVERIFY(!ui.messages.lastText().isEmpty());
            QCOMPARE(NoteStore(ui.db()).total(), before);
        }
        QCOMPARE(ui.messages.asked.at(ui.messages.count() - 2).text,
                 QString("Spiacente, posso importare soltanto i file di tipo ascii!"));
    }

    void recoveryCopyAcrossAKill()
    {
        NotesUi ui;
        const qint64 a = ui.add("Diario", "ieri");
        ui.open();
        moveCaret(ui.editor(), 4);
        ui.type(" e oggi");
        const NoteRecovery recovery(ui.pd.workFolder());
        // Written a few seconds after the last keystroke.
        QVERIFY(recovery.pending().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(recovery.pending().size(), 1, NotesSection::RecoveryDelayMs + 2000);
        ui.kill();
        QCOMPARE(ui.stored(a), QString("ieri"));

        // Next start: offered back; No keeps it aside and the note as it was.
        ui.messages.answers = {false};
        ui.open().cameForward();
        QVERIFY(ui.messages.asked.at(0).text.contains("\"Diario\""));
        QCOMPARE(ui.stored(a), QString("ieri"));
        QVERIFY(recovery.pending().isEmpty());
        const QStringList kept = QDir(recovery.keptFolder()).entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(QString::fromUtf8(fileBytes(recovery.keptFolder() + "/" + kept.first())), QString("ieri e oggi"));

        // Again, and Yes this time: the text goes back into the note.
        ui.type("!");
        ui.section->writeRecoveryCopy();
        ui.kill();
        ui.open().cameForward();
        QCOMPARE(ui.stored(a), QString("!ieri"));
        QCOMPARE(ui.editor()->toPlainText(), QString("!ieri"));
        QVERIFY(recovery.pending().isEmpty());
        // Saving or answering No removes the copy.
        ui.type("?");
        ui.section->writeRecoveryCopy();
        ui.button("SpeedButtonUpdate")->click();
        QVERIFY(recovery.pending().isEmpty());
    }

    void linksAndCommandWords()
    {
        NotesUi ui;
        ui.add("Link", "del www.velmora.it/x mario@posta.it");
        ui.open();
        QList<QUrl> opened;
        desktop::setOpener([&](const QUrl &u) {
            opened << u;
            return true;
        });
        auto select = [&](int from, int to) {
            QTextCursor c = ui.editor()->textCursor();
            c.setPosition(from);
            c.setPosition(to, QTextCursor::KeepAnchor);
            ui.editor()->setTextCursor(c);
            QTest::mouseRelease(ui.editor()->viewport(), Qt::LeftButton);
            QCoreApplication::processEvents();
        };
        QToolButton *rocket = ui.button("SpeedButtonRocket_Note");
        select(0, 3); // "del"
        QVERIFY(!rocket->isEnabled());
        ui.section->openSelection();
        QVERIFY(opened.isEmpty());
        select(4, 20);
        QVERIFY(rocket->isEnabled());
        QCOMPARE(rocket->toolTip(), QString("www.velmora.it/x"));
        rocket->click();
        QCOMPARE(opened.last(), QUrl("http://www.velmora.it/x"));
        ui.button("SpeedButtonStop_Note")->click(); // automatic: a selection opens at once
        select(21, 35);
        QCOMPARE(opened.last(), QUrl("mailto:mario@posta.it"));
        desktop::setOpener(nullptr);
    }

    void dateStatisticsAndSwitches()
    {
        NotesUi ui;
        QString lines;
        for (int i = 0; i < 301; ++i)
            lines += QString("riga %1\n").arg(i);
        ui.add("Lunga", lines);
        NotesSection &s = ui.open();
        ui.button("SpeedButtonAggData")->click();
        const QString last = ui.editor()->toPlainText().section('\n', -1);
        QVERIFY2(last.contains(QRegularExpression(" - \\d\\d\\.\\d\\d\\.\\d\\d$")), qPrintable(last));
        QVERIFY(ui.button("SpeedButtonUpdate")->isEnabled());
        QVERIFY(!ui.button("SpeedButtonRestoreNote")->isEnabled());
        ui.messages.answers = {false};
        s.advancedStatistics(); // over 300 lines: asked first, No cancels
        QCOMPARE(ui.messages.count(), 1);
        QVERIFY(ui.messages.lastText().startsWith("Applicare il conteggio statistico avanzato"));
        s.advancedStatistics();
        QVERIFY(ui.messages.lastText().endsWith("Parole: " + QString::number(2 * 301 + 6)));
        // Wrap and format bar: saved with the settings and applied.
        ui.button("SpeedButton_Breakline")->click();
        QCOMPARE(SettingsStore(ui.db()).load().breakline, false);
        QCOMPARE(ui.editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
        ui.button("SpeedButton_Formatbar")->click();
        QVERIFY(SettingsStore(ui.db()).load().formatbar);
        QVERIFY(s.formatBar()->isVisible());
        // The format bar applies at once and saves only on request.
        s.formatBar()->sizeSpin()->setValue(14);
        QCOMPARE(ui.editor()->font().pointSize(), 14);
        QVERIFY(s.formatBar()->saveButton()->isEnabled());
        QCOMPARE(SettingsStore(ui.db()).load().fontsize, 8);
        s.formatBar()->charsetMenu()->findChild<QAction *>("Greek1")->trigger();
        s.formatBar()->saveButton()->click();
        const Settings saved = SettingsStore(ui.db()).load();
        QCOMPARE(saved.fontsize, 14);
        QCOMPARE(saved.charset, 161);
        QVERIFY(!s.formatBar()->saveButton()->isEnabled());
        // Read-only: the tool bars go, the editor stays readable.
        ui.shell.setReadOnly(true);
        QVERIFY(!ui.child<QWidget>("panelllo")->isVisible());
        QVERIFY(!ui.child<QWidget>("Panel_totnote")->isVisible());
        QVERIFY(!s.formatBar()->isVisible());
        QVERIFY(ui.editor()->isReadOnly());
    }

    // A note of one long line without blanks: held in the editor as pieces
    // (a few thousand characters each), every way in and out gives back the
    // text exactly: loading, typing at its end, Enter at a seam between two
    // pieces (a real line break), the line pasted into another note, and
    // the date stamp after a last piece.
    void oneLongLineKeepsItsText()
    {
        NotesUi ui;
        QString line;
        for (int i = 0; i < 300'000; ++i)
            line += QChar('a' + i % 26);
        line += QString::fromUtf8("\xc3\xa8\xc2\xa0"); // an accent and a no-break space stay as they are
        const qint64 longKey = ui.add("A lunga", line);
        const qint64 shortKey = ui.add("B corta", "inizio ");
        NotesSection &s = ui.open();
        QCOMPARE(s.currentKey(), longKey);
        QVERIFY(ui.editor()->document()->blockCount() >= line.size() / NotesEdit::SegmentChars);
        QCOMPARE(NoteEditTracker::plainText(ui.editor()->document()), line);
        QVERIFY(!ui.button("SpeedButtonUpdate")->isEnabled());

        ui.editor()->moveCursor(QTextCursor::End);
        ui.type("!");
        ui.button("SpeedButtonUpdate")->click();
        QCOMPARE(ui.stored(longKey), line + "!");

        // Enter at the start of the second piece: the one real break.
        const int seam = ui.editor()->document()->findBlockByNumber(1).position();
        const int before = int(ui.editor()->document()->findBlockByNumber(0).length()) - 1;
        moveCaret(ui.editor(), seam);
        QTest::keyClick(ui.editor(), Qt::Key_Return);
        ui.button("SpeedButtonUpdate")->click();
        QCOMPARE(ui.stored(longKey), line.left(before) + "\n" + line.mid(before) + "!");

        // Pasted into the short note, through the clipboard.
        ui.clickRow(1);
        QCOMPARE(s.currentKey(), shortKey);
        QApplication::clipboard()->setText(line);
        ui.editor()->moveCursor(QTextCursor::End);
        QTest::keyClick(ui.editor(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(ui.editor()->document()->blockCount() > 2);
        ui.button("SpeedButtonAggData")->click();
        ui.button("SpeedButtonUpdate")->click();
        const QString stored = ui.stored(shortKey);
        QVERIFY(stored.startsWith("inizio " + line + "\n"));
        QCOMPARE(stored.count('\n'), 1);
        QCOMPARE(ui.messages.count(), 0);
    }

    // A change made by the command line while the tab is open: the list is
    // read again, the selected note stays selected with its caret and
    // scroll; a text changed outside is shown; unsaved changes stay in the
    // editor, nothing asked.
    void changesFromOutsideKeepTheSelectedNote()
    {
        NotesUi ui;
        QString lines;
        for (int i = 0; i < 400; ++i)
            lines += QString("riga %1 della nota lunga\n").arg(i);
        for (const char *t : {"Alfa", "Beta", "Gamma"})
            ui.add(t, "breve");
        const qint64 delta = ui.add("Lunga", lines);
        NotesSection &s = ui.open();
        s.selectRow(3);
        QScrollBar *bar = ui.editor()->verticalScrollBar();
        QVERIFY(bar->maximum() > 100);
        moveCaret(ui.editor(), lines.indexOf("riga 200"));
        bar->setValue(180);
        const int caret = ui.editor()->textCursor().position();

        auto cli = [&](const QStringList &args, const QByteArray &input) {
            const test::CliResult r = test::runCli(QStringList{"--workdir", ui.pd.workFolder()} + args, ui.pd.path(), input);
            QCOMPARE(r.exitCode, 0);
        };
        cli({"note", "add", "--title", "Aaa prima di tutte"}, "nuova");
        ui.shell.refreshViews();
        QCOMPARE(s.currentKey(), delta);
        QCOMPARE(s.currentRow(), 4);
        QCOMPARE(bar->value(), 180);
        QCOMPARE(ui.editor()->textCursor().position(), caret);

        // The text itself changed outside: shown, at the same place.
        NoteStore(ui.db()).updateText(delta, "Nuova prima riga\n" + lines);
        ui.shell.refreshViews();
        QCOMPARE(s.currentKey(), delta);
        QVERIFY(ui.editor()->toPlainText().startsWith("Nuova prima riga\n"));
        QCOMPARE(bar->value(), 180);

        // Unsaved changes: they stay, nothing is asked, the list is new.
        moveCaret(ui.editor(), 0);
        ui.type("X");
        cli({"note", "add", "--title", "Zeta"}, "ultima");
        ui.shell.refreshViews();
        QCOMPARE(ui.messages.count(), 0);
        QCOMPARE(s.model()->rowCount(), 6);
        QCOMPARE(s.currentKey(), delta);
        QVERIFY(ui.editor()->toPlainText().startsWith("XNuova prima riga\n"));
        QVERIFY(ui.button("SpeedButtonUpdate")->isEnabled());
    }
};

QTEST_MAIN(TestNotesSection)
#include "tst_notessection.moc"
