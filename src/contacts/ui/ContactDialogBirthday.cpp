// The birthday menu of the contact's modify dialog: the yearly appointment
// whose dayindex holds the contact's codcon is inserted, modified or
// deleted by the yearly section (through the shell), found and linked or
// unlinked here.

#include "contacts/ui/ContactDialog.h"

#include "agenda/AgendaRequests.h"
#include "contacts/ContactRequests.h"
#include "platform/Regional.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/Shell.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace vk {

void ContactDialog::buildBirthdayMenu()
{
    m_birthdayMenu = new QMenu(this);
    m_birthdayMenu->setObjectName(QStringLiteral("PopupMenuCompleanno"));
    // Each action gets an object name so that prepareBirthdayMenu can find it with findChild.
    // "Modifica1" starts as "Inserisci" and has its text switched later.
    auto add = [this](const char *name, const char *text, void (ContactDialog::*slot)()) {
        QAction *a = m_birthdayMenu->addAction(QString::fromLatin1(text), this, slot);
        a->setObjectName(QString::fromLatin1(name));
    };
    add("Modifica1", "Inserisci", &ContactDialog::insertOrModifyBirthday);
    add("Cerca1", "Cerca", &ContactDialog::searchBirthday);
    add("Dissocia1", "Dissocia", &ContactDialog::unlinkBirthday);
    add("Elimina2", "Elimina", &ContactDialog::deleteBirthday);
    m_birthdayMenu->addSeparator();
    m_birthdayMenu->addAction(QStringLiteral("Annulla"))->setObjectName(QStringLiteral("Annulla2"));
}

void ContactDialog::showBirthday()
{
    // Looked up again after every action of the menu.
    m_linked.clear();
    // Add mode or no database means no link, and the button keeps its "Compleanno" text.
    if (m_mode != Mode::Modify || !m_ctx.db)
        return;
    guarded(this, [this] { m_linked = ContactStore(*m_ctx.db).birthdays(m_codcon); });
    // With one or more links, only the first counts: its date is shown in yearPattern, e.g. "d
    // mmmm".
    m_birthday->setText(m_linked.isEmpty()
                            ? QStringLiteral("Compleanno")
                            : regional().format(m_ctx.yearPattern, m_linked.first().date));
}

void ContactDialog::prepareBirthdayMenu()
{
    // An unlinked contact offers "Inserisci" and "Cerca"; a linked one offers "Modifica",
    // "Dissocia" and "Elimina".
    const bool linked = !m_linked.isEmpty();
    auto action = [this](const char *name) { return m_birthdayMenu->findChild<QAction *>(QString::fromLatin1(name)); };
    action("Modifica1")->setText(linked ? QStringLiteral("Modifica") : QStringLiteral("Inserisci"));
    action("Elimina2")->setEnabled(linked);
    action("Dissocia1")->setEnabled(linked);
    action("Cerca1")->setEnabled(!linked);
}

// Without a shell this does nothing. After the request the link is read again, so the button shows
// what the request left.
void ContactDialog::insertOrModifyBirthday()
{
    if (!m_shell)
        return;
    if (m_linked.isEmpty())
        m_shell->request(AddBirthday{m_codcon, edit(QStringLiteral("Edit_ragsoc"))->text(),
                                     edit(QStringLiteral("Edit_email"))->text()});
    else
        m_shell->request(ModifyAppointment{m_linked.first().codimp, QLatin1Char('Y'), false});
    showBirthday();
    m_shell->announce(ContactsChanged{});
}

void ContactDialog::searchBirthday()
{
    const QString name = edit(QStringLiteral("Edit_ragsoc"))->text();
    QVector<LinkedBirthday> found;
    // If the lookup fails, nothing more is done and the button stays as it was.
    if (!guarded(this, [&] { found = ContactStore(*m_ctx.db).birthdayCandidates(name); }))
        return;
    if (found.isEmpty()) {
        Messages::information(QStringLiteral("Non ho trovato nessun impegno annuale da associare a \"%1\"").arg(name),
                              this);
        return;
    }
    // Candidates are offered one at a time; the first accepted is linked and the rest are not
    // asked. Declining all of them links nothing.
    for (const LinkedBirthday &b : found) {
        if (!Messages::question(QStringLiteral(" Associare \"%1\" all'impegno \"%2\"").arg(name, b.id), this))
            continue;
        guarded(this, [&] { ContactStore(*m_ctx.db).linkBirthday(b.codimp, m_codcon); });
        if (m_shell)
            m_shell->announce(BirthdaysChanged{});
        break;
    }
    showBirthday();
}

void ContactDialog::unlinkBirthday()
{
    if (m_linked.isEmpty())
        return;
    const LinkedBirthday b = m_linked.first();
    const QString name = edit(QStringLiteral("Edit_ragsoc"))->text();
    if (!Messages::question(QStringLiteral(" Eliminare l'associazione di \"%1\" con l'impegno \"%2\"").arg(name, b.id),
                            this))
        return;
    // Unlinking writes 0 as the appointment's contact key.
    guarded(this, [&] { ContactStore(*m_ctx.db).linkBirthday(b.codimp, 0); });
    if (m_shell)
        m_shell->announce(BirthdaysChanged{});
    showBirthday();
}

void ContactDialog::deleteBirthday()
{
    if (m_linked.isEmpty() || !m_shell)
        return;
    // Asks no question here; the deletion goes through the shell's request.
    m_shell->request(DeleteAppointment{m_linked.first().codimp, QLatin1Char('Y')});
    showBirthday();
}

} // namespace vk
