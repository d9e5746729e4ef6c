// The row actions of an appointment section: the dialogs, delete,
// duplicate, the deposit, and the requests of the day agenda.

#include "agenda/ui/AppointmentSection.h"
#include "agenda/ui/AppointmentDialog.h"
#include "agenda/ui/AppointmentFilters.h"
#include "platform/Clock.h"

#include "agenda/AgendaModel.h"
#include "agenda/AgendaRequests.h"
#include "agenda/AppointmentStore.h"
#include "agenda/DeleteQuestion.h"
#include "agenda/SectionListRequest.h"
#include "agenda/SectionModel.h"
#include "contacts/ContactListView.h"
#include "agenda/ui/DepositDialog.h"
#include "agenda/gui/DayAgendaView.h"
#include "agenda/DoneTracking.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"
#include "store/DbError.h"
#include "store/Query.h"
#include "tools/TableCounters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace vk {

namespace {
} // namespace


// The actions below (add, modify, delete, duplicate) all start from this check, so read-only mode
// blocks them even when they are reached through shell requests rather than the tool bar.
bool AppointmentSection::editingAllowed() const
{
    // Read-only mode removes the section's toolbar; the dialogs refuse to open.
    return !shell().readOnly();
}

DialogContext AppointmentSection::dialogContext() const
{
    return DialogContext::fromState(state(), m_kind);
}

// Each save made inside the dialog reloads the list and refits its columns at once, so the list is
// already current when the dialog closes. The value returned is the dialog's savedCount as the
// callback reads it; openModify uses a value above 0 to put the selection back.
int AppointmentSection::runDialog(AppointmentDialog *dialog)
{
    connect(dialog, &AppointmentDialog::saved, this, [this] {
        reload();
        fitColumns();
    });
    int saved = 0;
    shell().runDialog(index(), dialog, [&] { saved = dialog->savedCount(); });
    return saved;
}

// An invalid date keeps the agenda date taken from the section state. A new appointment has no key
// yet, hence the 0.
void AppointmentSection::openAdd(const QDate &date, const QString &contactName)
{
    if (!editingAllowed())
        return;
    DialogContext ctx = dialogContext();
    if (date.isValid())
        ctx.agendaDate = date;
    ctx.contactName = contactName;
    // ContactTabActive: opened while the contacts tab is in front, the new
    // appointment starts with the selected contact's name and link.
    if (ctx.contactName.isEmpty() && shell().viewInFront<ContactListView>())
        if (const ContactListView *contacts = shell().find<ContactListView>(); contacts && contacts->currentKey())
            ctx.contactName = contacts->currentName();
    runDialog(new AppointmentDialog(m_kind, AppointmentDialog::Mode::Add, ctx, 0, window()));
}

// The birthday's codcon number goes into the context as a decimal string, together with its name
// and email; the dialog then opens in Add mode just as openAdd does.
void AppointmentSection::openBirthdayAdd(const AddBirthday &birthday)
{
    if (!editingAllowed())
        return;
    DialogContext ctx = dialogContext();
    ctx.birthdayKey = QString::number(birthday.codcon);
    ctx.birthdayName = birthday.name;
    ctx.birthdayEmail = birthday.email;
    runDialog(new AppointmentDialog(m_kind, AppointmentDialog::Mode::Add, ctx, 0, window()));
}

// The row is saved before the dialog opens because the reload after a save may move the selection.
void AppointmentSection::openModify(bool atNote)
{
    if (!editingAllowed() || currentRow() < 0)
        return;
    const int row = currentRow();
    const qint64 key = currentKey();
    DialogContext ctx = dialogContext();
    ctx.openAtNote = atNote;
    auto *dialog = new AppointmentDialog(m_kind, AppointmentDialog::Mode::Modify, ctx, key, window());
    // If the appointment cannot be loaded (the dialog's isLoaded is false), the dialog is deleted
    // without being shown and the list is reloaded, so a row that no longer exists drops out.
    if (!dialog->isLoaded()) {
        delete dialog;
        reload();
        return;
    }
    // The list was read again (or, for birthdays, always): back on the row.
    if (runDialog(dialog) > 0 || m_kind == Kind::Yearly)
        selectRow(row);
}

