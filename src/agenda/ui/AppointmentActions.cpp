/*
 * Carries out the user commands of one AppointmentSection. Every command except openDeposit first
 * checks allowed, which is false while the shell is read-only. add, addBirthday and modify build a
 * DialogContext from the app state and run an AppointmentDialog through the shell, reloading and
 * refitting the section at each save. remove and duplicate call AppointmentStore directly, report
 * DbError in a message, then reload, reselect and relayout. openDeposit shows a modal
 * DepositDialog over the filters' period and announces the deposit's table total after each move.
 */
#include "agenda/ui/AppointmentActions.h"

#include "agenda/AgendaRequests.h"
#include "agenda/AppointmentStore.h"
#include "agenda/DeleteQuestion.h"
#include "agenda/SectionModel.h"
#include "agenda/ui/AppointmentDialog.h"
#include "agenda/ui/AppointmentFilters.h"
#include "agenda/ui/AppointmentSection.h"
#include "agenda/ui/DepositDialog.h"
#include "contacts/ContactListView.h"
#include "platform/Clock.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"
#include "store/DbError.h"
#include "tools/TableCounters.h"

namespace vk {

AppointmentActions::AppointmentActions(AppointmentSection &section, AppointmentFilters *filters)
    : QObject(&section), m_section(section), m_filters(filters)
{
}

bool AppointmentActions::allowed() const { return !m_section.shell().readOnly(); }

DialogContext AppointmentActions::context() const
{
    return DialogContext::fromState(m_section.state(), m_section.kind());
}

int AppointmentActions::runDialog(AppointmentDialog *dialog)
{
    // The handler runs at every save, so entering several rows with "Inserisci" refreshes the list
    // after each one.
    connect(dialog, &AppointmentDialog::saved, this, [this] {
        m_section.reload();
        m_section.fitColumns();
    });
    int saved = 0;
    // The callback copies savedCount while the dialog still exists. saved is captured by reference
    // and read once runDialog's shell call returns.
    m_section.shell().runDialog(m_section.index(), dialog, [&] { saved = dialog->savedCount(); });
    return saved;
}

void AppointmentActions::add(const QDate &date, const QString &contactName)
{
    if (!allowed())
        return;
    DialogContext ctx = context();
    // An invalid date keeps the context's agenda date, which falls back to today when the state
    // has none.
    if (date.isValid())
        ctx.agendaDate = date;
    ctx.contactName = contactName;
    // ContactTabActive: opened while the contacts tab is in front, the new
    // appointment starts with the selected contact's name and link.
    Shell &shell = m_section.shell();
    // The contact is used only when no name was passed, the contacts view is in front, and it has
    // a selected contact (non-zero key).
    if (ctx.contactName.isEmpty() && shell.viewInFront<ContactListView>())
        if (const ContactListView *contacts = shell.find<ContactListView>(); contacts && contacts->currentKey())
            ctx.contactName = contacts->currentName();
    runDialog(new AppointmentDialog(m_section.kind(), AppointmentDialog::Mode::Add, ctx, 0, m_section.window()));
}

void AppointmentActions::addBirthday(const AddBirthday &birthday)
{
    if (!allowed())
        return;
    DialogContext ctx = context();
    ctx.birthdayKey = QString::number(birthday.codcon);
    ctx.birthdayName = birthday.name;
    ctx.birthdayEmail = birthday.email;
    runDialog(new AppointmentDialog(m_section.kind(), AppointmentDialog::Mode::Add, ctx, 0, m_section.window()));
}

void AppointmentActions::modify(bool atNote)
{
    const int row = m_section.currentRow();
    if (!allowed() || row < 0)
        return;
    DialogContext ctx = context();
    ctx.openAtNote = atNote;
    auto *dialog = new AppointmentDialog(m_section.kind(), AppointmentDialog::Mode::Modify, ctx,
                                         m_section.currentKey(), m_section.window());
    // If the row can no longer be loaded, the dialog is dropped and the list is read again, so the
    // stale row goes away.
    if (!dialog->isLoaded()) {
        delete dialog;
        m_section.reload();
        return;
    }
    // The list was read again (or, for birthdays, always): back on the row.
    if (runDialog(dialog) > 0 || m_section.kind() == Kind::Yearly)
        m_section.selectRow(row);
}

void AppointmentActions::remove()
{
    const int row = m_section.currentRow();
    if (!allowed() || row < 0)
        return;
    const qint64 key = m_section.currentKey();
    // The description is read before deleting, because the question quotes it.
    const QString description = m_section.model()->list().text(row, QStringLiteral("id"));
    if (!Messages::question(deletequestion::text(description), &m_section))
        return;
    try {
        AppointmentStore(*m_section.state().database()).remove(key);
    } catch (const DbError &e) {
        Messages::error(e.message(), &m_section);
    }
    m_section.reload();
    // Example: with 3 rows, deleting row 2 leaves 2 rows, and qMin(2, 1) selects row 1.
    m_section.selectRow(qMin(row, m_section.model()->rowCount() - 1));
    m_section.shell().relayout();
}

void AppointmentActions::duplicate()
{
    const int row = m_section.currentRow();
    if (!allowed() || row < 0)
        return;
    try {
        const auto copy = AppointmentStore(*m_section.state().database()).duplicate(m_section.currentKey());
        if (copy.outcome == AppointmentStore::DuplicateOutcome::LinkedToContact) {
            // The message is shown and the method returns before the reload, reselection and
            // relayout.
            Messages::information(AppointmentStore::linkedToContactMessage(), &m_section);
            return;
        }
    } catch (const DbError &e) {
        Messages::error(e.message(), &m_section);
    }
    m_section.reload();
    m_section.selectRow(row);
    m_section.shell().relayout();
}

void AppointmentActions::openDeposit()
{
    AppState &state = m_section.state();
    QDate from, to;
    m_filters->period(from, to);
    // The form lives on the stack for the modal exec. The lambda's reference to state is used only
    // while the form exists.
    DepositDialog form(*state.database(), state.clock().today(), from, to, m_section.window(),
                       state.sectionColor(ColourSlot::OneShot));
    connect(&form, &DepositDialog::moved, this, [this, &state] {
        m_section.reload();
        m_section.fitColumns();
        // The deposit's own counter (the one-shot one follows the list).
        guarded(&m_section, [this, &state] {
            // Only the 'D' table total is sent here.
            m_section.shell().announce(
                TableTotal{QLatin1Char('D'), TableCounters::total(*state.database(), QLatin1Char('D'))});
        });
    });
    form.exec();
}

} // namespace vk
