/*
 * Checks how the main window acts as a shell for its sections. The checks cover focus colours,
 * wheel steps, the shared table menu, requests and leave guards, showing by view or widget, hint
 * and colour options, window dragging and dialog scaling. initTestCase installs a factory so that
 * every section except the options one is a FakeSection: a search field, a six-row grid and five
 * buttons, with counters the checks read back. Each check builds its own window inside a fresh
 * test::ProgramDir and test::MessageRecorder. Choosers responders are set just around the clicks
 * that open a chooser and then cleared.
 */
#include "MainWindowDriver.h"
#include "MessageRecorder.h"
#include "TestSupport.h"

#include "shell/ui/Dialog.h"
#include "app/ui/MainWindow.h"
#include "shell/ui/Section.h"
#include "app/ui/SetupSection.h"
#include "app/ui/TitleBar.h"
#include "appearance/TextContrast.h"
#include "appearance/ui/SectionColourPanel.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/TrayIcon.h"
#include "store/Database.h"

#include <QAction>
#include <QSignalSpy>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace vk;

namespace {
// A request a test hands through the shell: the section whose index it
// names takes it.
struct Probe {
    // Compared with the serving section's own index, so a request names exactly one section, or
    // none.
    int section;
};

// A view one section provides to the others.
struct NotesView {};

// A section as the later parts build them: search field, grid, buttons.
class FakeSection : public Section {
public:
    // Every section index except the options one gets one of these, so the window's own code
    // drives them as it would real sections.
    FakeSection(Shell &shell, int index) : Section(shell, index)
    {
        auto *l = new QVBoxLayout(this);
        search = new QLineEdit(this);
        grid = new QTableWidget(6, 2, this);
        // Iterating over the addresses of the five members lets one loop create and lay out every
        // button.
        for (QToolButton **b : {&add, &del, &mod, &print, &hint}) {
            *b = new QToolButton(this);
            l->addWidget(*b);
        }
        l->addWidget(search);
        l->addWidget(grid);
        // Hooks the shared table menu to this grid, the grid the table menu and wheel checks act
        // on.
        attachTableMenu(grid);
        // Starts the grid at row 0, so the wheel check can count rows from a known place.
        grid->setCurrentCell(0, 0);
        // The counters only record clicks; the table menu check reads them to see which section's
        // button a menu action pressed.
        connect(mod, &QToolButton::clicked, this, [this] { ++modified; });
        connect(add, &QToolButton::clicked, this, [this] { ++added; });
        // The handler claims only a Probe naming this section and returns false for others, so the
        // check can tell which section took a request.
        serve<Probe>([this](const Probe &p) {
            if (p.section != this->index())
                return false;
            ++probed;
            return true;
        });
    }
    void readOnlyChanged(bool on) override { readOnly = on; }
    QWidget *entryField() override { return search; }
    QList<QWidget *> focusColouredFields() override { return {search}; }
    QAbstractButton *addButton() override { return add; }
    QAbstractButton *deleteButton() override { return del; }
    QAbstractButton *modifyButton() override { return mod; }
    QAbstractButton *printButton() override { return print; }
    QAbstractButton *hintButton() override { return hint; }

    QLineEdit *search;
    QTableWidget *grid;
    QToolButton *add, *del, *mod, *print, *hint;
    // Bumped by clicks on the modify button; read by the table menu check.
    int modified = 0;
    int added = 0;
    int probed = 0;
    bool readOnly = false;
};

// dynamic_cast gives nullptr for the options section, which the factory leaves to the window and
// is not a FakeSection.
FakeSection *fake(MainWindow &w, int i) { return dynamic_cast<FakeSection *>(w.section(i)); }
// Menu actions are found by object name; an unknown name gives nullptr.
QAction *action(MainWindow &w, const char *name) { return w.tableMenu()->findChild<QAction *>(name); }
} // namespace