// Key and description are read before the question is asked, while the row is still current.
void AppointmentSection::deleteCurrent()
{
    if (!editingAllowed() || currentRow() < 0)
        return;
    const int row = currentRow();
    const qint64 key = currentKey();
    const QString description = m_model->list().text(row, QStringLiteral("id"));
    if (!Messages::question(deletequestion::text(description), this))
        return;
    try {
        AppointmentStore(*state().database()).remove(key);
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    reload();
    // The selection keeps its index, clamped to the new last row. For example, deleting row 4 of a
    // five-row list leaves rows 0 to 3, so row 3 is selected. On a list left empty the index
    // becomes -1.
    selectRow(qMin(row, m_model->rowCount() - 1));
    relayout();
}

void AppointmentSection::duplicateCurrent()
{
    if (!editingAllowed() || currentRow() < 0)
        return;
    const int row = currentRow();
    try {
        const auto copy = AppointmentStore(*state().database()).duplicate(currentKey());
        // An appointment linked to a contact is not copied: the store reports it, the message is
        // shown, and the method returns without reloading.
        if (copy.outcome == AppointmentStore::DuplicateOutcome::LinkedToContact) {
            Messages::information(AppointmentStore::linkedToContactMessage(), this);
            return;
        }
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    reload();
    selectRow(row);
    relayout();
}

// Clearing the filters first means a hidden appointment can still be found. The result tells
// whether the key was listed; the modify and delete requests act only when it is true.
bool AppointmentSection::showAppointment(qint64 codimp)
{
    m_filters->showAll();
    reload();
    const int row = m_model->list().rowOfKey(codimp);
    // Not in the list: the walk stops on its last row.
    selectRow(row < 0 ? m_model->rowCount() - 1 : row);
    return row >= 0;
}

void AppointmentSection::openDeposit()
{
    QDate from, to;
    m_filters->period(from, to);
    // The deposit dialog starts on the period set in the section's filters and takes today's date
    // from the state's clock.
    DepositDialog form(*state().database(), state().clock().today(), from, to, window(), state().sectionColor(ColourSlot::OneShot));
    connect(&form, &DepositDialog::moved, this, [this] {
        reload();
        fitColumns();
        // The deposit's own counter (the one-shot one follows the list).
        guarded(this, [this] {
            shell().announce(TableTotal{QLatin1Char('D'), TableCounters::total(*state().database(), QLatin1Char('D'))});
        });
    });
    form.exec();
}

void AppointmentSection::openAttachmentMenu()
{
    // The attachment menu belongs to the day agenda: move the agenda to the
    // appointment's date, select it there and open the agenda's menu here.
    DayAgendaView *agenda = shell().find<DayAgendaView>();
    const int row = currentRow();
    if (!agenda || row < 0)
        return;
    SectionList &list = m_model->list();
    // The agenda is told the appointment's key, its date from the "datefull" column, and whether
    // it is suspended, which is true when the "sospeso" column reads "Y".
    agenda->showAppointment(list.key(row), Query::toDate(list.value(row, QStringLiteral("datefull"))),
                            list.text(row, QStringLiteral("sospeso")) == QLatin1String("Y"));
    // The menu pops up just below the section's attach button, at its bottom-left corner mapped to
    // screen coordinates.
    agenda->openAttachmentMenu(m_attach->mapToGlobal(QPoint(0, m_attach->height())));
}

void AppointmentSection::purgeExpired()
{
    // The one-shot section owns the appointments deleted after their day.
    if (m_kind == Kind::OneShot && state().database())
        guarded(this, [this] { DoneTracking::purgeExpiredOneShots(*state().database(), state().clock().today()); });
}

// Every handler first compares the request's kind letter with this section's flag and returns
// false on a mismatch, so each section answers only its own kind's requests; returning true means
// the request was handled here.
void AppointmentSection::connectShell()
{
    const QChar flag = kindInfo(m_kind).flag;
    serve<AddAppointment>([this, flag](const AddAppointment &r) {
        if (r.kind != flag)
            return false;
        openAdd(r.date);
        return true;
    });
    serve<ModifyAppointment>([this, flag](const ModifyAppointment &r) {
        if (r.kind != flag)
            return false;
        if (showAppointment(r.codimp))
            openModify(r.openAtNote);
        return true;
    });
    serve<DeleteAppointment>([this, flag](const DeleteAppointment &r) {
        if (r.kind != flag)
            return false;
        if (showAppointment(r.codimp))
            deleteCurrent();
        return true;
    });
    serve<FollowAppointment>([this, flag](const FollowAppointment &r) {
        if (r.kind != flag)
            return false;
        showAppointment(r.codimp); // the shell brings this section forward
        return true;
    });
    serve<SectionListRequest>([this, flag](const SectionListRequest &r) {
        if (r.kind != flag)
            return false;
        // The two outputs are optional pointers: only the non-null ones are filled.
        if (r.filter)
            *r.filter = m_model->list().filter();
        if (r.datePattern)
            *r.datePattern = m_model->datePattern();
        return true;
    });
    // Shared by the change notices below: it keeps the row index across the reload. If the list
    // shrank, selectRow gets an index that may be past its end.
    auto reloadKeepingRow = [this, flag](QChar kind) {
        if (kind != flag)
            return false;
        const int row = currentRow();
        reload();
        selectRow(row);
        return true;
    };
    serve<AppointmentDeleted>([reloadKeepingRow](const AppointmentDeleted &r) { return reloadKeepingRow(r.kind); });
    serve<DoneToggled>([reloadKeepingRow](const DoneToggled &r) { return reloadKeepingRow(r.kind); });
    // Only the yearly section serves birthdays; BirthdaysChanged carries no kind, so the section's
    // own flag is passed.
    if (m_kind == Kind::Yearly) {
        serve<AddBirthday>([this](const AddBirthday &r) {
            openBirthdayAdd(r);
            return true;
        });
        serve<BirthdaysChanged>([reloadKeepingRow, flag](const BirthdaysChanged &) { return reloadKeepingRow(flag); });
    }
    // A calendar file may bring appointments of every kind: each list reloads.
    serve<AppointmentsImported>([this, reloadKeepingRow, flag](const AppointmentsImported &) {
        reloadKeepingRow(flag);
        fitColumns();
        // Returning false even after reloading leaves the import unclaimed; this matches the
        // comment above, under which every list reloads.
        return false;
    });
    // "Aggiorna tutto": the expired one-shot appointments go first, then
    // every list reloads.
    shell().addRefreshHook(this, [this] {
        // Purging comes before the reload so that appointments deleted here do not show in the
        // reloaded list.
        purgeExpired();
        const int row = currentRow();
        reload();
        // Row 0 and no selection (-1) are not reselected; only a row after the first is restored.
        if (row > 0)
            selectRow(row);
    });
    if (m_kind == Kind::OneShot)
        serve<InsertItem>([this](const InsertItem &r) {
            if (r.kind != QLatin1Char('D'))
                return false;
            openDeposit();
            return true;
        });
}

} // namespace vk
