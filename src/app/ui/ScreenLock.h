#pragma once

#include "shell/ui/ShellPart.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace vk {

class LockScreen;
class PasswordCheck;
class PasswordSettings;
class Shell;
class SpecialMenu;

// The password lock and the read-only mode. States: unlocked (normal) ->
// locked (the lock screen covers the window) -> unlocked by the password
// (normal) or read-only (by "Sola lettura" on the lock screen, when
// offered). From read-only the way back is to lock and unlock with the
// password. A start with a password and "Blocca all'avvio" starts locked;
// going to the tray locks under the same condition.
//
// While locked the lock screen keeps the focus in its field and the window
// shows nothing of the data; the password unlocks at the keystroke that
// completes it. Each keystroke's text is compared with the stored hash away
// from the window (PasswordCheck), so typing never waits for the slow hash. Advance notices held back
// while locked are shown after unlocking. Before locking, the leave guards
// are asked, so that no unsaved note waits behind the lock screen (where
// anyone could end the program and decide about it).
class ScreenLock : public QObject, public ShellPart {
    Q_OBJECT
public:
    // menu: the special menu, closed (a new password confirmed) before locking;
    // nullptr when there is none.
    ScreenLock(Shell &shell, SpecialMenu *menu);
    ~ScreenLock() override;

    LockScreen *screen() const { return m_screen; }
    PasswordSettings *passwords() const { return m_passwords; }
    bool locked() const;

    void lockNow();         // SpeedButton_PSWClick
    void unlock();          // the password was typed
    void enterReadOnly();   // SpeedButton_SolaLetturaClick

    // ShellPart
    void settingsLoaded() override;
    void firstAppearance() override;
    void tabChanged(int index) override;
    void layoutChanged() override;
    void minimizingToTray() override;

private:
    void engage();
    void release();
    void typed(const QString &text);
    void recolour();
    void keepFocus(QWidget *now);
    void showHeldBackNotices();

    Shell &m_shell;
    SpecialMenu *m_menu;
    QWidget *m_window;
    LockScreen *m_screen = nullptr;
    PasswordCheck *m_check = nullptr;
    PasswordSettings *m_passwords = nullptr;
};

} // namespace vk
