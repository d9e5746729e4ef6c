/*
 * Builds the PopupMenuTabelle context menu and ties each entry to a button of a section, reached
 * through the sectionAt callback. The entries under "Nuovo" always aim at a fixed section;
 * Elimina, Modifica and Stampa aim at whatever tab m_active returns when they fire. press() clicks
 * a button only when it exists and is enabled, so the menu goes through the same gates as the
 * buttons, and updateEnabling() recomputes the entries each time the menu is about to show.
 * refreshSquares() sets the section-colour icons of the four appointment kinds.
 */
#include "app/ui/TableMenu.h"

#include "app/ui/Sections.h"
#include "appearance/ui/SectionSquares.h"
#include "platform/ui/Icons.h"
#include "shell/AppState.h"
#include "shell/ui/Section.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

namespace vk {

namespace {
// One "Nuovo" entry: the action's objectName, its visible text and the section whose add button it
// presses.
struct Entry {
    const char *name;
    const char *text;
    int section;
};
constexpr Entry kKinds[] = {{"Giornaliero1", "Giornaliero", SecShot}, {"Annuale1", "Annuale", SecYear},
                            {"Mensile1", "Mensile", SecMonth}, {"Settimanale1", "Settimanale", SecWeek}};
constexpr Entry kOthers[] = {{"Contatto1", "Contatto", SecContacts}, {"Nota1", "Nota", SecNotes},
                             {"Compito1", "Compito", SecToDo}};

// A missing button counts as disabled.
bool enabled(QAbstractButton *b) { return b && b->isEnabled(); }
} // namespace

TableMenu::TableMenu(AppState &state, QWidget *menuParent, SectionAt sectionAt, std::function<int()> active)
    : QObject(menuParent), m_state(state), m_menu(new QMenu(menuParent)), m_sectionAt(std::move(sectionAt)),
      m_active(std::move(active))
{
    m_menu->setObjectName(QStringLiteral("PopupMenuTabelle"));
    m_new = m_menu->addMenu(QStringLiteral("Nuovo"));
    m_new->setObjectName(QStringLiteral("Nuovo1"));
    QMenu *impegno = m_new->addMenu(QStringLiteral("Impegno"));
    impegno->setObjectName(QStringLiteral("Impegno1"));
    auto addEntry = [this](QMenu *into, const Entry &e) {
        QAction *a = into->addAction(QString::fromLatin1(e.text));
        a->setObjectName(QString::fromLatin1(e.name));
        // The section is captured by value at connect time, so each action keeps its own target.
        connect(a, &QAction::triggered, this, [this, sec = e.section] { press(sec, &Section::addButton); });
    };
    for (const Entry &e : kKinds)
        addEntry(impegno, e);
    for (const Entry &e : kOthers)
        addEntry(m_new, e);

    m_delete = m_menu->addAction(icons::get(QStringLiteral("delete")), QStringLiteral("Elimina"));
    m_delete->setObjectName(QStringLiteral("Elimina1"));
    m_modify = m_menu->addAction(icons::get(QStringLiteral("modify")), QStringLiteral("Modifica"));
    m_modify->setObjectName(QStringLiteral("Modifica1"));
    m_print = m_menu->addMenu(icons::get(QStringLiteral("print")), QStringLiteral("Stampa"));
    m_print->setObjectName(QStringLiteral("Stampa1"));
    m_preview = m_print->addAction(icons::get(QStringLiteral("preview")), QStringLiteral("Anteprima"));
    m_preview->setObjectName(QStringLiteral("Anteprima1"));
    QAction *print = m_print->addAction(icons::get(QStringLiteral("print")), QStringLiteral("Stampa"));
    print->setObjectName(QStringLiteral("Stampa2"));
    m_menu->addSeparator();
    // Annulla has no connection: choosing it only closes the menu.
    m_menu->addAction(QStringLiteral("Annulla"))->setObjectName(QStringLiteral("Annulla1"));

    connect(m_delete, &QAction::triggered, this, [this] { press(m_active(), &Section::deleteButton); });
    connect(m_modify, &QAction::triggered, this, [this] { press(m_active(), &Section::modifyButton); });
    connect(print, &QAction::triggered, this, [this] { press(m_active(), &Section::printButton); });
    // The preview has no button: it calls the active section's printPreview() directly, so only
    // updateEnabling() decides whether it can be chosen.
    connect(m_preview, &QAction::triggered, this, [this] { m_sectionAt(m_active())->printPreview(); });
    connect(m_menu, &QMenu::aboutToShow, this, &TableMenu::updateEnabling);
}

void TableMenu::press(int section, QAbstractButton *(Section::*which)())
{
    // Calls the given member-function pointer on the section, such as deleteButton, and clicks the
    // result only when it is enabled.
    if (QAbstractButton *b = (m_sectionAt(section)->*which)(); enabled(b))
        b->click();
}

// Enabling rules, each time the menu opens.
void TableMenu::updateEnabling()
{
    const int active = m_active();
    Section *s = m_sectionAt(active);
    m_new->setEnabled(true);
    m_preview->setEnabled(true);
    // The delete button's state decides Elimina, Modifica and Stampa, with exceptions below.
    // Example: on SecNotes with delete enabled and print disabled, Elimina and Modifica are on,
    // Stampa is off, and Anteprima is off anyway.
    bool canDelete = enabled(s->deleteButton());
    bool canPrint = canDelete;
    if (active == SecNotes) {
        m_preview->setEnabled(false);
        canPrint = enabled(s->printButton());
    }
    bool canModify = canDelete;
    if (active == SecSetup)
        canDelete = canModify = canPrint = false;
    // A locked screen also turns off "Nuovo", and this check comes last, so it overrides every
    // rule above.
    if (m_state.flags.screenLocked) {
        m_new->setEnabled(false);
        canDelete = canModify = canPrint = false;
    }
    m_delete->setEnabled(canDelete);
    m_modify->setEnabled(canModify);
    m_print->setEnabled(canPrint);
}

void TableMenu::refreshSquares()
{
    // Only the four appointment kinds get squares; findChild() finds each action by objectName,
    // for example "Annuale1".
    for (const Entry &e : kKinds)
        if (auto *a = m_menu->findChild<QAction *>(QString::fromLatin1(e.name)))
            a->setIcon(sectionSquare(m_state, e.section));
}

} // namespace vk
