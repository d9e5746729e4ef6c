#pragma once

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace vk {

class AppState;
class Desktop;
class TrayIcon;

// The organizer in the notification area: the icon, its menu ("Apri
// Velmora Organizer", a hidden entry per section, "Termina") and the
// animation that tells of a pending alarm. It asks nothing itself: the
// window answers its signals.
class TrayControl : public QObject {
    Q_OBJECT
public:
    // menuParent: the window the menu belongs to.
    TrayControl(AppState &state, const Desktop &desktop, QWidget *menuParent);

    TrayIcon *icon() const { return m_icon; }
    QMenu *menu() const { return m_menu; }

    // The alarm animation; stopping it shows the picture of a ready program.
    void setAnimation(bool on);
    bool isAnimating() const;
    // Stops the animation when it runs; true when it was running.
    bool quieten();
    // "Termina" is off while the exit questions are open.
    void setExitEnabled(bool enabled);
    // The section-colour squares of the section entries.
    void refreshSquares();

signals:
    void openRequested();
    void sectionRequested(int index);
    void exitRequested();

private:
    AppState &m_state;
    TrayIcon *m_icon;
    QMenu *m_menu;
    QAction *m_exit = nullptr;
};

} // namespace vk
