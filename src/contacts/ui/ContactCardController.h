#pragma once

#include "contacts/ContactLinks.h"

#include <QObject>

#include <functional>
#include <optional>

class QMenu;
class QTimer;
class QToolButton;
class QWidget;

namespace vk {

class ContactCard;
class Shell;
struct Contact;

// The contact card beside the address book's grid and what it opens outside
// the organizer: it draws the selected contact (once the moves of the grid
// have settled: TimerDrawContact), keeps the contact buttons of the tool bar
// usable only when the contact has the address they need, and runs them:
// dialling, e-mail, the web site, the map, the web search of the name, and
// the links selected in the card's note.
class ContactCardController : public QObject {
    Q_OBJECT
public:
    // The tool bar's buttons whose use depends on the contact.
    struct Buttons {
        QToolButton *mail = nullptr;
        QToolButton *dial = nullptr;
        QToolButton *web = nullptr;
        QToolButton *map = nullptr;
        QToolButton *attachment = nullptr;
    };

    // The card goes into page (its parent); current() gives the selected
    // contact as stored, rows() whether the list has any.
    ContactCardController(Shell &shell, int section, QWidget *page, std::function<std::optional<Contact>()> current,
                          std::function<bool()> rows);

    ContactCard *card() const { return m_card; }
    QMenu *mailMenu() const { return m_mailMenu; }
    QMenu *webMenu() const { return m_webMenu; }
    void setButtons(const Buttons &buttons);

    // The card drawn for the current contact: now, or once the moves settle.
    void draw();
    void drawLater();
    // A click elsewhere drops the selection made in the card's note.
    void dropNoteSelection();

    void openDial();
    void mailContact();
    void visitSite();
    void searchMap();
    void searchWeb();
    void openSelectedLink(); // SpeedButtonRocket_Contact

signals:
    // The card's close button, a double click on it, its appointment button.
    void closeRequested();
    void modifyRequested();
    void appointmentMenuRequested();

private:
    void noteSelectionChanged();
    void showAddressMenu(QMenu *menu, QToolButton *under, const QString &text, contactlinks::LinkKind kind,
                         const QString &icon);
    // Hands the address to the system when its kind allows its scheme;
    // otherwise says why not.
    void openLink(contactlinks::LinkKind kind, const QString &text);

    Shell &m_shell;
    int m_section;
    QWidget *m_page;
    std::function<std::optional<Contact>()> m_current;
    std::function<bool()> m_rows;
    ContactCard *m_card = nullptr;
    QTimer *m_drawTimer = nullptr;
    QMenu *m_mailMenu = nullptr;
    QMenu *m_webMenu = nullptr;
    Buttons m_buttons;
};

} // namespace vk
