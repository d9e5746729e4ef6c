/*
 * Carries out the day agenda's commands on its current row, reading the key and kind flag from the
 * TodaySection's model. add, modify and follow only hand a request to the shell. add and modify
 * then call refreshIfStale, and modify puts the selection back on the same row number. remove and
 * toggleDone change the database themselves inside guarded, re-read the agenda, reselect and
 * announce through the shell. Every row command returns at once when no row is current.
 */
#include "agenda/ui/AgendaRowActions.h"

#include "agenda/AgendaModel.h"
#include "agenda/AgendaRequests.h"
#include "agenda/AppointmentStore.h"
#include "agenda/DeleteQuestion.h"
#include "agenda/DoneTracking.h"
#include "agenda/ui/TodaySection.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"

namespace vk {

AgendaRowActions::AgendaRowActions(TodaySection &agenda) : QObject(&agenda), m_agenda(agenda) {}

QChar AgendaRowActions::kindOf(int row) const
{
    const QString flag = m_agenda.model()->field(row, QStringLiteral("flag"));
    // The kind is the first character of the "flag" field. An empty flag gives a null QChar.
    return flag.isEmpty() ? QChar() : flag.at(0);
}

void AgendaRowActions::add(QChar kind, const QDate &date)
{
    m_agenda.shell().request(AddAppointment{kind, date});
    m_agenda.refreshIfStale();
}

void AgendaRowActions::modify(bool openAtNote)
{
    const int row = m_agenda.currentRow();
    if (row < 0)
        return;
    m_agenda.shell().request(ModifyAppointment{m_agenda.model()->key(row), kindOf(row), openAtNote});
    m_agenda.refreshIfStale();
    m_agenda.selectRow(row);
}

void AgendaRowActions::follow()
{
    const int row = m_agenda.currentRow();
    if (row < 0)
        return;
    m_agenda.shell().requestAndShow(FollowAppointment{m_agenda.model()->key(row), kindOf(row)});
}

void AgendaRowActions::remove()
{
    const int row = m_agenda.currentRow();
    if (row < 0)
        return;
    AgendaModel *model = m_agenda.model();
    // The key and kind are read before refreshAgenda, because afterwards the row may hold another
    // appointment or be gone.
    const qint64 key = model->key(row);
    const QChar kind = kindOf(row);
    if (Messages::question(deletequestion::text(model->field(row, QStringLiteral("id"))), &m_agenda)) {
        guarded(&m_agenda, [&] { AppointmentStore(*m_agenda.state().database()).remove(key); });
        m_agenda.refreshAgenda();
        // The same row number, or the one before when the list got shorter.
        m_agenda.selectRow(row < model->rowCount() ? row : row - 1);
    }
    m_agenda.shell().announce(AppointmentDeleted{key, kind});
    m_agenda.shell().announce(RebuildAlarmList{true});
}

void AgendaRowActions::toggleDone()
{
    const int row = m_agenda.currentRow();
    if (row < 0)
        return;
    const qint64 key = m_agenda.model()->key(row);
    const QChar kind = kindOf(row);
    // If guarded reports failure, there is no refresh, reselection or announcement.
    if (!guarded(&m_agenda, [&] { DoneTracking::toggle(*m_agenda.state().database(), key, m_agenda.date()); }))
        return;
    m_agenda.refreshAgenda();
    m_agenda.selectRow(row);
    m_agenda.shell().announce(DoneToggled{key, kind});
}

} // namespace vk
