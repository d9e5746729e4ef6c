#pragma once

#include <QObject>
#include <QTimer>

namespace vk {

class MainWindow;
class TrayControl;

// How the main window comes and goes: its first appearance once the
// start-up is over (TimerRitorna), coming forward from the tray or at the
// request of a second start (TimerAppari), and going to the tray or to the
// task bar. Nothing comes forward while a start-up box or an advance notice
// is open: the timers try again at their next tick.
class WindowPresence : public QObject {
    Q_OBJECT
public:
    WindowPresence(MainWindow &window, TrayControl &tray);

    QTimer &firstShowTimer() { return m_firstShowTimer; }   // TimerRitorna
    QTimer &appearTimer() { return m_appearTimer; }         // TimerAppari

    void firstShowTick();
    void appearTick();
    // The tray's "Apri Velmora Organizer" and a click on the icon.
    void restoreFromTray();
    // A second copy of the program asked this one to come forward.
    void comeForwardRequest();
    void minimizeToTray();
    void minimizeToBar();

private:
    bool noticeOpen() const;
    void firstAppearance();

    MainWindow &m_window;
    TrayControl &m_tray;
    QTimer m_firstShowTimer;
    QTimer m_appearTimer;
};

} // namespace vk
