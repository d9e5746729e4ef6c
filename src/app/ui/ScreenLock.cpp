#include "app/ui/ScreenLock.h"

#include "app/ui/LockScreen.h"
#include "app/ui/PasswordSettings.h"
#include "app/ui/SpecialMenu.h"
#include "reminders/ReminderRequests.h"
#include "shell/ui/Shell.h"
#include "store/PasswordCheck.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>

namespace vk {

ScreenLock::ScreenLock(Shell &shell, SpecialMenu *menu)
    : QObject(shell.dialogParent()), m_shell(shell), m_menu(menu), m_window(shell.dialogParent())
{
    m_screen = new LockScreen(m_window);
    m_check = new PasswordCheck(this);
    connect(m_check, &PasswordCheck::matched, this, [this] {
        if (locked())
            unlock();
    });
    if (QGroupBox *box = shell.specialGroup(QStringLiteral("GroupBox_Password")); box && menu) {
        m_passwords = new PasswordSettings(shell, box, *menu);
        connect(m_passwords, &PasswordSettings::lockRequested, this, &ScreenLock::lockNow);
    }
    connect(m_screen, &LockScreen::typed, this, &ScreenLock::typed);
    connect(m_screen, &LockScreen::readOnlyChosen, this, &ScreenLock::enterReadOnly);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { keepFocus(now); });
}

ScreenLock::~ScreenLock() = default;

bool ScreenLock::locked() const { return m_shell.state().flags.screenLocked; }

void ScreenLock::settingsLoaded()
{
    if (m_passwords)
        m_passwords->settingsLoaded();
}

void ScreenLock::lockNow()
{
    m_shell.mayLeave(Leave::Lock);
    if (m_menu)
        m_menu->closeMenu();
    if (m_shell.state().settings().psw.isEmpty())
        return;
    engage();
    m_shell.reloadSettings();
}

void ScreenLock::engage()
{
    m_shell.state().flags.screenLocked = true;
    recolour();
    m_screen->cover(m_shell.state().settings().solalettura);
}

void ScreenLock::release()
{
    m_check->cancel();
    m_screen->uncover();
    m_shell.state().flags.screenLocked = false;
}

void ScreenLock::typed(const QString &text)
{
    if (!locked() || text.isEmpty())
        m_check->cancel();
    else
        m_check->offer(text, m_shell.state().settings().psw);
}

void ScreenLock::unlock()
{
    release();
    m_shell.setReadOnly(false);
    m_shell.runTabChange();
    showHeldBackNotices();
}

void ScreenLock::enterReadOnly()
{
    if (!locked())
        return;
    m_shell.setReadOnly(true);
    release();
    m_shell.runTabChange();
    showHeldBackNotices();
}

void ScreenLock::showHeldBackNotices()
{
    m_shell.request(ShowHeldBackNotices{});
}

void ScreenLock::firstAppearance()
{
    // Locked at start (a password and "Blocca all'avvio"): the lock screen
    // is up before the window shows anything.
    if (locked())
        engage();
}

void ScreenLock::minimizingToTray()
{
    // Read-only mode has no "Blocca" (the options tab is gone): going to the
    // tray is its way back to the lock screen, with or without "Blocca
    // all'avvio".
    const Settings &s = m_shell.state().settings();
    if (!locked() && !s.psw.isEmpty() && (s.blocco || m_shell.readOnly()))
        lockNow();
}

void ScreenLock::tabChanged(int)
{
    if (!locked())
        return;
    recolour();
    m_screen->field()->setFocus(Qt::OtherFocusReason);
}

void ScreenLock::layoutChanged()
{
    if (m_screen->covering()) {
        m_screen->fitWindow();
        m_screen->raise();
    }
}

void ScreenLock::recolour()
{
    m_screen->setColours(m_shell.state().currentColor(), m_shell.state().tabFontColor);
}

void ScreenLock::keepFocus(QWidget *now)
{
    // The focus also moves while the window is destroyed, when its shell is
    // gone already.
    if (!Shell::of(m_window))
        return;
    // Nothing behind the lock screen takes the keyboard.
    if (locked() && m_screen->covering() && now && now->window() == m_window && !m_screen->isAncestorOf(now))
        m_screen->field()->setFocus(Qt::OtherFocusReason);
}

} // namespace vk
