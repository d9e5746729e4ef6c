#include "MainWindowDriver.h"
#include "MessageRecorder.h"
#include "StandaloneShell.h"
#include "TestSupport.h"
#include "Widgets.h"

#include "app/ui/LockScreen.h"
#include "app/ui/MainWindow.h"
#include "app/ui/SpecialMenu.h"
#include "app/ui/TitleBar.h"
#include "shell/ui/Section.h"
#include "platform/ui/TrayIcon.h"
#include "reminders/ReminderRequests.h"
#include "reminders/ui/ReminderPart.h"
#include "store/Database.h"
#include "store/PasswordHash.h"
#include "store/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace vk;

namespace {
// Hashes for the tests are quick to check; the program's own are slow.
constexpr int Quick = 50;

using vk::test::child;

QLineEdit *newPassword(MainWindow &w) { return child<QLineEdit>(w, "Edit_ImpostaPSW"); }
QLineEdit *lockField(MainWindow &w) { return child<QLineEdit>(w, "Edit_PSW"); }
QWidget *lockScreen(MainWindow &w) { return child<QWidget>(w, "Panel_PSW"); }
bool locked(MainWindow &w) { return w.state().flags.screenLocked && lockScreen(w)->isVisible(); }
QString storedPassword(MainWindow &w) { return SettingsStore(*w.state().database()).load().psw; }

void storeSettings(MainWindow &w, const QString &psw, bool blocco, bool readOnlyOffered)
{
    SettingsStore st(*w.state().database());
    st.set(&Settings::psw, psw);
    st.set(&Settings::blocco, blocco);
    st.set(&Settings::solalettura, readOnlyOffered);
    w.reloadSettings();
}

void openSpecialMenu(MainWindow &w)
{
    w.setActiveSection(SecSetup);
    child<QToolButton>(w, "SpeedButton_VaiSpeciale")->click();
}

// Keys as the keyboard sends them: one character (two UTF-16 units for an
// emoji) per key press.
void typeKeys(MainWindow &w, const QString &text)
{
    for (char32_t code : text.toUcs4()) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&code, 1));
        QApplication::sendEvent(lockField(w), &press);
    }
}

// Types into the lock screen one key at a time, each key's check given the
// time to finish; true when the lock went at the last key and not before.
bool unlocksAtLastKey(MainWindow &w, const QString &text)
{
    const QList<uint> codes = text.toUcs4();
    for (int i = 0; i < codes.size(); ++i) {
        if (!locked(w))
            return false;
        QTest::qWait(i + 1 < codes.size() ? 5 : 0);
        typeKeys(w, QString::fromUcs4(reinterpret_cast<const char32_t *>(&codes[i]), 1));
    }
    return QTest::qWaitFor([&] { return !locked(w); }, 5000);
}

void lockWithButton(MainWindow &w)
{
    openSpecialMenu(w);
    child<QToolButton>(w, "SpeedButton_PSW")->click();
}
} // namespace

class TestScreenLock : public QObject {
    Q_OBJECT
private slots:

    // A new password is asked twice: a different second entry keeps the
    // previous one (or none) and says which; the same one is stored as a
    // hash, never as typed.
    void settingConfirmingAndMismatch()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        openSpecialMenu(w);
        auto *close = child<QToolButton>(w, "SpeedButtonCloseSpecial");
        auto *lock = child<QToolButton>(w, "SpeedButton_PSW");
        QVERIFY(!lock->isEnabled());

        QTest::keyClicks(newPassword(w), "Prima");
        QVERIFY(lock->isEnabled());
        QCOMPARE(close->text(), QString("Conferma PASSWORD"));
        rec.inputs << "prima";
        close->click();
        QCOMPARE(rec.asked.at(rec.count() - 2).text, QString("Ridigita la nuova password"));
        QCOMPARE(rec.lastText(), QString("Conferma password NON superata!\rNon hai impostato NESSUNA password!"));
        QVERIFY(storedPassword(w).isEmpty());
        QVERIFY(newPassword(w)->text().isEmpty());
        QVERIFY(!child<QWidget>(w, "Panel_special")->isVisible());

        openSpecialMenu(w);
        QTest::keyClicks(newPassword(w), "Prima");
        rec.inputs << "Prima";
        close->click();
        QCOMPARE(rec.lastText(), QString("Nuova password CONFERMATA!"));
        const QString first = storedPassword(w);
        QVERIFY(password::isHash(first) && password::verify("Prima", first));
        QVERIFY(!first.contains("Prima"));
        QVERIFY(newPassword(w)->text().isEmpty()); // the settings never show it
        QVERIFY(lock->isEnabled());

        openSpecialMenu(w);
        QTest::keyClicks(newPassword(w), "Seconda");
        rec.inputs << "Secondaa";
        close->click();
        QCOMPARE(rec.lastText(), QString("Conferma password NON superata!\rHo ripristinato la password PRECEDENTE!"));
        QCOMPARE(storedPassword(w), first);

