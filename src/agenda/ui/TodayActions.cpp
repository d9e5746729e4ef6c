// The actions of the "Impegni" tab on the selected appointment: add menu,
// modify, delete, done, origin and the attachment menu; "Aggiorna tutto".
#include "agenda/ui/TodaySection.h"

#include "agenda/AgendaModel.h"
#include "agenda/AgendaRequests.h"
#include "agenda/DeleteQuestion.h"
#include "agenda/DoneTracking.h"
#include "agenda/AppointmentStore.h"
#include "shell/ui/ErrorBoundary.h"
#include "platform/ui/Messages.h"
#include "store/ui/AttachmentMenu.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

namespace vk {

namespace {
QChar kindOf(const QString &flag)
{
    return flag.isEmpty() ? QChar() : flag.at(0);
}
} // namespace

// Read-only mode removes the agenda's tool bar (panel_today): then nothing
// opens the add menu.
bool TodaySection::readOnly() const
{
    return shell().readOnly();
}

void TodaySection::readOnlyChanged(bool on)
{
    m_toolbar->setVisible(!on);
}

void TodaySection::openAddMenu(const QPoint &globalPos)
{
    if (readOnly())
        return;
    m_addMenu->popup(globalPos);
}

void TodaySection::requestAdd(QChar kind, const QDate &date)
{
    shell().request(AddAppointment{kind, date});
    refreshIfStale();
}

void TodaySection::modifySelected(bool openAtNote)
{
    const int row = currentRow();
    if (row < 0)
        return;
    shell().request(ModifyAppointment{m_model->key(row), kindOf(m_model->field(row, QStringLiteral("flag"))),
                                      openAtNote});
    refreshIfStale();
    selectRow(row);
}

void TodaySection::followSelected()
{
    const int row = currentRow();
    if (row < 0)
        return;
    shell().requestAndShow(FollowAppointment{m_model->key(row), kindOf(m_model->field(row, QStringLiteral("flag")))});
}

void TodaySection::deleteSelected()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const qint64 key = m_model->key(row);
    const QChar kind = kindOf(m_model->field(row, QStringLiteral("flag")));
    if (Messages::question(deletequestion::text(m_model->field(row, QStringLiteral("id"))), this)) {
        guarded(this, [&] { AppointmentStore(*state().database()).remove(key); });
        refreshAgenda();
        // The same row number, or the one before when the list got shorter.
        selectRow(row < m_model->rowCount() ? row : row - 1);
    }
    shell().announce(AppointmentDeleted{key, kind});
    shell().announce(RebuildAlarmList{true});
}

void TodaySection::toggleDone()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const qint64 key = m_model->key(row);
    const QChar kind = kindOf(m_model->field(row, QStringLiteral("flag")));
    if (!guarded(this, [&] { DoneTracking::toggle(*state().database(), key, date()); }))
        return;
    refreshAgenda();
    selectRow(row);
    shell().announce(DoneToggled{key, kind});
}

void TodaySection::updateAttachmentMenu()
{
    const int row = currentRow();
    const QString attachment = m_model->field(row, QStringLiteral("allegato"));
    const QString search = m_model->field(row, QStringLiteral("ricerca"));
    attachmentmenu::prepare({{m_attachOpen, attachment}, {m_attachSearch, search}}, state().programFolder);
}

bool TodaySection::eventFilter(QObject *watched, QEvent *event)
{
    // Type first: while the memo is being destroyed its viewport still
    // reports events, and the memo may no longer be asked for it.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_memo->viewport()) {
        modifySelected(true);
        return true;
    }
    return Section::eventFilter(watched, event);
}

// The agenda's share of "Aggiorna tutto" (a refresh hook): the expired
// one-shot appointments went and the appointment sections reloaded in the
// hooks before it; the agenda reruns and the alarm list is rebuilt.
void TodaySection::refreshEverything()
{
    // The row in hand stays selected.
    const int row = currentRow();
    refreshAgenda();
    if (row > 0)
        selectRow(row);
    shell().announce(RebuildAlarmList{false});
}

} // namespace vk
