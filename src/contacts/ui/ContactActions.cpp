/*
 * Carries out the contact section's commands against the open archive. Each command first checks
 * allowed() and, where a contact is needed, the current row. It then either runs a dialog through
 * the shell or calls ContactStore directly inside guarded. Afterwards it reloads the section, puts
 * the selection back and announces ContactsChanged or BirthdaysChanged. Saves from the add and
 * modify dialogs come back through savedByDialog.
 */
#include "contacts/ui/ContactActions.h"

#include "agenda/AgendaRequests.h"
#include "agenda/DeleteQuestion.h"
#include "contacts/Contact.h"
#include "contacts/ContactLinks.h"
#include "contacts/ContactRequests.h"
#include "contacts/ui/ContactDialog.h"
#include "contacts/ui/ContactModel.h"
#include "contacts/ui/ContactSection.h"
#include "contacts/ui/ImportContactDialog.h"
#include "platform/Clock.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/GroupFilterBar.h"

namespace vk {

ContactActions::ContactActions(ContactSection &section, GroupFilterBar *group)
    : QObject(&section), m_section(section), m_group(group)
{
}

bool ContactActions::allowed() const
{
    // False while the shell is read-only or while no database is open; every command that writes
    // checks this before touching the database.
    return !m_section.shell().readOnly() && m_section.state().database();
}

void ContactActions::runDialog(QDialog *dialog) { m_section.shell().runDialog(m_section.index(), dialog); }

void ContactActions::announceChange() { m_section.shell().announce(ContactsChanged{}); }

void ContactActions::savedByDialog()
{
    // After each save from an add or modify dialog, the group bar is refilled, then the list is
    // re-read, then the change is announced, in that order.
    m_group->fill();
    m_section.reload();
    announceChange();
}

ContactDialogContext ContactActions::context() const
{
    AppState &state = m_section.state();
    ContactDialogContext ctx;
    ctx.db = state.database();
    ctx.programFolder = state.programFolder;
    ctx.groups = m_group->items();
    ctx.yearPattern = state.settings().dataYear;
    return ctx;
}

void ContactActions::add()
{
    if (!allowed())
        return;
    ContactDialogContext ctx = context();
    // A new contact starts in the group the list is currently filtered by; the key 0 passed below
    // means no stored contact.
    ctx.group = m_group->text();
    auto *dialog = new ContactDialog(&m_section.shell(), ContactDialog::Mode::Add, ctx, 0, m_section.window());
    connect(dialog, &ContactDialog::saved, this, &ContactActions::savedByDialog);
    runDialog(dialog);
}

void ContactActions::modify(bool atNote)
{
    const int row = m_section.currentRow();
    if (!allowed() || row < 0)
        return;
    ContactDialogContext ctx = context();
    ctx.openAtNote = atNote;
    auto *dialog = new ContactDialog(&m_section.shell(), ContactDialog::Mode::Modify, ctx, m_section.currentKey(),
                                     m_section.window());
    // The dialog is deleted here because it never reached runDialog.
    if (!dialog->isLoaded()) {
        // Deleted meanwhile by another program: the list shows what is there.
        delete dialog;
        m_section.reload();
        return;
    }
    connect(dialog, &ContactDialog::saved, this, &ContactActions::savedByDialog);
    // listReads counts list reloads; if a save during the dialog reloaded the list, the selection
    // is put back on the same row number, so row 7 stays row 7.
    const int reads = m_section.listReads();
    runDialog(dialog);
    if (m_section.listReads() != reads)
        m_section.selectRow(row);
    // The birthday may have been linked, changed or deleted meanwhile.
    m_section.shell().announce(BirthdaysChanged{});
    // The card is redrawn even when nothing was saved, since the birthday shown on it may differ.
    m_section.drawCard();
}

void ContactActions::remove()
{
    const int row = m_section.currentRow();
    if (!allowed() || row < 0)
        return;
    const qint64 key = m_section.currentKey();
    // Nothing is deleted until the user confirms. The key is read before the question, so it
    // belongs to the row being asked about.
    if (!Messages::question(deletequestion::text(m_section.currentName()), &m_section))
        return;
    Database &db = *m_section.state().database();
    // guarded returns false when the store call fails; the list is then left as it was.
    if (!guarded(&m_section, [&] { ContactStore(db).remove(key); }))
        return;
    m_section.reload();
    // Keeps the cursor at the same position, or one up when the last row went. With 5 rows,
    // deleting row 4 leaves 4 rows; 4 < 4 fails, so row 3 is selected.
    m_section.selectRow(row < m_section.model()->rowCount() ? row : row - 1);
    m_section.shell().relayout();
    announceChange();
    // The birthday of the contact goes too when the user wants.
    QVector<LinkedBirthday> linked;
    guarded(&m_section, [&] { linked = ContactStore(db).birthdays(key); });
    // The question names only the first linked birthday, but removeBirthdays is passed the contact
    // key rather than that entry.
    if (!linked.isEmpty()
        && Messages::question(QStringLiteral(" Eliminare anche l'impegno collegato \"%1\"").arg(linked.first().id),
                              &m_section))
        guarded(&m_section, [&] { ContactStore(db).removeBirthdays(key); });
    // Announced on every path past the delete, whatever the answer to the birthday question.
    m_section.shell().announce(BirthdaysChanged{});
}

void ContactActions::duplicate()
{
    const int row = m_section.currentRow();
    if (!allowed() || row < 0)
        return;
    const qint64 key = m_section.currentKey();
    if (!guarded(&m_section, [&] { ContactStore(*m_section.state().database()).duplicate(key); }))
        return;
    m_section.reload();
    // The selection stays on the original row number after the copy is stored.
    m_section.selectRow(row);
    m_section.shell().relayout();
    announceChange();
}

void ContactActions::exportListed(contactexport::ExportLayout layout)
{
    // Export runs only when the list has rows. The filter, group text and layout decide what is
    // written, and the last argument passes whether the archive is writable. A successful save
    // moves the selection to the first row.
    if (m_section.model()->rowCount() > 0
        && contactexport::save(&m_section, m_section.state(), m_section.filter(), m_group->text(), layout,
                               !m_section.shell().readOnly()))
        m_section.selectRow(0);
}

void ContactActions::import()
{
    if (!allowed())
        return;
    AppState &state = m_section.state();
    auto *dialog = new ImportContactDialog(*state.database(), m_group->items(),
                                           contactlinks::picsFolder(state.programFolder), state.clock().today(),
                                           m_section.window());
    // On import the group filter and search are cleared so the list shows everyone; the group list
    // is refilled only when the import reports a new group name.
    connect(dialog, &ImportContactDialog::imported, this, [this](const QString &addedGroup) {
        // The list shows everyone again, the new group in the group field.
        m_group->clearGroup();
        if (!addedGroup.isEmpty())
            m_group->fill();
        m_section.clearSearch();
        announceChange();
    });
    runDialog(dialog);
}

} // namespace vk
