/*
 * Registers with the shell the handlers through which other parts act on one appointment section.
 * Most handlers compare the request's kind flag with the section's flag and return true only when
 * they act. Row actions first have the section find and select the appointment, then go to
 * AppointmentActions. Notices that change the list reload it and select the previous row index
 * again. Birthday handlers are added only for the yearly kind, and the deposit handler only for
 * the one-shot kind.
 */
#include "agenda/ui/AppointmentRequests.h"

#include "agenda/AgendaRequests.h"
#include "agenda/SectionListRequest.h"
#include "agenda/SectionModel.h"
#include "agenda/ui/AppointmentActions.h"
#include "agenda/ui/AppointmentSection.h"

namespace vk::appointmentrequests {

namespace {
// Serves R for the section when the request names its kind.
template <typename R, typename F> void serveKind(AppointmentSection &s, QChar flag, F handler)
{
    // The bool result tells the shell whether this section took the request; a request naming
    // another kind gives false, and the handler is not run.
    s.shell().serve<R>(&s, s.index(), [flag, handler](const R &r) {
        if (r.kind != flag)
            return false;
        handler(r);
        return true;
    });
}
} // namespace

void serve(AppointmentSection &section, AppointmentActions &actions)
{
    Shell &shell = section.shell();
    const int index = section.index();
    const Kind kind = section.kind();
    const QChar flag = kindInfo(kind).flag;
    AppointmentSection *s = &section;
    AppointmentActions *a = &actions;
    serveKind<AddAppointment>(section, flag, [a](const AddAppointment &r) { a->add(r.date); });
    serveKind<ModifyAppointment>(section, flag, [s, a](const ModifyAppointment &r) {
        // Modify and delete act on the current row, so they run only when showAppointment found
        // codimp. If it did not, the last row is selected and nothing is changed.
        if (s->showAppointment(r.codimp))
            a->modify(r.openAtNote);
    });
    serveKind<DeleteAppointment>(section, flag, [s, a](const DeleteAppointment &r) {
        if (s->showAppointment(r.codimp))
            a->remove();
    });
    // The shell brings this section forward.
    serveKind<FollowAppointment>(section, flag, [s](const FollowAppointment &r) { s->showAppointment(r.codimp); });
    // Only the out-pointers the requester set are filled; a null pointer is skipped.
    serveKind<SectionListRequest>(section, flag, [s](const SectionListRequest &r) {
        if (r.filter)
            *r.filter = s->model()->list().filter();
        if (r.datePattern)
            *r.datePattern = s->model()->datePattern();
    });
    // The row is kept by position, not by key: row 5 before the reload is row 5 after it, even if
    // a deletion moved another appointment there.
    auto reloadKeepingRow = [s, flag](QChar k) {
        if (k != flag)
            return false;
        const int row = s->currentRow();
        s->reload();
        s->selectRow(row);
        return true;
    };
    // These return the result of reloadKeepingRow, so only the section of the named kind takes the
    // notice.
    shell.serve<AppointmentDeleted>(s, index, [reloadKeepingRow](const AppointmentDeleted &r) { return reloadKeepingRow(r.kind); });
    shell.serve<DoneToggled>(s, index, [reloadKeepingRow](const DoneToggled &r) { return reloadKeepingRow(r.kind); });
    if (kind == Kind::Yearly) {
        shell.serve<AddBirthday>(s, index, [a](const AddBirthday &r) {
            a->addBirthday(r);
            return true;
        });
        // A birthday change always concerns the yearly list, so the section's own flag is passed
        // and the reload always runs.
        shell.serve<BirthdaysChanged>(s, index, [reloadKeepingRow, flag](const BirthdaysChanged &) { return reloadKeepingRow(flag); });
    }
    // A calendar file may bring appointments of every kind: each list reloads.
    shell.serve<AppointmentsImported>(s, index, [s, reloadKeepingRow, flag](const AppointmentsImported &) {
        // Returns false even after acting, unlike the kind-checked handlers, so the notice is not
        // counted as taken by this section.
        reloadKeepingRow(flag);
        s->fitColumns();
        return false;
    });
    // "Aggiorna tutto": the expired one-shot appointments go first, then
    // every list reloads.
    shell.addRefreshHook(s, [s] {
        // The purge runs before the read so expired rows do not appear. Row 0 and -1 are not
        // selected again, because readList already makes row 0 current.
        s->purgeExpired();
        const int row = s->currentRow();
        s->reload();
        if (row > 0)
            s->selectRow(row);
    });
    if (kind == Kind::OneShot)
        shell.serve<InsertItem>(s, index, [a](const InsertItem &r) {
            // Only kind 'D' opens the deposit; any other letter gives false.
            if (r.kind != QLatin1Char('D'))
                return false;
            a->openDeposit();
            return true;
        });
}

} // namespace vk::appointmentrequests
