// The row actions of the contacts page: the dialogs, delete, duplicate, the
// menus, and the requests of the other parts.

#include "contacts/ui/ContactSection.h"

#include "agenda/AgendaRequests.h"
#include "agenda/DeleteQuestion.h"
#include "contacts/Contact.h"
#include "contacts/ContactLinks.h"
#include "contacts/ContactRequests.h"
#include "contacts/ui/ContactDialog.h"
#include "contacts/ui/ContactModel.h"
#include "contacts/ui/ContactSearchBar.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"
#include "store/DbError.h"
#include "store/Groups.h"
#include "store/ui/AttachmentMenu.h"
#include "shell/ui/GroupFilterBar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace vk {

// Every editing entry point below (add, modify, delete, duplicate, import) checks this first. It
// is also false when no database is open, so the later dereferences of state().database() in those
// methods depend on this check running before them.
bool ContactSection::editingAllowed() const
{
    // Read-only mode removes the toolbar; requests that still arrive (double
    // click, Enter, the context menu) do nothing.
    return !shell().readOnly() && state().database();
}

// Returns how many saves the dialog reported. Only a ContactDialog supplies a count; for any other
// dialog (dial, import) the result stays 0. Because saved is captured by reference, only a value
// written before shell().runDialog returns is seen.
int ContactSection::runDialog(QDialog *dialog)
{
    int saved = 0;
    shell().runDialog(index(), dialog, [&] {
        if (auto *cd = qobject_cast<ContactDialog *>(dialog))
            saved = cd->savedCount();
    });
    return saved;
}

// Broadcasts ContactsChanged through the shell after each successful add, modify, delete,
// duplicate and import.
void ContactSection::announceChange() { shell().announce(ContactsChanged{}); }

void ContactSection::openAdd()
{
    if (!editingAllowed())
        return;
    // Of the two dialog openers, only Add passes the group filter's current text as ctx.group.
    ContactDialogContext ctx;
    ctx.db = state().database();
    ctx.programFolder = state().programFolder;
    ctx.groups = m_group->items();
    ctx.group = m_group->text();
    ctx.yearPattern = state().settings().dataYear;
    // Key 0 is passed because in Add mode there is no stored contact to load.
    auto *dialog = new ContactDialog(&shell(), ContactDialog::Mode::Add, ctx, 0, window());
    // Runs on each save: the group list is refilled first, since the contact may bring a new
    // group, then the list is re-read and the change announced.
    connect(dialog, &ContactDialog::saved, this, [this] {
        m_group->fill();
        reload();
        announceChange();
    });
    runDialog(dialog);
}

void ContactSection::openModify(bool atNote)
{
    if (!editingAllowed() || currentRow() < 0)
        return;
    // The row is remembered before the dialog runs, because a save reloads the list and can move
    // the selection.
    const int row = currentRow();
    ContactDialogContext ctx;
    ctx.db = state().database();
    ctx.programFolder = state().programFolder;
    ctx.groups = m_group->items();
    ctx.yearPattern = state().settings().dataYear;
    ctx.openAtNote = atNote;
    auto *dialog = new ContactDialog(&shell(), ContactDialog::Mode::Modify, ctx, currentKey(), window());
    if (!dialog->isLoaded()) {
        // Deleted meanwhile by another program: the list shows what is there.
        delete dialog;
        reload();
        return;
    }
    connect(dialog, &ContactDialog::saved, this, [this] {
        m_group->fill();
        reload();
        announceChange();
    });
    // The flag is cleared before and after the dialog so that only a list re-read during this
    // dialog triggers reselection. In that case the remembered row index is selected again.
    m_listReopened = false;
    runDialog(dialog);
    if (m_listReopened)
        selectRow(row);
    m_listReopened = false;
    // The birthday may have been linked, changed or deleted meanwhile.
    shell().announce(BirthdaysChanged{});
    // The card is redrawn even when nothing was saved, so it matches the stored contact.
    drawCard();
}

