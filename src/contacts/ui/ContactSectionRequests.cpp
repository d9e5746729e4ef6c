// The wiring of the contacts page: what its menus ask for, the links
// followed to it and the requests of the other parts.

#include "contacts/ui/ContactSection.h"

#include "agenda/AgendaRequests.h"
#include "contacts/Contact.h"
#include "contacts/ContactRequests.h"
#include "contacts/ui/ContactActions.h"
#include "contacts/ui/ContactColumnLayout.h"
#include "contacts/ui/ContactModel.h"
#include "contacts/ui/ContactSearchBar.h"
#include "platform/ui/Messages.h"
#include "shell/ui/GroupFilterBar.h"

namespace vk {

void ContactSection::openAdd() { m_actions->add(); }
void ContactSection::openModify(bool atNote) { m_actions->modify(atNote); }

void ContactSection::followLink(const QString &text)
{
    // The search field goes back to "Nome/Società" and the group filter is
    // cleared; the text is searched as a name, else as a group.
    m_search->searchName(text);
    reload();
    if (m_model->rowCount() == 0) {
        m_search->searchGroup(text);
        reload();
    }
    m_search->updateButtons();
    if (m_model->rowCount() == 1) {
        openModify(false);
        reload();
        shell().relayout();
    } else {
        shell().setActiveSection(index());
    }
}

void ContactSection::connectMenus()
{
    connect(m_menus, &ContactMenus::orderChosen, this, &ContactSection::setOrder);
    connect(m_menus, &ContactMenus::saveColumnsChosen, this, [this] {
        QString file;
        if (!m_columns->save(state().workFolder, &file))
            Messages::warning(QStringLiteral("Non riesco a salvare la disposizione delle colonne in \"%1\".").arg(file), this);
    });
    connect(m_menus, &ContactMenus::designedColumnsChosen, this, [this] { m_columns->restoreDesigned(state().workFolder); });
    connect(m_menus, &ContactMenus::fitColumnsChosen, m_columns, &ContactColumnLayout::fitToText);
    // ContactTabActive: the add dialog starts with the selected contact.
    connect(m_menus, &ContactMenus::appointmentChosen, this,
            [this](QChar kind) { shell().request(AddAppointment{kind, state().agendaDate()}); });
    connect(m_menus, &ContactMenus::exportChosen, m_actions, &ContactActions::exportListed);
}

void ContactSection::connectShell()
{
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
    shell().addRefreshHook(this, [this] {
        m_group->fill();
        reload();
    });
}

} // namespace vk
