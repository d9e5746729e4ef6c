/*
 * Checks WindowDrag, which lets a frameless window be moved by pressing on the panels it watches.
 * The first test builds a panel by hand. It checks landsOnPanel's verdict on points of that panel
 * and the dragging state across presses and releases. The second test opens three real dialogs
 * with their surroundings replaced by recording objects and stub hooks: a recording archive UI, a
 * message recorder, a Choosers responder and a desktop opener. It collects every button on a drag
 * handle through buttonsOnHandles and checks that each click reaches its button and never starts a
 * drag.
 */
#include "MessageRecorder.h"
#include "TestSupport.h"
#include "../../store/ArchiveTestUi.h"

#include "app/OrganizerArchive.h"
#include "contacts/ui/DialDialog.h"
#include "contacts/ui/ImportContactDialog.h"
#include "platform/gui/Desktop.h"
#include "platform/ui/Choosers.h"
#include "shell/AppState.h"
#include "shell/ui/Dialog.h"
#include "shell/ui/WindowDrag.h"
#include "store/ui/MigrationNoticeDialog.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace vk;

namespace {
// Every enabled, visible button that is a drag handle of the dialog or sits
// on one.
QList<QAbstractButton *> buttonsOnHandles(QWidget *dialog)
{
    QList<QAbstractButton *> buttons;
    // A dialog without a WindowDrag child gives no handles and so an empty list, which the test's
    // non-empty check then rejects.
    auto *drag = dialog->findChild<WindowDrag *>();
    for (QWidget *handle : drag ? drag->handles() : QList<QWidget *>()) {
        QList<QAbstractButton *> here = handle->findChildren<QAbstractButton *>();
        // The handle itself counts when it is a button, and it goes first, ahead of the buttons
        // inside it.
        if (auto *b = qobject_cast<QAbstractButton *>(handle))
            here.prepend(b);
        // Disabled or hidden buttons are skipped, and a button reachable from two handles is
        // listed once.
        for (QAbstractButton *b : here)
            if (b->isEnabled() && b->isVisible() && !buttons.contains(b))
                buttons.append(b);
    }
    return buttons;
}
} // namespace