void ContactSection::deleteCurrent()
{
    if (!editingAllowed() || currentRow() < 0)
        return;
    // Row and key are taken before the question, so both refer to the contact the user was asked
    // about.
    const int row = currentRow();
    const qint64 key = currentKey();
    if (!Messages::question(deletequestion::text(currentName()), this))
        return;
    Database &db = *state().database();
    // guarded returns false when the store call fails; in that case nothing is reloaded or
    // announced.
    if (!guarded(this, [&] { ContactStore(db).remove(key); }))
        return;
    reload();
    // The same index now shows the next contact; if the last row was removed, the selection moves
    // up. Example: with 10 rows, deleting row 9 leaves 9 rows, 9 < 9 fails, so row 8 is selected;
    // deleting row 3 selects row 3.
    selectRow(row < m_model->rowCount() ? row : row - 1);
    shell().relayout();
    announceChange();
    // The birthday of the contact goes too when the user wants.
    QVector<LinkedBirthday> linked;
    // Linked birthdays are looked up by the removed key. A failure leaves linked empty, so the
    // question is skipped.
    guarded(this, [&] { linked = ContactStore(db).birthdays(key); });
    if (!linked.isEmpty()
        && Messages::question(QStringLiteral(" Eliminare anche l'impegno collegato \"%1\"").arg(linked.first().id), this))
        guarded(this, [&] { ContactStore(db).removeBirthdays(key); });
    // Announced whatever the user answered.
    shell().announce(BirthdaysChanged{});
}

void ContactSection::duplicateCurrent()
{
    if (!editingAllowed() || currentRow() < 0)
        return;
    const int row = currentRow();
    const qint64 key = currentKey();
    if (!guarded(this, [&] { ContactStore(*state().database()).duplicate(key); }))
        return;
    reload();
    // The original's row index is reselected after the copy is added.
    selectRow(row);
    shell().relayout();
    announceChange();
}

void ContactSection::followLink(const QString &text)
{
    // The search field goes back to "Nome/Società" and the group filter is
    // cleared; the text is searched as a name, else as a group.
    m_search->searchName(text);
    // Each search change is followed by a reload, so rowCount reflects that search. A name search
    // with no hits is retried as a group search.
    reload();
    if (m_model->rowCount() == 0) {
        m_search->searchGroup(text);
        reload();
    }
    m_search->updateButtons();
    // Exactly one match opens it for editing; if editing is not allowed, openModify returns at
    // once. Zero or several matches only bring this section forward.
    if (m_model->rowCount() == 1) {
        openModify(false);
        reload();
        shell().relayout();
    } else {
        shell().setActiveSection(index());
    }
}

void ContactSection::showPopup(QMenu *menu, QToolButton *under)
{
    // The popup opens at the button's bottom-left corner, converted to global coordinates.
    menu->popup(under->mapToGlobal(QPoint(0, under->height())));
}