class TestShellBehaviour : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Returning nullptr for SecSetup leaves that index to the window. The checks still reach a
        // section there and its option widgets, so only the options page is the program's own.
        MainWindow::setSectionFactory([](int i, Shell &shell) -> Section * {
            return i == SecSetup ? nullptr : new FakeSection(shell, i);
        });
    }
    // Clears the factory so nothing built after these checks gets fake sections.
    void cleanupTestCase() { MainWindow::setSectionFactory(nullptr); }

    void searchFieldsTakeTheSectionColourWhileFocused()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        w.activateWindow();
        w.setActiveSection(SecContacts);
        FakeSection *s = fake(w, SecContacts);
        // QTRY_VERIFY waits, since focus reaches the entry field through the event loop after the
        // section changes.
        QTRY_VERIFY(s->search->hasFocus()); // field of entry
        QCOMPARE(s->search->palette().color(QPalette::Base), SectionColours::standard().color(SecContacts));
        s->grid->setFocus();
        QTRY_VERIFY(!s->search->hasFocus());
        // Once focus leaves, the field goes back to plain white, not to the section colour.
        QCOMPARE(s->search->palette().color(QPalette::Base), QColor(Qt::white));

        // The focus may reach a field before its section is the current one
        // (a link from "Lista" to "Contatti", the tab being changed): the
        // field wears its own section's colour all the same.
        for (int from : {int(SecToDo), int(SecToday)}) {
            // Another section is in front while the Contacts field gets focus, so the colour must
            // come from the field's own section, not the active one.
            w.setActiveSection(from);
            // The focus event is sent directly because the field's tab is not shown, so real focus
            // could not reach it.
            QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
            QApplication::sendEvent(s->search, &in);
            QCOMPARE(s->search->palette().color(QPalette::Base), SectionColours::standard().color(SecContacts));
            // The text and placeholder colours are checked against the new base so that a dark
            // section colour still leaves them readable.
            for (QPalette::ColorRole role : {QPalette::Text, QPalette::PlaceholderText})
                QVERIFY(contrastRatio(s->search->palette().color(role), s->search->palette().color(QPalette::Base))
                        >= ReadableContrast);
            // The matching FocusOut resets the field before the next pass, so each pass starts
            // from white.
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QApplication::sendEvent(s->search, &out);
        }
    }

    void wheelMovesTheGridOneRowPerNotch()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        FakeSection *s = fake(w, SecToday);
        s->grid->setFocus();
        auto wheel = [&](int delta) {
            const QPoint p(10, 10);
            // One notch is 120 units of angle delta; negative means rolling towards the user,
            // which moves down the grid.
            QWheelEvent e(p, s->grid->viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(s->grid->viewport(), &e);
        };
        // Rows are traced from 0: one notch down goes to row 1, two notches (-240) go to row 3,
        // and one notch up (+120) comes back to row 2.
        wheel(-120);
        QCOMPARE(s->grid->currentRow(), 1);
        wheel(-240);
        QCOMPARE(s->grid->currentRow(), 3);
        wheel(120);
        QCOMPARE(s->grid->currentRow(), 2);
    }

    void tableMenuFollowsTheActiveSection()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        w.setActiveSection(SecYear);
        FakeSection *s = fake(w, SecYear);
        auto open = [&] {
            // Emitting aboutToShow runs the menu's refresh of its enabled states without popping
            // the menu up.
            emit w.tableMenu()->aboutToShow();
        };
        // With the section's delete button disabled, the menu disables both "Elimina1" and
        // "Modifica1", so modify follows the delete button here.
        s->del->setEnabled(false);
        open();
        QVERIFY(!action(w, "Elimina1")->isEnabled());
        QVERIFY(!action(w, "Modifica1")->isEnabled());
        s->del->setEnabled(true);
        open();
        QVERIFY(action(w, "Elimina1")->isEnabled());
        QVERIFY(action(w, "Modifica1")->isEnabled());
        // Triggering the action clicks the active section's modify button, which bumps its
        // counter.
        action(w, "Modifica1")->trigger();
        QCOMPARE(s->modified, 1);
        // "Settimanale1" adds in the weekly section even though the yearly one is active.
        action(w, "Settimanale1")->trigger();
        QCOMPARE(fake(w, SecWeek)->added, 1);

        // The options section has no table, so the edit actions go off there.
        w.setActiveSection(SecSetup);
        open();
        QVERIFY(!action(w, "Elimina1")->isEnabled());
        QVERIFY(!action(w, "Modifica1")->isEnabled());

        w.setActiveSection(SecYear);
        // With the screen locked, the edit actions and the "Nuovo1" submenu are disabled, yet the
        // items keep their section-colour icons.
        w.state().flags.screenLocked = true;
        open();
        QVERIFY(!action(w, "Elimina1")->isEnabled());
        QVERIFY(!w.tableMenu()->findChild<QMenu *>("Nuovo1")->isEnabled());
        QVERIFY(!action(w, "Giornaliero1")->icon().isNull()); // section-colour square
    }

    // What the parts register with the shell: requests reach the section
    // that serves them (and bring it forward when asked), leave guards can
    // stop the exit until their owner is gone, the read-only switch reaches
    // every part and removes the options tab.
    void partsTalkThroughTheShell()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        Shell &shell = w;
        // request is answered by whichever section's handler returns true; it does not change the
        // active section, which stays SecToday, the one in front after construction.
        QVERIFY(shell.request(Probe{SecNotes}));
        QCOMPARE(fake(w, SecNotes)->probed, 1);
        QCOMPARE(w.activeSection(), int(SecToday));
        // requestAndShow both delivers the request and brings the serving section forward.
        QVERIFY(shell.requestAndShow(Probe{SecContacts}));
        QCOMPARE(w.activeSection(), int(SecContacts));
        QVERIFY(!shell.request(Probe{SecSetup})); // nobody serves it

        // The spy counts terminated signals, so the check can tell an exit that was refused from
        // one that went through.
        QSignalSpy ended(&w, &MainWindow::terminated);
        QList<Leave> asked;
        // The guard is tied to this object's lifetime; the object has no parent and is deleted by
        // hand at the end.
        auto *note = new QObject; // an unsaved note refusing to go
        // The guard records each reason it is asked with and always refuses, so both refreshAll
        // and requestExit must report false.
        shell.addLeaveGuard(note, [&asked](Leave why) {
            asked << why;
            return false;
        });
        QVERIFY(!shell.refreshAll());
        QVERIFY(!w.requestExit());
        // The reasons come in call order: RefreshAll first, then Exit.
        QCOMPARE(asked, (QList<Leave>{Leave::RefreshAll, Leave::Exit}));
        QCOMPARE(ended.count(), 0);

        // Read-only reaches every section through readOnlyChanged and hides the options tab.
        shell.setReadOnly(true);
        QVERIFY(fake(w, SecShot)->readOnly);
        QVERIFY(fake(w, SecToDo)->readOnly);
        QVERIFY(!w.pages()->isTabVisible(SecSetup));
        // In read-only mode, asking for the table menu shows nothing.
        w.showTableMenu(QPoint(10, 10));
        QVERIFY(!w.tableMenu()->isVisible());

        // Once the guard's owner is gone its guard no longer counts, so the exit goes through and
        // terminated is emitted once.
        delete note;
        QVERIFY(w.requestExit());
        QCOMPARE(ended.count(), 1);
    }

    // A part shows another's section without naming its index: by a view
    // that section provides, or by a widget it holds. Something in no
    // section, or a view nobody provides, moves nothing.
    void partsShowSectionsByViewOrWidget()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        Shell &shell = w;
        NotesView view;
        // Registers the view as belonging to the notes section; before it is shown, the front
        // section is still another one, so viewInFront is false.
        shell.provide<NotesView>(fake(w, SecNotes), &view);
        QVERIFY(!shell.viewInFront<NotesView>());
        shell.showView<NotesView>();
        QCOMPARE(w.activeSection(), int(SecNotes));
        QVERIFY(shell.viewInFront<NotesView>());

        // Any widget inside a section brings that section forward; after that, every widget of it
        // is in front and the notes view is not.
        shell.bringForward(fake(w, SecContacts)->grid);
        QCOMPARE(w.activeSection(), int(SecContacts));
        QVERIFY(shell.inFront(fake(w, SecContacts)->search));
        QVERIFY(!shell.viewInFront<NotesView>());

        // This object has no parent section, and no section provides a Probe view. Both calls
        // leave Contacts in front, and both in-front queries are false.
        QObject loose;
        shell.bringForward(&loose);
        shell.showView<Probe>();
        QCOMPARE(w.activeSection(), int(SecContacts));
        QVERIFY(!shell.inFront(&loose));
        QVERIFY(!shell.viewInFront<Probe>());
    }

    void hintButtonsHideAndComeBack()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        {
            // The first window lives in its own scope, so it is gone before the second one is
            // built in the same program dir.
            MainWindow w;
            test::comeForward(w);
            auto *box = w.findChild<QCheckBox *>("CheckBoxHideTips");
            QVERIFY(box);
            box->click();
            // Every fake section, indices below SecSetup, and the options section's own hint
            // button are hidden, and the setting is stored.
            for (int i = 0; i < SecSetup; ++i)
                QVERIFY(fake(w, i)->hint->isHidden());
            QVERIFY(w.section(SecSetup)->hintButton()->isHidden());
            QVERIFY(w.state().settings().hidetips);
        }
        MainWindow w;
        // Checked before comeForward: the hint state is already taken from the stored setting when
        // the window is built.
        QVERIFY(fake(w, SecNotes)->hint->isHidden());
        test::comeForward(w);
        // A second click on the same box turns the hints back on and clears the stored flag.
        w.findChild<QCheckBox *>("CheckBoxHideTips")->click();
        QVERIFY(!fake(w, SecNotes)->hint->isHidden());
        QVERIFY(!w.section(SecSetup)->hintButton()->isHidden());
        QVERIFY(!w.state().settings().hidetips);
    }

    void colourChoiceAndRestore()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        // The options section is in front, so the window's title bar wears the options colour
        // throughout.
        w.setActiveSection(SecSetup);
        const QColor options = SectionColours::standard().color(SecSetup);
        // The responder stands in for the colour chooser and answers at once with a fixed colour.
        Choosers::setResponder([](const Choosers::Request &) { return Choosers::Answer{{}, QColor(0x10, 0x20, 0x30)}; });
        w.findChild<QToolButton *>("SpeedButton_TaskColor")->click();
        Choosers::setResponder(nullptr);
        // Stored, and the agenda's frame shows it; the window keeps the options colour.
        QCOMPARE(w.state().settings().colours[SecToday], QStringLiteral("$00302010"));
        QCOMPARE(w.framePanel(SecToday)->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
        QCOMPARE(w.titleBar()->panel()->palette().color(QPalette::Window), options);
        auto *swatch = w.findChild<QFrame *>("Panel_TodayColor");
        QCOMPARE(swatch->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));

        // Cancelling the chooser changes nothing.
        Choosers::setResponder([](const Choosers::Request &) { return Choosers::Answer{}; });
        w.findChild<QToolButton *>("SpeedButton_OptionColor")->click();
        Choosers::setResponder(nullptr);
        QCOMPARE(w.titleBar()->panel()->palette().color(QPalette::Window), options);

        // The queued false answers no to the restore question, so the colours stay. On the next
        // click nothing is queued, and the restore goes through.
        rec.answers << false;
        w.findChild<QToolButton *>("SpeedButtonRestoreColor")->click();
        QCOMPARE(rec.lastText(), QStringLiteral("Nostalgia del vecchio look?"));
        QCOMPARE(w.state().settings().colours[SecToday], QStringLiteral("$00302010"));
        w.findChild<QToolButton *>("SpeedButtonRestoreColor")->click();
        QCOMPARE(w.state().settings().colours[SecToday], QStringLiteral("$00CE9D9D"));
    }

    void colourSetRoundTrip()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        // The file name has a space in it, and the overwrite message must quote it with native
        // separators.
        const QString file = dir.file("miei colori.clr");
        // One responder serves every chooser: colour requests get white, and file requests get
        // this path after their titles are checked.
        Choosers::setResponder([&](const Choosers::Request &r) {
            if (r.kind == Choosers::Kind::Colour)
                return Choosers::Answer{{}, QColor(Qt::white)};
            // QVERIFY returns void on failure, so it runs inside its own lambda; the outer lambda
            // must return an Answer.
            [&] { QVERIFY(r.title == "Salva set di colori" || r.title == "Apri set di colori"); }();
            return Choosers::Answer{file, {}};
        });
        // Sets the shot colour to white before saving, so that loading the set later has a visible
        // effect.
        w.findChild<QToolButton *>("SpeedButton_ShotColor")->click();
        w.findChild<QToolButton *>("SpeedButtonSalvaColori")->click();
        QVERIFY(QFile::exists(file));
        // Saving again asks before overwriting.
        rec.answers << false;
        w.findChild<QToolButton *>("SpeedButtonSalvaColori")->click();
        QCOMPARE(rec.lastText(), QStringLiteral("Sovrascrivere \"%1\"?").arg(QDir::toNativeSeparators(file)));

        // Answers yes to the restore question, so the shot colour is back to the default before
        // the set is opened.
        rec.answers << true;
        w.findChild<QToolButton *>("SpeedButtonRestoreColor")->click();
        QCOMPARE(w.state().settings().colours[SecShot], QStringLiteral("$00A6A6D2"));
        w.findChild<QToolButton *>("SpeedButtonApriColori")->click();
        QCOMPARE(w.state().settings().colours[SecShot], QStringLiteral("clWhite"));

        // A broken set: message, nothing stored, swatches as stored.
        QFile bad(file);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Two lines are too few for a colour set, so opening it must fail.
        bad.write("clRed\nclRed\n");
        bad.close();
        const int before = rec.count();
        w.findChild<QToolButton *>("SpeedButtonApriColori")->click();
        Choosers::setResponder(nullptr);
        // Exactly one new message, an error; the stored colour and the swatch keep the value
        // loaded before.
        QCOMPARE(rec.count(), before + 1);
        QCOMPARE(rec.asked.last().kind, Messages::Kind::Error);
        QCOMPARE(w.state().settings().colours[SecShot], QStringLiteral("clWhite"));
        QCOMPARE(w.findChild<QFrame *>("Panel_ShotColor")->palette().color(QPalette::Window), QColor(Qt::white));
    }

    // The window is dragged by its title bar and frames and their own
    // labels; a label inside a section (a side counter) keeps its mouse,
    // and a modal dialog opening in the middle of a drag ends it.
    void dragsOnlyByItsPanelsAndNeverPastAModalDialog()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        w.move(100, 100);
        // Moves carry the left button as held; presses hold it; releases leave no button held.
        auto mouse = [](QWidget *target, QEvent::Type type, const QPoint &at) {
            QMouseEvent e(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &e);
        };
        const QPoint start = w.pos();
        // A label parented to a section stands for a side counter: drags on it must not move the
        // window.
        auto *counter = new QLabel(QStringLiteral("Giornalieri: 0"), fake(w, SecToday));
        counter->setGeometry(0, 0, 100, 20);
        counter->show();
        mouse(counter, QEvent::MouseButtonPress, QPoint(5, 5));
        mouse(counter, QEvent::MouseMove, QPoint(45, 35));
        mouse(counter, QEvent::MouseButtonRelease, QPoint(45, 35));
        QCOMPARE(w.pos(), start);

        // The title bar's middle picture (a label of its own) drags.
        QWidget *bar = w.titleBar()->panel();
        // Three pixels down from the middle of the title bar, where the bar's own picture label
        // sits.
        const QPoint grip(bar->width() / 2, 3);
        mouse(bar, QEvent::MouseButtonPress, grip);
        mouse(bar, QEvent::MouseMove, grip + QPoint(40, 30));
        mouse(bar, QEvent::MouseButtonRelease, grip + QPoint(40, 30));
        // The window moves by exactly the mouse delta, (40, 30).
        QCOMPARE(w.pos(), start + QPoint(40, 30));

        mouse(bar, QEvent::MouseButtonPress, grip);
        // WindowBlocked is what the window receives when a modal dialog opens; the later move must
        // be ignored, so the position stays at the first drag's end.
        QEvent blocked(QEvent::WindowBlocked);
        QApplication::sendEvent(&w, &blocked);
        mouse(bar, QEvent::MouseMove, grip + QPoint(25, 25));
        QCOMPARE(w.pos(), start + QPoint(40, 30));
    }

    void dialogsFollowScaleAndColourAndCloseOnEsc()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        w.setActiveSection(SecContacts);
        // Measures the width of an identical dialog at the default scale, in a throwaway dialog,
        // to compare against.
        const int normal = [&w] {
            Dialog d(&w);
            d.body()->layout()->addWidget(new QLabel("Prova di testo abbastanza lunga"));
            d.show();
            return d.width();
        }();
        auto *scale = w.findChild<QComboBox *>("ComboBoxScala");
        // Index 5 of the scale combo gives 150; activated is emitted by hand because
        // setCurrentIndex does not emit it.
        scale->setCurrentIndex(5);
        emit scale->activated(5);
        QCOMPARE(w.state().dialogScale(), 150);
        QCOMPARE(w.state().settings().scalaIndex, 5);

        Dialog d(&w);
        d.setTitle("Prova");
        d.body()->layout()->addWidget(new QLabel("Prova di testo abbastanza lunga"));
        d.show();
        QCOMPARE(d.appliedScale(), 150);
        // At 150 the dialog must be at least 14/10 of the unscaled width.
        QVERIFY(d.width() >= normal * 14 / 10);
        QVERIFY(d.windowFlags() & Qt::FramelessWindowHint);
        // The dialog's title panel takes the colour of the section in front, Contacts here.
        QCOMPARE(d.titlePanel()->palette().color(QPalette::Window), SectionColours::standard().color(SecContacts));
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        // Escape closes the frameless dialog as Rejected.
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestShellBehaviour)
#include "tst_shellbehaviour.moc"