// A frameless window dragged by its panel: presses on the panel itself and
// on its plain labels drag it, presses on its controls (even disabled ones,
// whose presses reach the panel) are left alone.
class TestWindowDrag : public QObject {
    Q_OBJECT
private slots:
    void dragsOnlyByThePanelAndItsLabels()
    {
        // A frameless window has no title bar, so the panel is the only place to drag it from.
        QWidget window(nullptr, Qt::FramelessWindowHint);
        auto *panel = new QWidget(&window);
        auto *row = new QHBoxLayout(panel);
        auto *label = new QLabel(QStringLiteral("Titolo"), panel);
        auto *selectable = new QLabel(QStringLiteral("testo da copiare"), panel);
        selectable->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto *button = new QToolButton(panel);
        button->setEnabled(false);
        auto *field = new QLineEdit(panel);
        row->addWidget(label);
        row->addWidget(selectable);
        row->addWidget(button);
        row->addWidget(field);
        row->addStretch(1);
        // The panel is 600 wide, so the point at x 595 falls in the stretch after the four
        // widgets, on bare panel.
        panel->resize(600, 40);
        window.resize(600, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WindowDrag drag(&window);
        // The helper is created only after the window is exposed, and it is told which widget acts
        // as the drag panel.
        drag.watch(panel);

        // Child geometry is relative to the panel, so these centres are points in the panel's own
        // coordinates.
        auto centre = [panel](QWidget *w) { return w->geometry().center(); };
        QVERIFY(WindowDrag::landsOnPanel(panel, centre(label)));
        QVERIFY(WindowDrag::landsOnPanel(panel, QPoint(595, 20)));
        // A label whose text the mouse can select counts as a control, unlike the plain title
        // label.
        QVERIFY(!WindowDrag::landsOnPanel(panel, centre(selectable)));
        // Even a disabled button's area does not count as panel for landsOnPanel.
        QVERIFY(!WindowDrag::landsOnPanel(panel, centre(button)));
        QVERIFY(!WindowDrag::landsOnPanel(panel, centre(field)));

        // A press on the disabled button reaches the panel: no drag starts.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!drag.dragging());
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(2, 2));
        // A press on the label starts one (by hand where no window manager moves it).
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(drag.dragging());
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(2, 2));
        // Releasing the button ends the drag.
        QVERIFY(!drag.dragging());
    }

    // A click on any button registered as a drag handle, or lying on one,
    // runs the button's action: the drag filter never eats it.
    void everyButtonOnAHandleKeepsItsClick_data()
    {
        // The row names are dialog titles; the column value picks which dialog the test builds.
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Telefona al contatto") << "dial";
        QTest::newRow("Importa contatti") << "import";
        QTest::newRow("Migrazione") << "migration";
    }
    void everyButtonOnAHandleKeepsItsClick()
    {
        QFETCH(QString, dialog);
        // ProgramDir gives a throwaway program folder, and the archive opened in it supplies the
        // database and settings the dialogs are given.
        test::ProgramDir pd;
        test::RecordingArchiveUi archiveUi;
        test::MessageRecorder messages;
        // Any question that goes through the recorder is answered with false.
        messages.defaultAnswer = false;
        // Every chooser request gets an empty Answer and every URL opening reports success, so
        // nothing outside the test appears; both hooks are cleared at the end.
        Choosers::setResponder([](const Choosers::Request &) { return Choosers::Answer{}; });
        desktop::setOpener([](const QUrl &) { return true; });
        AppState state;
        auto archive = organizer::makeArchive(archiveUi);
        archive->open(pd.path());
        state.setArchive(std::move(archive));
        // Settings are read only once the archive has been handed to the state.
        state.readSettings();

        std::unique_ptr<Dialog> d;
        if (dialog == "dial")
            d = std::make_unique<DialDialog>(state, QStringLiteral("Mario Rossi"),
                                             QStringList{QStringLiteral("06 1234567")});
        else if (dialog == "import")
            d = std::make_unique<ImportContactDialog>(*state.database(), QStringList(), pd.path(), QDate(2026, 2, 13));
        else
            d = std::make_unique<MigrationNoticeDialog>();
        d->setModal(false);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        const QList<QAbstractButton *> buttons = buttonsOnHandles(d.get());
        // At least one button must sit on a handle, or the loop below would prove nothing.
        QVERIFY(!buttons.isEmpty());
        if (dialog == "dial")
            QVERIFY(buttons.contains(d->findChild<QAbstractButton *>("SpeedButtonSkype")));
        for (QAbstractButton *b : buttons) {
            // If an earlier click hid the dialog, it is shown again so the next button can still
            // be clicked.
            if (!d->isVisible())
                d->show();
            QSignalSpy clicks(b, &QAbstractButton::clicked);
            // The click lands on the button's centre, which lies on the handle it belongs to.
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            // On failure the message names the button by object name and text.
            QVERIFY2(clicks.count() == 1, qPrintable(b->objectName() + " " + b->text()));
            // A WindowDrag child must exist here, since buttonsOnHandles found one for the list to
            // be non-empty.
            QVERIFY(!d->findChild<WindowDrag *>()->dragging());
            // This button opens a popup menu, which is waited for and closed so it cannot catch
            // the clicks on the buttons that follow.
            if (b->objectName() == "SpeedButtonSkype") {
                auto *menu = d->findChild<QMenu *>("PopupMenu_Skype");
                QTRY_VERIFY(menu->isVisible());
                menu->close();
            }
        }
        // Passing nullptr removes both hooks, so later tests see the normal behaviour.
        Choosers::setResponder(nullptr);
        desktop::setOpener(nullptr);
    }
};

QTEST_MAIN(TestWindowDrag)
#include "tst_windowdrag.moc"
