/*
 * Builds the today section's two popup menus. The add menu's four entries emit addChosen with
 * their kind letter, and the attachment menu's two entries emit attachmentChosen and searchChosen.
 * showLinks() prepares the attachment entries from the selected row's values, through the same
 * attachmentmenu::prepare used elsewhere.
 */
#include "agenda/ui/TodayMenus.h"

#include "appearance/ui/SectionSquares.h"
#include "shell/AppState.h"
#include "store/ui/AttachmentMenu.h"

#include <QMenu>

namespace vk {

TodayMenus::TodayMenus(const AppState &state, QWidget *parent) : QObject(parent), m_state(state)
{
    m_add = new QMenu(parent);
    m_add->setObjectName(QStringLiteral("PopupMenuToday"));
    // Each entry pairs a caption, the kind letter addChosen sends and the colour slot of its icon.
    const struct {
        const char *text;
        char kind;
        ColourSlot colour;
    } entries[] = {{"Giornaliero", 'O', ColourSlot::OneShot}, {"Annuale", 'Y', ColourSlot::Yearly},
                   {"Mensile", 'M', ColourSlot::Monthly}, {"Settimanale", 'W', ColourSlot::Weekly}};
    for (const auto &e : entries) {
        QAction *a = m_add->addAction(QString::fromLatin1(e.text));
        const QChar kind = QLatin1Char(e.kind);
        connect(a, &QAction::triggered, this, [this, kind] { emit addChosen(kind); });
        const int colour = int(e.colour);
        // The icon is redrawn each time the menu is about to show, so the squares follow the
        // current section colours. The action is the connection's context, so the connection ends
        // with it.
        connect(m_add, &QMenu::aboutToShow, a, [this, a, colour] { a->setIcon(sectionSquare(m_state, colour)); });
    }
    m_add->addSeparator();
    // "Annulla" has no connection: choosing it only closes the menu.
    m_add->addAction(QStringLiteral("Annulla"));

    m_attachments = new QMenu(parent);
    m_attachments->setObjectName(QStringLiteral("PopupMenuAllegatoToday"));
    m_open = m_attachments->addAction(QStringLiteral("Allegato"));
    m_search = m_attachments->addAction(QStringLiteral("Ricerca"));
    m_attachments->addSeparator();
    m_attachments->addAction(QStringLiteral("Annulla"));
    connect(m_open, &QAction::triggered, this, &TodayMenus::attachmentChosen);
    connect(m_search, &QAction::triggered, this, &TodayMenus::searchChosen);
}

void TodayMenus::showLinks(const QString &attachment, const QString &search)
{
    // Uses the state's programFolder, the same folder TodaySection passes when it prepares its own
    // attachment actions.
    attachmentmenu::prepare({{m_open, attachment}, {m_search, search}}, m_state.programFolder);
}

} // namespace vk
