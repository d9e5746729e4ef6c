/*
 * Builds the password group inside the special menu and writes its choices to the settings store.
 * The two checkboxes are stored the moment they change. Typed text marks a pending password on the
 * menu, and confirmPending(), run when the menu closes, asks for it again and then stores only its
 * hash. settingsLoaded() fills the controls from the stored settings under m_loading, so that
 * filling them writes nothing back.
 */
#include "app/ui/PasswordSettings.h"

#include "app/ui/PasswordField.h"
#include "app/ui/SpecialMenu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolButtons.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/Shell.h"
#include "store/PasswordHash.h"
#include "store/Settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

namespace vk {

// The group box is the QObject parent, so this object lives as long as the box does.
PasswordSettings::PasswordSettings(Shell &shell, QGroupBox *box, SpecialMenu &menu)
    : QObject(box), m_shell(shell), m_menu(menu)
{
    auto *grid = new QGridLayout(box);
    m_field = new QLineEdit(box);
    m_field->setObjectName(QStringLiteral("Edit_ImpostaPSW"));
    m_field->setToolTip(QStringLiteral("Parola segreta che permette l'accesso ai propri dati"));
    m_mask = new QCheckBox(box);
    m_mask->setObjectName(QStringLiteral("CheckBox_impostaPSW"));
    makePasswordField(m_field, m_mask);
    m_clear = toolButton(box, QStringLiteral("SpeedButtonClearPSW"), QStringLiteral("clear"),
                         QStringLiteral("Nessuna password"));
    grid->addWidget(m_field, 0, 0);
    grid->addWidget(m_clear, 0, 1);
    grid->addWidget(m_mask, 1, 0, 1, 2);
    m_atStart = new QCheckBox(QStringLiteral("Blocca all'avvio"), box);
    m_atStart->setObjectName(QStringLiteral("CheckBox_Blocco"));
    m_atStart->setToolTip(QStringLiteral("Chiederò la password all'avvio"));
    grid->addWidget(m_atStart, 2, 0, 1, 2);
    m_lock = toolButton(box, QStringLiteral("SpeedButton_PSW"), QStringLiteral("lock"),
                        QStringLiteral("Mi metto subito in modalità di attesa password"), QStringLiteral("Blocca"));
    m_readOnly = new QCheckBox(QStringLiteral("Lettura"), box);
    m_readOnly->setObjectName(QStringLiteral("CheckBox_SolaLettura"));
    m_readOnly->setToolTip(QStringLiteral("Permette di accedere in modalità di sola lettura quando il programma è "
                                          "bloccato da password"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_lock);
    row->addWidget(m_readOnly);
    row->addStretch(1);
    grid->addLayout(row, 3, 0, 1, 2);

    connect(m_field, &QLineEdit::textEdited, this, &PasswordSettings::edited);
    connect(m_clear, &QToolButton::clicked, this, &PasswordSettings::clearPassword);
    connect(m_lock, &QToolButton::clicked, this, &PasswordSettings::lockRequested);
    // Mouse or keyboard: stored at once.
    connect(m_atStart, &QCheckBox::toggled, this, [this](bool on) {
        // settingsLoaded() sets m_loading while it ticks the boxes. Without this check, showing
        // the stored values would write them straight back.
        if (m_loading)
            return;
        guarded(m_field, [&] { m_shell.state().settingsStore().set(&Settings::blocco, on); });
        guarded(m_field, [&] { m_shell.state().readSettings(); });
    });
    connect(m_readOnly, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading)
            return;
        guarded(m_field, [&] { m_shell.state().settingsStore().set(&Settings::solalettura, on); });
        guarded(m_field, [&] { m_shell.state().readSettings(); });
    });
    connect(&menu, &SpecialMenu::closing, this, &PasswordSettings::confirmPending);
    updateControls();
}

bool PasswordSettings::passwordSet() const { return !m_shell.state().settings().psw.isEmpty(); }

void PasswordSettings::settingsLoaded()
{
    m_loading = true;
    const Settings &s = m_shell.state().settings();
    m_atStart->setChecked(s.blocco);
    m_readOnly->setChecked(s.solalettura);
    m_field->setPlaceholderText(passwordSet() ? QStringLiteral("Password impostata")
                                              : QStringLiteral("Nessuna password"));
    m_loading = false;
    updateControls();
}

void PasswordSettings::updateControls()
{
    // A password that is stored, or one that is only typed, is enough to enable "Blocca", "Nessuna
    // password" and "Lettura".
    const bool any = passwordSet() || !m_field->text().isEmpty();
    m_lock->setEnabled(any);
    m_clear->setEnabled(any);
    m_readOnly->setEnabled(any);
    // The menu learns that a typed password is waiting, so that closing the menu, including when
    // the exit closes it, leads to the confirmation.
    m_menu.setPasswordPending(!m_field->text().isEmpty());
}

void PasswordSettings::edited(const QString &text)
{
    // Emptying the field takes the password away at once, without asking.
    if (text.isEmpty()) {
        clearPassword();
        return;
    }
    updateControls();
}

void PasswordSettings::clearPassword()
{
    m_field->clear();
    // The store is written only when a password is stored, so emptying the field when none is set
    // writes nothing.
    if (passwordSet())
        storePassword(QString());
    updateControls();
}

bool PasswordSettings::storePassword(const QString &stored)
{
    // If the write fails, the settings are not reloaded, and the caller gets false.
    if (!guarded(m_field, [&] { m_shell.state().settingsStore().set(&Settings::psw, stored); }))
        return false;
    m_shell.reloadSettings();
    return true;
}

void PasswordSettings::confirmPending()
{
    const QString typed = m_field->text();
    if (typed.isEmpty())
        return;
    const QString stored = m_shell.state().settings().psw;
    // Typing the password already in use counts as confirmed without a second question. changed
    // stays false, so nothing is written.
    bool confirmed = password::verify(typed, stored); // the password in use, typed again
    bool changed = false;
    if (!confirmed) {
        QString again;
        Messages::secretInput(QStringLiteral("Ridigita la nuova password"), again, m_shell.dialogParent(),
                              QStringLiteral("Conferma password"));
        // For example, typed "abc" and retyped "abc" sets confirmed and changed to true. Retyped
        // "abd" leaves both false.
        confirmed = changed = again == typed;
    }
    // The field is emptied whatever the answer: a password never stays in it.
    m_field->clear();
    updateControls();
    QWidget *parent = m_shell.dialogParent();
    if (!confirmed) {
        Messages::warning(stored.isEmpty()
                              ? QStringLiteral("Conferma password NON superata!\rNon hai impostato NESSUNA password!")
                              : QStringLiteral("Conferma password NON superata!\rHo ripristinato la password PRECEDENTE!"),
                          parent);
        // On a failed confirmation nothing was written, so reloading brings back the stored state.
        // That is either no password or the earlier one, as the warning says.
        m_shell.reloadSettings();
        return;
    }
    // Only the hash is stored. The confirmation message appears only when the write succeeded.
    if (changed && storePassword(password::hash(typed)))
        Messages::information(QStringLiteral("Nuova password CONFERMATA!"), parent);
}

} // namespace vk
