#pragma once

#include <QObject>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QToolButton;

namespace vk {

class Shell;
class SpecialMenu;

// The "Password" group of the special menu: the new password
// (Edit_ImpostaPSW with "Maschera i caratteri" CheckBox_impostaPSW),
// "Nessuna password" (SpeedButtonClearPSW), "Blocca all'avvio"
// (CheckBox_Blocco), "Blocca" (SpeedButton_PSW) and "Lettura"
// (CheckBox_SolaLettura).
//
// The stored password is a hash (store/PasswordHash.h), so the field never
// shows it: it is empty while a password is set (its placeholder says so)
// and takes a new one. A new password is asked once more when the special
// menu closes. Emptying the field with the keyboard, or "Nessuna password",
// removes the password at once. "Blocca", "Nessuna password" and "Lettura"
// are enabled while a password is set or typed.
class PasswordSettings : public QObject {
    Q_OBJECT
public:
    PasswordSettings(Shell &shell, QGroupBox *box, SpecialMenu &menu);

    QLineEdit *field() const { return m_field; }
    QToolButton *lockButton() const { return m_lock; }

    bool passwordSet() const;
    // Shows the stored settings (LoadSettings).
    void settingsLoaded();
    // The closing of the special menu: a new password is confirmed here.
    void confirmPending();
    // SpeedButtonClearPSWClick and an emptied field: no password any more.
    void clearPassword();

signals:
    void lockRequested();   // SpeedButton_PSW

private:
    void edited(const QString &text);
    void updateControls();
    // Writes the column and reads the settings again; false on an engine error.
    bool storePassword(const QString &stored);

    Shell &m_shell;
    SpecialMenu &m_menu;
    QLineEdit *m_field = nullptr;
    QCheckBox *m_mask = nullptr;
    QToolButton *m_clear = nullptr;
    QCheckBox *m_atStart = nullptr;
    QToolButton *m_lock = nullptr;
    QCheckBox *m_readOnly = nullptr;
    bool m_loading = false;
};

} // namespace vk