        // The exit procedure confirms a password left in the field.
        openSpecialMenu(w);
        QTest::keyClicks(newPassword(w), "Seconda");
        rec.inputs << "Seconda";
        rec.answers << false; // "Allarme a tempo": stay
        w.requestExit();
        QVERIFY(password::verify("Seconda", storedPassword(w)));
    }

    // Emptying the field with the keyboard, or "Nessuna password", takes
    // the password away at once and disables what needs one.
    void clearing_data()
    {
        QTest::addColumn<bool>("withButton");
        QTest::newRow("emptied field") << false;
        QTest::newRow("Nessuna password") << true;
    }
    void clearing()
    {
        QFETCH(bool, withButton);
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        storeSettings(w, password::hash("Vecchia", Quick), true, true);
        const int shown = rec.count(); // the creation report
        openSpecialMenu(w);
        if (withButton) {
            child<QToolButton>(w, "SpeedButtonClearPSW")->click();
        } else {
            QTest::keyClicks(newPassword(w), "x");
            QTest::keyClick(newPassword(w), Qt::Key_Backspace);
        }
        QVERIFY(storedPassword(w).isEmpty());
        QVERIFY(!child<QToolButton>(w, "SpeedButton_PSW")->isEnabled());
        QVERIFY(!child<QToolButton>(w, "SpeedButtonClearPSW")->isEnabled());
        QVERIFY(!child<QCheckBox>(w, "CheckBox_SolaLettura")->isEnabled());
        QCOMPARE(rec.count(), shown); // no question
        // Without a password "Blocca" is nothing.
        w.findChild<SpecialMenu *>()->closeMenu();
        QVERIFY(!w.state().flags.screenLocked);
    }

    // The lock screen covers the whole window and keeps the keyboard; a
    // wrong text (other case, longer, shorter) leaves it up without a word;
    // the exact password lifts it at the key that completes it.
    void lockAndUnlock_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("letters") << "Segreta1";
        QTest::newRow("thirty of any script") << QString::fromUtf8("🇮🇹àèìòù€ßçñøåæœ日本語ЖЩЯΩλ😀🔒👍🏽ab123");
    }
    void lockAndUnlock()
    {
        QFETCH(QString, password);
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        w.activateWindow();
        storeSettings(w, password::hash(password, Quick), false, false);
        const int shown = rec.count(); // the creation report
        lockWithButton(w);
        QVERIFY(locked(w));
        QCOMPARE(lockScreen(w)->geometry(), w.rect());
        QVERIFY(!child<QWidget>(w, "SpeedButton_SolaLettura")->isVisible());
        QTRY_VERIFY(lockField(w)->hasFocus());
        // Nothing behind it takes the keyboard.
        w.setActiveSection(SecShot);
        QVERIFY(lockField(w)->hasFocus());
        QWidget *behind = w.section(SecShot)->entryField();
        QVERIFY(behind && behind->focusPolicy() != Qt::NoFocus);
        behind->setFocus();
        QVERIFY(lockField(w)->hasFocus());
        QCOMPARE(lockField(w)->palette().color(QPalette::Base), SectionColours::standard().color(SecShot));

        for (const QString &wrong : {password.toUpper(), password.chopped(1), password + "x"}) {
            lockField(w)->setText(wrong);
            QTest::qWait(50);
            QVERIFY(locked(w));
        }
        lockField(w)->clear();
        // A key typed after the password before its check is over keeps the
        // lock; taking it back unlocks. (A password of the greatest length
        // takes no further key.)
        if (password::length(password) < password::MaxLength) {
            typeKeys(w, password + "x");
            QTest::qWait(200);
            QVERIFY(locked(w));
            QTest::keyClick(lockField(w), Qt::Key_Backspace);
            QTRY_VERIFY(!locked(w));
            QVERIFY(lockField(w)->text().isEmpty());
            lockWithButton(w);
        }
        QVERIFY(unlocksAtLastKey(w, password));
        QVERIFY(lockField(w)->text().isEmpty());
        QVERIFY(!w.readOnly());
        QCOMPARE(rec.count(), shown); // no word about wrong passwords
    }

    // "Sola lettura" lets the data be seen without any editing; the way back
    // is the lock and the password.
    void readOnlyEntryAndBack()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        storeSettings(w, password::hash("Segreta", Quick), false, true);
        lockWithButton(w);
        auto *readOnly = child<QToolButton>(w, "SpeedButton_SolaLettura");
        QVERIFY(readOnly->isVisible());
        readOnly->click();
        QVERIFY(!w.state().flags.screenLocked);
        QVERIFY(!lockScreen(w)->isVisible());
        QVERIFY(w.readOnly());
        QVERIFY(!w.pages()->isTabVisible(SecSetup));
        QCOMPARE(w.activeSection(), int(SecToday));
        QVERIFY(!child<QWidget>(w, "panel_today")->isVisible());
        QVERIFY(!child<QWidget>(w, "Panel_Shot")->isVisibleTo(&w));
        // No group is added or removed in any section.
        for (const char *name : {"SpeedButton_AddGroup", "SpeedButtonDelGroup", "SpeedButtonAddGroup_Note",
                                 "SpeedButtonDelGroup_Note"})
            QVERIFY2(!child<QWidget>(w, name)->isVisibleTo(&w), name);

        // Going to the tray locks again, even without "Blocca all'avvio".
        w.titleBar()->minimizeButton()->click();
        QVERIFY(w.state().flags.screenLocked);
        w.restoreFromTray();
        test::comeForward(w);
        QVERIFY(unlocksAtLastKey(w, "Segreta"));
        QVERIFY(!w.readOnly());
        QVERIFY(w.pages()->isTabVisible(SecSetup));
        QVERIFY(child<QWidget>(w, "panel_today")->isVisibleTo(&w));
    }

    // A password with "Blocca all'avvio": the next start is locked before
    // anything shows; going to the tray locks too.
    void restartLockedAndTrayLock()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        {
            MainWindow w;
            storeSettings(w, password::hash("Segreta", Quick), true, false);
        }
        MainWindow w;
        QVERIFY(w.state().flags.screenLocked);
        test::comeForward(w);
        QVERIFY(locked(w));
        // While locked the tray offers to open and to end, nothing else.
        QStringList shown;
        for (QAction *a : w.trayMenu()->actions())
            if (a->isVisible() && !a->isSeparator())
                shown << a->text();
        QCOMPARE(shown, (QStringList{"Apri Velmora Organizer", "Termina"}));
        QVERIFY(unlocksAtLastKey(w, "Segreta"));

        w.titleBar()->minimizeButton()->click();
        QVERIFY(w.state().flags.screenLocked);
        w.restoreFromTray();
        test::comeForward(w);
        QVERIFY(locked(w));
    }

    // The tray's "Termina" ends read-only mode without the timed-alarm
    // question (the agenda's toolbar is gone there); merely offering
    // "Lettura" keeps the question in normal mode.
    void trayTerminaFromReadOnly()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        storeSettings(w, password::hash("Segreta", Quick), false, true);
        SettingsStore(*w.state().database()).writeText("timecheck", "Y");
        w.reloadSettings();
        QSignalSpy ended(&w, &MainWindow::terminated);
        QAction *termina = w.trayMenu()->findChild<QAction *>("Closevelmora1");
        rec.answers << false;
        termina->trigger();
        QCOMPARE(rec.lastText(), QString(" Hey! Se mi termini non potrò avvertirti in orario!\r Sei sicuro di farcela da solo?"));
        QCOMPARE(ended.count(), 0);

        lockWithButton(w);
        child<QToolButton>(w, "SpeedButton_SolaLettura")->click();
        QVERIFY(w.readOnly());
        const int shown = rec.count();
        QVERIFY(termina->isVisible() && termina->isEnabled());
        termina->trigger();
        QCOMPARE(rec.count(), shown);
        QCOMPARE(ended.count(), 1);
    }

    // Locking asks the leave guards (an unsaved note is offered for saving
    // before it can wait behind the lock screen).
    void lockAsksTheLeaveGuardsFirst()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        storeSettings(w, password::hash("Segreta", Quick), false, false);
        QObject owner;
        QList<Leave> asked;
        w.addLeaveGuard(&owner, [&](Leave why) {
            asked << why;
            return true;
        });
        lockWithButton(w);
        QCOMPARE(asked, QList<Leave>{Leave::Lock});
    }

    // Notices held back while locked come after the unlock, as a manual
    // check (showing what they are about).
    void heldBackNoticesAfterUnlock()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        test::RequestLog<RunAdvanceCheck> checks(w);
        storeSettings(w, password::hash("Segreta", Quick), true, false);
        lockWithButton(w);
        auto *reminders = w.findChild<ReminderPart *>(QStringLiteral("Reminders"));
        reminders->setFlag(ReminderHost::Flag::HiddenNoticePending, true);
        QVERIFY(unlocksAtLastKey(w, "Segreta"));
        QCOMPARE(checks.count(), 1);
        QVERIFY(!reminders->flag(ReminderHost::Flag::HiddenNoticePending));
    }

    // A password kept in clear by an older version still unlocks: it is
    // hashed at the start.
    void clearTextPasswordOfAnOlderVersion()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        {
            MainWindow w;
            SettingsStore(*w.state().database()).writeText("psw", "Vecchia");
        }
        MainWindow w;
        QVERIFY(password::isHash(storedPassword(w)));
        test::comeForward(w);
        QVERIFY(locked(w));
        QVERIFY(unlocksAtLastKey(w, "Vecchia"));
    }
};

QTEST_MAIN(TestScreenLock)
#include "tst_screenlock.moc"
