/*
 * Wraps an optional QSystemTrayIcon. The pictures "tray0" to "tray4" are loaded up front. Every
 * setter checks m_icon, which exists only when the system tray is available, so the calls do
 * nothing without one. While animating, the timer moves through the pictures in a cycle.
 */
#include "platform/ui/TrayIcon.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/Icons.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace vk {

TrayIcon::TrayIcon(const Desktop &desktop, QObject *parent) : QObject(parent), m_desktop(desktop)
{
    for (int i = 0; i < PictureCount; ++i)
        m_pictures[size_t(i)] = icons::get(QStringLiteral("tray%1").arg(i));
    m_animation.setInterval(AnimationInterval);
    connect(&m_animation, &QTimer::timeout, this, &TrayIcon::step);
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_icon = new QSystemTrayIcon(m_pictures[0], this);
        m_icon->setToolTip(QStringLiteral("Velmora Organizer"));
        // Only a plain click or a double click emits clicked(); other activation reasons, such as
        // the context menu, do not.
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
                emit clicked();
        });
    }
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::available() const { return m_desktop.trayAvailable(); }

void TrayIcon::setMenu(QMenu *menu)
{
    if (m_icon)
        m_icon->setContextMenu(menu);
}

void TrayIcon::setVisible(bool visible)
{
    m_visible = visible;
    if (m_icon)
        m_icon->setVisible(visible);
}

void TrayIcon::setPicture(int index)
{
    // Indexes out of range are clamped, so 7 shows picture 4 and -1 shows picture 0.
    m_picture = qBound(0, index, PictureCount - 1);
    if (m_icon)
        m_icon->setIcon(m_pictures[size_t(m_picture)]);
}

void TrayIcon::startAnimation()
{
    // A running timer is not restarted, so calling this again does not delay the next step.
    if (!m_animation.isActive())
        m_animation.start();
}

void TrayIcon::stopAnimation() { m_animation.stop(); }

// Wraps from 4 back to 0.
void TrayIcon::step() { setPicture((m_picture + 1) % PictureCount); }

void TrayIcon::showMessage(const QString &title, const QString &text)
{
    if (m_icon && m_visible)
        m_icon->showMessage(title, text);
}

} // namespace vk
