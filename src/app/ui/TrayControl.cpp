/*
 * Builds the tray icon and its menu and turns their actions and the icon's click into the three
 * signals, which the window answers. The constructor makes one hidden action per section, named
 * after sectionPlace(i).trayEntry. refreshSquares later finds those actions again by that object
 * name to set their colour squares, so those names must stay unique within the menu. setAnimation,
 * isAnimating and quieten all act on the same TrayIcon's animation state.
 */
#include "app/ui/TrayControl.h"

#include "app/ui/Sections.h"
#include "appearance/ui/SectionSquares.h"
#include "platform/ui/TrayIcon.h"

#include <QAction>
#include <QMenu>

namespace vk {

TrayControl::TrayControl(AppState &state, const Desktop &desktop, QWidget *menuParent)
    : QObject(menuParent), m_state(state), m_icon(new TrayIcon(desktop, this)), m_menu(new QMenu(menuParent))
{
    m_menu->setObjectName(QStringLiteral("PopupMenuTray"));
    QAction *open = m_menu->addAction(QStringLiteral("Apri Velmora Organizer"), this, &TrayControl::openRequested);
    open->setObjectName(QStringLiteral("Open1"));
    m_menu->addSeparator();
    for (int i = 0; i < SectionTotal; ++i) {
        const SectionPlace &place = sectionPlace(i);
        QAction *a = m_menu->addAction(QString::fromLatin1(place.caption));
        a->setObjectName(QString::fromLatin1(place.trayEntry));
        a->setVisible(false);
        // i is captured by value, so each action emits its own section index; the actions start
        // hidden and nothing here makes them visible.
        connect(a, &QAction::triggered, this, [this, i] { emit sectionRequested(i); });
    }
    m_menu->addSeparator();
    m_exit = m_menu->addAction(QStringLiteral("Termina"), this, &TrayControl::exitRequested);
    m_exit->setObjectName(QStringLiteral("Closevelmora1"));
    m_icon->setMenu(m_menu);
    connect(m_icon, &TrayIcon::clicked, this, &TrayControl::openRequested);
}

void TrayControl::setAnimation(bool on)
{
    if (on) {
        m_icon->startAnimation();
    } else {
        m_icon->stopAnimation();
        // After the stop the icon is set back to picture 0, whatever frame was showing.
        m_icon->setPicture(0);
    }
}

bool TrayControl::isAnimating() const { return m_icon->isAnimating(); }

bool TrayControl::quieten()
{
    // Returns false without touching the icon when nothing runs, so the caller can tell whether an
    // alarm was pending.
    if (!m_icon->isAnimating())
        return false;
    setAnimation(false);
    return true;
}

void TrayControl::setExitEnabled(bool enabled) { m_exit->setEnabled(enabled); }

void TrayControl::refreshSquares()
{
    for (int i = 0; i < SectionTotal; ++i)
        if (auto *a = m_menu->findChild<QAction *>(QString::fromLatin1(sectionPlace(i).trayEntry)))
            a->setIcon(sectionSquare(m_state, i));
}

} // namespace vk
