// The row actions of the "Lista" tab: the dialogs, the done switch, delete,
// duplicate, the order and attachment menus and the requests of the rest of
// the organizer.

#include "todo/ui/TodoSection.h"

#include "agenda/AgendaRequests.h"
#include "agenda/DeleteQuestion.h"
#include "contacts/ContactRequests.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"
#include "store/gui/Attachment.h"
#include "store/ui/AttachmentMenu.h"
#include "shell/ui/GroupFilterBar.h"
#include "shell/ui/OrderMenu.h"
#include "todo/TodoModel.h"
#include "todo/TodoRequests.h"
#include "todo/TodoStore.h"
#include "todo/ui/TodoForms.h"

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace vk {

void TodoSection::buildMenus()
{
    // Each choice in the menu calls setOrder, which stores the order and reads the list again.
    m_orderMenu = vk::orderMenu(m_orderButton, QStringLiteral("PopupMenuOrderToDo"), todoOrderChoices(),
                            [this](TodoFilter::Order order, bool descending) { setOrder(order, descending); });
    m_orderButton->setMenu(m_orderMenu);
    m_orderButton->setPopupMode(QToolButton::InstantPopup);

    m_attachMenu = new QMenu(m_attach);
    m_attachMenu->setObjectName(QStringLiteral("PopupMenuAllegatoToDo"));
    // The two actions start without text; on aboutToShow, each one is passed to
    // attachmentmenu::prepare together with the current item's value.
    m_attachOpen = m_attachMenu->addAction(QString());
    m_attachOpen->setObjectName(QStringLiteral("allegatoToDo"));
    m_attachSearch = m_attachMenu->addAction(QString());
    m_attachSearch->setObjectName(QStringLiteral("ricercaToDo"));
    m_attachMenu->addSeparator();
    m_attachMenu->addAction(QStringLiteral("Annulla"))->setObjectName(QStringLiteral("AnnullaToDo"));
    connect(m_attachOpen, &QAction::triggered, this, &TodoSection::openAttachment);
    connect(m_attachSearch, &QAction::triggered, this, &TodoSection::followContactLink);
    connect(m_attachMenu, &QMenu::aboutToShow, this, [this] {
        const int row = currentRow();
        const TodoItem item = row < 0 ? TodoItem() : m_model->list().item(row);
        attachmentmenu::prepare({{m_attachOpen, item.allegato}, {m_attachSearch, item.ricerca}}, state().programFolder);
    });
    m_attach->setMenu(m_attachMenu);
    m_attach->setPopupMode(QToolButton::InstantPopup);
}

bool TodoSection::editingAllowed() const
{
    // Read-only mode removes the editing buttons; the dialogs refuse to open.
    return !shell().readOnly() && state().database();
}

int TodoSection::runDialog(TodoDialog *dialog)
{
    // Every save refills the group list and reads the list again, so each insert of a dialog kept
    // open shows up at once.
    connect(dialog, &TodoDialog::saved, this, [this] {
        m_groupBar->fill();
        reload();
    });
    int saved = 0;
    // The saved count is read in the callback passed to the shell, and the function returns it.
    shell().runDialog(index(), dialog, [&] { saved = dialog->savedCount(); });
    return saved;
}

void TodoSection::openAdd()
{
    if (!editingAllowed())
        return;
    TodoDialogContext ctx;
    ctx.db = state().database();
    // The add dialog receives the known groups and the group filter's current text.
    ctx.groups = m_groupBar->items();
    ctx.group = m_groupBar->text();
    runDialog(new TodoAddDialog(ctx, window()));
}

void TodoSection::openModify(bool atNote)
{
    if (!editingAllowed() || currentRow() < 0)
        return;
    const int row = currentRow();
    TodoDialogContext ctx;
    ctx.db = state().database();
    ctx.groups = m_groupBar->items();
    ctx.openAtNote = atNote;
    auto *dialog = new TodoModifyDialog(ctx, currentKey(), window());
    // A dialog that loaded nothing is never shown; it is deleted here and the list is read again.
    if (!dialog->isLoaded()) {
        // Deleted meanwhile by another program: the list shows what is left.
        delete dialog;
        reload();
        return;
    }
    // The list was read again: back on the same row.
    if (runDialog(dialog) > 0)
        selectRow(row);
}

void TodoSection::toggleDone()
{
    if (!editingAllowed() || currentRow() < 0)
        return;
    const int row = currentRow();
    const qint64 key = currentKey();
    // The list is read again and the same row number selected whether or not the store call
    // succeeded.
    guarded(this, [&] { TodoStore(*state().database()).toggleDone(key); });
    reload();
    selectRow(row);
}

void TodoSection::deleteCurrent()
{
    if (!editingAllowed() || currentRow() < 0)
        return;
    const int row = currentRow();
    const qint64 key = currentKey();
    // The question names the item by its id, the text shown as its description.
    if (!Messages::question(deletequestion::text(m_model->list().item(row).id), this))
        return;
    guarded(this, [&] { TodoStore(*state().database()).remove(key); });
    reload();
    // The same row number, or the one before when the list got shorter.
    selectRow(row < m_model->rowCount() ? row : row - 1);
    // The shell lays out again after a delete and after a duplicate.
    shell().relayout();
}

void TodoSection::duplicateCurrent()
{
    if (!editingAllowed() || currentRow() < 0)
        return;
    const int row = currentRow();
    const qint64 key = currentKey();
    guarded(this, [&] { TodoStore(*state().database()).duplicate(key); });
    reload();
    // After a duplicate, the original row number is selected again.
    selectRow(row);
    shell().relayout();
}

void TodoSection::openAttachment()
{
    const int row = currentRow();
    if (row >= 0)
        attachment::open(m_model->list().item(row).allegato, state().programFolder);
}

void TodoSection::followContactLink()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const QString link = m_model->list().item(row).ricerca;
    // An item without a contact link sends no request.
    if (!link.isEmpty())
        shell().request(ContactSearch{link});
}

void TodoSection::printPreview() { shell().request(PrintTodoList{}); }

void TodoSection::connectShell()
{
    // The side counter "Lista" of the day agenda adds an item.
    serve<InsertItem>([this](const InsertItem &r) {
        // Only requests of kind 'L' open the add dialog; any other kind returns false.
        if (r.kind != QLatin1Char('L'))
            return false;
        openAdd();
        return true;
    });
    // A refresh keeps the current row number across the group refill and the reload.
    shell().addRefreshHook(this, [this] {
        const int row = currentRow();
        m_groupBar->fill();
        reload();
        selectRow(row);
    });
    connect(m_export, &QToolButton::clicked, this, [this] { shell().request(ExportTodoList{}); });
}

} // namespace vk
