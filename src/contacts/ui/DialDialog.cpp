/*
 * Shows a contact's dial entries in an editable combo box so the user can pick or type a number,
 * then hands it to the system telephony on Componi or Enter, or opens a Skype call or chat address
 * for it. The switchboard checkbox is stored in the settings and switches the list between the raw
 * entries and their switchboard-zero form through rebuildList. rebuildList tries to keep the
 * user's choice: m_remembered holds the index picked last and becomes -1 when the user types
 * freely. m_rebuilding keeps the combo's own text changes during a rebuild from resetting that
 * index.
 */
#include "contacts/ui/DialDialog.h"

#include "contacts/ContactLinks.h"
#include "contacts/ItemRule.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/Telephony.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolButtons.h"
#include "shell/AppState.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/Shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace vk {

QString DialDialog::helpText()
{
    return QStringLiteral("Per usufruire di questa funzione bisogna collegare un modem analogico al computer ed un "
                          "telefono al modem.\r\nInoltre nel sistema devono essere installate le funzioni di telefonia.");
}

DialDialog::DialDialog(AppState &state, const QString &contactName, const QStringList &entries, QWidget *parent)
    : Dialog(parent), m_state(state), m_entries(entries)
{
    setObjectName(QStringLiteral("TTeleForm"));
    setTitle(QStringLiteral("Telefona al contatto"));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Contatto"), body()), 0, 0);
    auto *name = new QLabel(contactName, body());
    name->setObjectName(QStringLiteral("Label_Contatto"));
    QFont f = name->font();
    f.setBold(true);
    name->setFont(f);
    grid->addWidget(name, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Numero"), body()), 1, 0);
    m_number = new QComboBox(body());
    m_number->setObjectName(QStringLiteral("ComboBox_telefoni"));
    m_number->setEditable(true);
    // NoInsert keeps typed text out of the list, so the items are only ever the entries, and
    // findText in the edit handler compares against entries alone.
    m_number->setInsertPolicy(QComboBox::NoInsert);
    m_number->setMaxVisibleItems(9);
    // A typed or edited number is capped at 30 characters.
    m_number->lineEdit()->setMaxLength(30);
    m_number->setToolTip(QStringLiteral("Numeri del contatto"));
    m_number->setMinimumWidth(220);
    grid->addWidget(m_number, 1, 1);
    m_skype = toolButton(body(), QStringLiteral("SpeedButtonSkype"), QStringLiteral("phone"), QStringLiteral("Skype"),
                         QStringLiteral("Skype"), {16, false});
    m_skype->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    makeDraggable(m_skype);
    grid->addWidget(m_skype, 1, 2);
    m_switchboard = new QCheckBox(QStringLiteral("Aggiungi uno zero per il centralino"), body());
    m_switchboard->setObjectName(QStringLiteral("CheckBox_centralino"));
    m_switchboard->setToolTip(
        QStringLiteral("Aggiunge uno zero in fase di composizione senza modificare il numero in rubrica"));
    grid->addWidget(m_switchboard, 2, 1, 1, 2);
    static_cast<QBoxLayout *>(body()->layout())->addLayout(grid);
    for (QLabel *l : body()->findChildren<QLabel *>())
        makeDraggable(l);
    makeDraggable(body());

    m_skypeMenu = new QMenu(this);
    m_skypeMenu->setObjectName(QStringLiteral("PopupMenu_Skype"));
    m_skypeMenu->addAction(QStringLiteral("Telefona"), this, &DialDialog::skypeCall)->setObjectName(QStringLiteral("Telefona1"));
    m_skypeMenu->addAction(QStringLiteral("Chatta"), this, &DialDialog::skypeChat)->setObjectName(QStringLiteral("Chatta1"));
    m_skypeMenu->addSeparator();
    m_skypeMenu->addAction(QStringLiteral("Annulla"))->setObjectName(QStringLiteral("Annulla1"));
    connect(m_skype, &QToolButton::clicked, this,
            [this] { m_skypeMenu->popup(m_skype->mapToGlobal(QPoint(0, m_skype->height()))); });

    addHintButton(helpText(), QStringLiteral("SpeedButtonHintTele"))->setToolTip(QStringLiteral("Suggerimento"));
    m_dial = addButton(QStringLiteral("Componi"), QStringLiteral("phone"), QStringLiteral("SpeedButtonComponi"));
    auto *close = addButton(QStringLiteral("Chiudi"), QStringLiteral("close"), QStringLiteral("SpeedButtonChiudi"));
    connect(m_dial, &QToolButton::clicked, this, &DialDialog::dial);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    connect(m_number, &QComboBox::editTextChanged, this, [this](const QString &text) {
        m_dial->setEnabled(!text.isEmpty());
        // Text that matches no entry counts as free typing, so rebuildList will restore the typed
        // text instead of selecting an index. The m_rebuilding check is needed because clear() and
        // addItems() in rebuildList also change the edit text.
        if (!m_rebuilding && m_number->findText(text, Qt::MatchExactly) < 0)
            m_remembered = -1;
    });
    // activated fires only when the user picks an entry. rebuildList checks this index against the
    // new list's length before using it.
    connect(m_number, &QComboBox::activated, this, [this](int index) { m_remembered = index; });
    connect(m_switchboard, &QCheckBox::clicked, this, &DialDialog::switchboardClicked);

    // Enter in the number field dials too (the field keeps it otherwise).
    m_number->lineEdit()->installEventFilter(this);
    // setChecked does not emit clicked, so the stored value is not written back here. It is set
    // before rebuildList so the first list already carries the zeros.
    m_switchboard->setChecked(m_state.settings().centralino);
    rebuildList();
    m_number->setFocus();
}

void DialDialog::rebuildList()
{
    m_rebuilding = true;
    const QString typed = m_number->currentText();
    m_number->clear();
    m_number->addItems(m_switchboard->isChecked() ? itemrule::withSwitchboardZero(m_entries) : m_entries);
    // Example: m_remembered starts at 0, so the first entry shows when the dialog opens. If the
    // user picks entry 2 and then toggles the box, entry 2 of the new list is selected. After free
    // typing (-1), the typed text is put back. An index beyond the new list leaves the field
    // empty.
    if (m_remembered >= 0 && m_remembered < m_number->count())
        m_number->setCurrentIndex(m_remembered);
    else
        m_number->setEditText(m_remembered < 0 ? typed : QString());
    m_rebuilding = false;
    // The edit handler may have run mid-rebuild, so the Componi state is set once more from the
    // final text.
    m_dial->setEnabled(!m_number->currentText().isEmpty());
}

void DialDialog::switchboardClicked()
{
    // The option outlives the dialog, for every contact.
    if (m_state.database()) {
        // Settings are written only when a database is open. The new value is then reread, through
        // the shell if the parent belongs to one or straight into the state otherwise, so
        // m_state.settings() matches the checkbox.
        guarded(this, [this] { m_state.settingsStore().set(&Settings::centralino, m_switchboard->isChecked()); });
        if (Shell *shell = Shell::of(parentWidget()))
            shell->reloadSettings();
        else
            guarded(this, [this] { m_state.readSettings(); });
    }
    rebuildList();
}

void DialDialog::dial()
{
    const QString number = m_number->currentText();
    // Enter reaches dial() through the key handlers even while Componi is disabled, so an empty
    // field must return here.
    if (number.isEmpty())
        return;
    // The result is the system's business: a phone program that does not
    // answer is not reported.
    telephony::dial({number, Messages::appCaption(), QString(), QString()});
    // The dialog closes right after the number is handed over, whatever the call's outcome.
    accept();
}

// Both addresses are built from the field's current text as shown, switchboard form included when
// the box is checked.
void DialDialog::skypeCall() { desktop::open(contactlinks::skypeCallAddress(m_number->currentText())); }
void DialDialog::skypeChat() { desktop::open(contactlinks::skypeChatAddress(m_number->currentText())); }

// Returning true keeps Return and Enter from the number's line edit. Every other event goes on to
// Dialog's filter.
bool DialDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            dial();
            return true;
        }
    }
    return Dialog::eventFilter(watched, event);
}

// Return or Enter anywhere else in the dialog, for example on the checkbox, also dials instead of
// reaching Dialog's key handling.
void DialDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        dial();
        return;
    }
    Dialog::keyPressEvent(event);
}

} // namespace vk
