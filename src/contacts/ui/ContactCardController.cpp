/*
 * Drives the contact card and the tool bar's contact buttons from the selected contact. The two
 * callbacks give that contact and whether the list has rows, so no contact is kept and each action
 * reads a fresh copy. A single-shot timer collects redraws into one. draw fills the card, with the
 * photo path and first linked birthday, and enables each tool bar button only when the contact has
 * what it needs. Clicks turn into desktop opens, a dial dialog run through the shell, or address
 * menus, while modify, close and appointment requests go out as signals.
 */
#include "contacts/ui/ContactCardController.h"

#include "contacts/Contact.h"
#include "contacts/ItemRule.h"
#include "contacts/ui/ContactCard.h"
#include "contacts/ui/DialDialog.h"
#include "platform/Regional.h"
#include "platform/gui/Desktop.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/Shell.h"
#include "store/Settings.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

namespace vk {

using contactlinks::LinkKind;

ContactCardController::ContactCardController(Shell &shell, int section, QWidget *page,
                                             std::function<std::optional<Contact>()> current,
                                             std::function<bool()> rows)
    : QObject(page), m_shell(shell), m_section(section), m_page(page), m_current(std::move(current)),
      m_rows(std::move(rows))
{
    m_drawTimer = new QTimer(this);
    m_drawTimer->setObjectName(QStringLiteral("TimerDrawContact"));
    m_drawTimer->setSingleShot(true);
    // drawLater restarts this 10 ms single-shot timer, so several selection moves within 10 ms
    // draw the card once.
    m_drawTimer->setInterval(10);
    connect(m_drawTimer, &QTimer::timeout, this, &ContactCardController::draw);

    m_card = new ContactCard(page);
    connect(m_card->closeButton(), &QToolButton::clicked, this, &ContactCardController::closeRequested);
    connect(m_card->spyButton(), &QToolButton::clicked, this, &ContactCardController::searchWeb);
    connect(m_card->appointmentButton(), &QToolButton::clicked, this,
            &ContactCardController::appointmentMenuRequested);
    connect(m_card, &ContactCard::doubleClicked, this, &ContactCardController::modifyRequested);
    connect(m_card, &ContactCard::noteSelectionDone, this, &ContactCardController::noteSelectionChanged);
    connect(m_card->rocketButton(), &QToolButton::clicked, this, &ContactCardController::openSelectedLink);
    // Pressing the pin while an openable selection already exists opens it at once; later
    // selections are opened by noteSelectionChanged.
    connect(m_card->autoOpenButton(), &QToolButton::clicked, this, [this](bool down) {
        if (down && m_card->rocketButton()->isEnabled())
            openSelectedLink();
    });

    m_mailMenu = new QMenu(page);
    m_mailMenu->setObjectName(QStringLiteral("PopupMenuContactEmail"));
    m_webMenu = new QMenu(page);
    m_webMenu->setObjectName(QStringLiteral("PopupMenuContactWeb"));
}

void ContactCardController::setButtons(const Buttons &buttons)
{
    m_buttons = buttons;
    // Connections are added on every call, so the buttons are set once.
    connect(buttons.mail, &QToolButton::clicked, this, &ContactCardController::mailContact);
    connect(buttons.dial, &QToolButton::clicked, this, &ContactCardController::openDial);
    connect(buttons.web, &QToolButton::clicked, this, &ContactCardController::visitSite);
    connect(buttons.map, &QToolButton::clicked, this, &ContactCardController::searchMap);
}

void ContactCardController::drawLater() { m_drawTimer->start(); }

void ContactCardController::draw()
{
    // Stopping the timer cancels a pending drawLater, so a direct draw isn't repeated 10 ms later.
    m_drawTimer->stop();
    const std::optional<Contact> c = m_current();
    const bool rows = m_rows();
    m_card->spyButton()->setEnabled(rows);
    m_card->appointmentButton()->setEnabled(rows);
    AppState &state = m_shell.state();
    ContactCard::Extras extras;
    if (c) {
        extras.photoFile = contactlinks::photoFile(c->foto, state.programFolder);
        guarded(m_page, [&] {
            // The lookup runs inside guarded with the page; only the first linked birthday is
            // shown, formatted with the dataYear pattern.
            const auto birthdays = ContactStore(*state.database()).birthdays(c->codcon);
            if (!birthdays.isEmpty())
                extras.birthday = state.regional().format(state.settings().dataYear, birthdays.first().date);
        });
    }
    m_card->showContact(c ? &*c : nullptr, extras);
    // Until setButtons has run, only the card is updated. Only mail is tested here, so setButtons
    // must be given all five buttons.
    if (!m_buttons.mail)
        return;
    m_buttons.mail->setEnabled(c && !c->email.isEmpty());
    m_buttons.map->setEnabled(c && !c->indirizzo.isEmpty());
    // Dial is usable when any of phone, mobile or Skype is filled, and attachment when any of the
    // three attachment fields is.
    m_buttons.dial->setEnabled(c && !(c->tel.isEmpty() && c->mobile.isEmpty() && c->skype.isEmpty()));
    m_buttons.web->setEnabled(c && contactlinks::isUsableSite(c->site));
    m_buttons.attachment->setEnabled(c && !(c->allegato.isEmpty() && c->allegato2.isEmpty() && c->allegato3.isEmpty()));
}

void ContactCardController::dropNoteSelection()
{
    QTextCursor c = m_card->note()->textCursor();
    // Clearing the selection in code produces no mouse release, so noteSelectionChanged is called
    // directly to disable the rocket.
    c.clearSelection();
    m_card->note()->setTextCursor(c);
    noteSelectionChanged();
}

void ContactCardController::noteSelectionChanged()
{
    QToolButton *rocket = m_card->rocketButton();
    const QString selected = m_card->note()->textCursor().selectedText();
    // While the selection can be opened, the tooltip shows the selection itself. With auto-open
    // pinned, each such selection opens as soon as the mouse is released.
    const bool openable = contactlinks::isOpenableSelection(selected);
    rocket->setEnabled(openable);
    rocket->setToolTip(openable ? selected : QStringLiteral("Apri e-mail/URL selezionato"));
    if (openable && m_card->autoOpenButton()->isChecked())
        openSelectedLink();
}

void ContactCardController::openSelectedLink()
{
    const QString selected = m_card->note()->textCursor().selectedText();
    // There is nothing to open when the note is empty or nothing is selected.
    if (m_card->note()->toPlainText().isEmpty() || selected.isEmpty())
        return;
    desktop::open(contactlinks::selectionTarget(selected));
}

void ContactCardController::openDial()
{
    const std::optional<Contact> c = m_current();
    if (!c)
        return;
    // A highlight left in the card's number fields is dropped.
    for (const char *column : {"tel", "mobile", "skype"})
        if (QLineEdit *e = m_card->field(QString::fromLatin1(column)))
            e->deselect();
    // The dialog gets the contact's name and the numbers turned into entries by itemrule;
    // runDialog shows it for this section.
    m_shell.runDialog(m_section, new DialDialog(m_shell.state(), c->ragsoc,
                                                itemrule::dialEntries(c->tel, c->mobile, c->skype), m_page->window()));
}

void ContactCardController::openLink(LinkKind kind, const QString &text)
{
    // A non-empty refusal means the link isn't allowed for its kind, and nothing is opened.
    // Otherwise a failed open is reported as no program for that kind.
    const contactlinks::Link l = contactlinks::link(kind, text);
    if (!l.refusal.isEmpty())
        Messages::warning(l.refusal, m_page);
    else if (!desktop::openUrl(l.url))
        Messages::warning(contactlinks::noProgramMessage(kind), m_page);
}

void ContactCardController::showAddressMenu(QMenu *menu, QToolButton *under, const QString &text, LinkKind kind,
                                            const QString &icon)
{
    const QStringList entries = itemrule::items(text);
    // A field holding a single address opens directly, without a menu.
    if (entries.size() == 1) {
        openLink(kind, text);
        return;
    }
    // Rebuilt at every click, one entry per address, captions as written.
    menu->clear();
    for (const QString &entry : entries) {
        QAction *a = menu->addAction(icons::get(icon), QString(entry).replace(QLatin1Char('&'), QStringLiteral("&&")));
        connect(a, &QAction::triggered, this, [this, kind, entry] { openLink(kind, entry); });
    }
    // Pops up just below the button's bottom-left corner.
    menu->popup(under->mapToGlobal(QPoint(0, under->height())));
}

void ContactCardController::mailContact()
{
    // Each action re-reads the current contact and checks the same condition draw used to enable
    // its button.
    if (const std::optional<Contact> c = m_current(); c && !c->email.isEmpty())
        showAddressMenu(m_mailMenu, m_buttons.mail, c->email, LinkKind::Mail, QStringLiteral("mail"));
}

void ContactCardController::visitSite()
{
    if (const std::optional<Contact> c = m_current(); c && contactlinks::isUsableSite(c->site))
        showAddressMenu(m_webMenu, m_buttons.web, c->site, LinkKind::Web, QStringLiteral("web"));
}

void ContactCardController::searchMap()
{
    if (const std::optional<Contact> c = m_current(); c && !c->indirizzo.isEmpty())
        openLink(LinkKind::Map, contactlinks::mapAddress(c->indirizzo));
}

void ContactCardController::searchWeb()
{
    // The web search runs on the contact's name, whether or not it is empty.
    if (const std::optional<Contact> c = m_current())
        openLink(LinkKind::Web, contactlinks::webSearchAddress(c->ragsoc));
}

} // namespace vk
