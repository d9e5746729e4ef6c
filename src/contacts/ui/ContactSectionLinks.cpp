// What the contacts page opens outside the organizer: dialling, e-mail,
// web sites, the map, the web search of the name, the links selected in the
// card's note, and the card's own buttons.

#include "contacts/ui/ContactSection.h"

#include "contacts/Contact.h"
#include "contacts/ContactLinks.h"
#include "contacts/ItemRule.h"
#include "contacts/ui/ContactCard.h"
#include "contacts/ui/DialDialog.h"
#include "contacts/ui/ContactModel.h"
#include "platform/gui/Desktop.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

namespace vk {

void ContactSection::connectCard()
{
    connect(m_card->closeButton(), &QToolButton::clicked, this, &ContactSection::toggleCard);
    connect(m_card->spyButton(), &QToolButton::clicked, this, &ContactSection::searchWeb);
    connect(m_card->appointmentButton(), &QToolButton::clicked, this,
            [this] { showPopup(m_appointmentMenu, m_card->appointmentButton()); });
    // A double click on the card edits only while the modify button is enabled, so it follows the
    // same rules as the button.
    connect(m_card, &ContactCard::doubleClicked, this, [this] {
        if (m_mod->isEnabled())
            openModify(false);
    });
    connect(m_card, &ContactCard::noteSelectionDone, this, &ContactSection::noteSelectionChanged);
    connect(m_card->rocketButton(), &QToolButton::clicked, this, &ContactSection::openSelectedLink);
    // Pressing auto-open down opens the current selection at once if it is already openable;
    // releasing it does nothing.
    connect(m_card->autoOpenButton(), &QToolButton::clicked, this, [this](bool down) {
        if (down && m_card->rocketButton()->isEnabled())
            openSelectedLink();
    });
}

void ContactSection::noteSelectionChanged()
{
    QToolButton *rocket = m_card->rocketButton();
    const QString selected = m_card->note()->textCursor().selectedText();
    // The rocket button is enabled only for an openable selection, and its tooltip then shows that
    // selection. With auto-open checked, each openable selection is opened as soon as it is made.
    const bool openable = contactlinks::isOpenableSelection(selected);
    rocket->setEnabled(openable);
    rocket->setToolTip(openable ? selected : QStringLiteral("Apri e-mail/URL selezionato"));
    if (openable && m_card->autoOpenButton()->isChecked())
        openSelectedLink();
}

void ContactSection::openSelectedLink()
{
    const QString selected = m_card->note()->textCursor().selectedText();
    // Nothing is opened when the note is empty or nothing is selected.
    if (m_card->note()->toPlainText().isEmpty() || selected.isEmpty())
        return;
    desktop::open(contactlinks::selectionTarget(selected));
}

void ContactSection::openDial()
{
    const std::optional<Contact> c = currentContact();
    if (!c)
        return;
    // A highlight left in the card's number fields is dropped.
    for (const char *column : {"tel", "mobile", "skype"})
        if (QLineEdit *e = m_card->field(QString::fromLatin1(column)))
            e->deselect();
    // Dial entries are built from the three number fields of the stored contact, not from the
    // card's widgets.
    runDialog(new DialDialog(state(), c->ragsoc, itemrule::dialEntries(c->tel, c->mobile, c->skype), window()));
}

using contactlinks::LinkKind;

void ContactSection::openLink(LinkKind kind, const QString &text)
{
    // A refusal message takes precedence over opening. If the URL cannot be opened, the warning
    // names what is missing for that link kind.
    const contactlinks::Link l = contactlinks::link(kind, text);
    if (!l.refusal.isEmpty())
        Messages::warning(l.refusal, this);
    else if (!desktop::openUrl(l.url))
        Messages::warning(contactlinks::noProgramMessage(kind), this);
}

void ContactSection::showAddressMenu(QMenu *menu, QToolButton *under, const QString &text, LinkKind kind,
                                     const QString &icon)
{
    // A single address opens directly without a menu; the whole text is passed, not the split
    // entry.
    const QStringList entries = itemrule::items(text);
    if (entries.size() == 1) {
        openLink(kind, text);
        return;
    }
    // Rebuilt at every click, one entry per address, captions as written.
    menu->clear();
    for (const QString &entry : entries) {
        // '&' is doubled so Qt shows it as typed instead of making it a shortcut marker, e.g.
        // "a&b" appears as "a&b".
        QAction *a = menu->addAction(icons::get(icon), QString(entry).replace(QLatin1Char('&'), QStringLiteral("&&")));
        connect(a, &QAction::triggered, this, [this, kind, entry] { openLink(kind, entry); });
    }
    showPopup(menu, under);
}

void ContactSection::mailContact()
{
    if (const std::optional<Contact> c = currentContact(); c && !c->email.isEmpty())
        showAddressMenu(m_mailMenu, m_mail, c->email, LinkKind::Mail, QStringLiteral("mail"));
}

void ContactSection::visitSite()
{
    // The site must pass isUsableSite; an empty e-mail or address likewise does nothing.
    if (const std::optional<Contact> c = currentContact(); c && contactlinks::isUsableSite(c->site))
        showAddressMenu(m_webMenu, m_web, c->site, LinkKind::Web, QStringLiteral("web"));
}

void ContactSection::searchMap()
{
    if (const std::optional<Contact> c = currentContact(); c && !c->indirizzo.isEmpty())
        openLink(LinkKind::Map, contactlinks::mapAddress(c->indirizzo));
}

void ContactSection::searchWeb()
{
    if (const std::optional<Contact> c = currentContact())
        openLink(LinkKind::Web, contactlinks::webSearchAddress(c->ragsoc));
}

} // namespace vk