void ContactSection::buildMenus()
{
    m_orderMenu = new QMenu(this);
    m_orderMenu->setObjectName(QStringLiteral("PopupMenuOrderContact"));
    struct OrderEntry {
        const char *name;
        const char *text;
        ContactFilter::Order order;
        bool descending;
    };
    const OrderEntry orders[] = {{"AlfabeticoASC", "Alfabetico ASC", ContactFilter::Order::Name, false},
                                 {"AlfabeticoDESC", "Alfabetico DESC", ContactFilter::Order::Name, true},
                                 {"InserimentoASC", "Inserimento ASC", ContactFilter::Order::Insertion, false},
                                 {"InserimentoDESC", "Inserimento DESC", ContactFilter::Order::Insertion, true}};
    for (const OrderEntry &o : orders) {
        QAction *a = m_orderMenu->addAction(QString::fromLatin1(o.text));
        a->setObjectName(QString::fromLatin1(o.name));
        // Values are copied into locals so the lambda holds its own order and direction rather
        // than a reference into the array.
        const auto order = o.order;
        const bool desc = o.descending;
        connect(a, &QAction::triggered, this, [this, order, desc] { setOrder(order, desc); });
    }

    m_columnsMenu = new QMenu(this);
    m_columnsMenu->setObjectName(QStringLiteral("PopupMenuContactColonne"));
    m_columnsMenu->addAction(QStringLiteral("Salva larghezza e posizione"), this, &ContactSection::saveColumns)
        ->setObjectName(QStringLiteral("Salva1"));
    m_columnsMenu->addAction(QStringLiteral("Ripristina valori predefiniti"), this, &ContactSection::restoreDesignedColumns)
        ->setObjectName(QStringLiteral("Ripristinavaloripredefiniti1"));
    m_columnsMenu->addAction(QStringLiteral("Adatta colonne al testo"), this, &ContactSection::fitColumnsToText)
        ->setObjectName(QStringLiteral("Mostratutto1"));

    m_attachMenu = new QMenu(this);
    m_attachMenu->setObjectName(QStringLiteral("PopupMenuAllegato"));
    for (int i = 1; i <= 3; ++i) {
        QAction *a = m_attachMenu->addAction(QStringLiteral("Allegato %1").arg(i));
        a->setObjectName(QStringLiteral("Allegato%1").arg(i));
        // Attachment 1 reads column "allegato", 2 reads "allegato2", 3 reads "allegato3". The
        // lambda reads the column at click time from the current row, giving an empty string when
        // no row is selected.
        const QString column = i == 1 ? QStringLiteral("allegato") : QStringLiteral("allegato%1").arg(i);
        attachmentmenu::connectOpen(a, [this, column] {
            const int row = currentRow();
            return row < 0 ? QString() : m_model->list().text(row, column);
        });
    }
    m_attachMenu->addSeparator();
    m_attachMenu->addAction(QStringLiteral("Annulla"))->setObjectName(QStringLiteral("Annulla4"));
    // Prepared right before showing, so the entries reflect the contact selected at that moment.
    connect(m_attachMenu, &QMenu::aboutToShow, this, &ContactSection::prepareAttachmentMenu);

    m_appointmentMenu = new QMenu(this);
    m_appointmentMenu->setObjectName(QStringLiteral("PopupMenuToday"));
    // Each caption is paired with the kind letter sent in AddAppointment; 'Y' is the same letter
    // the AppointmentDeleted handler below treats as yearly.
    const std::pair<const char *, char> kinds[] = {
        {"Giornaliero", 'O'}, {"Annuale", 'Y'}, {"Mensile", 'M'}, {"Settimanale", 'W'}};
    for (const auto &[text, flag] : kinds) {
        QAction *a = m_appointmentMenu->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(text) + QLatin1Char('1'));
        const QChar kind = QLatin1Char(flag);
        // ContactTabActive: the add dialog starts with the selected contact.
        connect(a, &QAction::triggered, this, [this, kind] { shell().request(AddAppointment{kind, state().agendaDate()}); });
    }
    m_appointmentMenu->addSeparator();
    m_appointmentMenu->addAction(QStringLiteral("Annulla"))->setObjectName(QStringLiteral("Annulla5"));

    buildExportMenu();
}

void ContactSection::prepareAttachmentMenu()
{
    const std::optional<Contact> c = currentContact();
    const QString values[3] = {c ? c->allegato : QString(), c ? c->allegato2 : QString(), c ? c->allegato3 : QString()};
    QList<attachmentmenu::Entry> entries;
    for (int i = 0; i < 3; ++i) {
        // Actions are found by the object names set in buildMenus, so the two must stay in step.
        QAction *a = m_attachMenu->findChild<QAction *>(QStringLiteral("Allegato%1").arg(i + 1));
        entries.push_back({a, values[i], QStringLiteral("Allegato %1").arg(i + 1)});
    }
    attachmentmenu::prepare(entries, state().programFolder);
}

void ContactSection::connectShell()
{
    // A handler returns true when it claims the request. ContactSearch is always claimed,
    // InsertItem only for kind 'C', and AppointmentDeleted never, so other handlers still see it.
    serve<ContactSearch>([this](const ContactSearch &r) {
        followLink(r.text);
        return true;
    });
    serve<InsertItem>([this](const InsertItem &r) {
        if (r.kind != QLatin1Char('C'))
            return false;
        openAdd();
        return true;
    });
    // A yearly appointment deleted elsewhere may have been a birthday.
    serve<AppointmentDeleted>([this](const AppointmentDeleted &r) {
        if (r.kind == QLatin1Char('Y'))
            drawCard();
        return false;
    });
    // Groups are refilled before the reload so that the group field offers current values when the
    // list is read.
    shell().addRefreshHook(this, [this] {
        m_group->fill();
        reload();
    });
}

} // namespace vk
