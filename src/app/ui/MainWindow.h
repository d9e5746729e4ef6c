#pragma once

#include "app/AppState.h"
#include "app/ui/ShellPart.h"

#include <QList>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QTabWidget;
class QToolButton;
class QFrame;

namespace vk {

class ArchiveUi;
class Section;
class SectionTabBar;
class TitleBar;
class TrayIcon;

// The organizer's main window: a borderless window with its own title bar
// and the tab control PageControlMenu holding the nine sections. It owns the
// shared state (state()), runs the start-up steps in order (runStartup()),
// comes forward from the tray, and ends through the exit procedure.
//
// Sections plug in through src/app/ui/Sections.cpp; services without a page
// (the alarm clock, ...) through the same file with addService().
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int MinWidth = 670;
    static constexpr int MinHeight = 592;

    // Creates the window and runs the start-up (FormCreate). The window is
    // not shown: the tray or TimerRitorna brings it forward.
    explicit MainWindow(const QStringList &arguments = {}, QWidget *parent = nullptr);
    ~MainWindow() override;
    static MainWindow *instance();
    // Tests: sections this factory gives take the place of the plugged-in
    // ones (nullptr from it keeps the plugged-in section).
    using SectionFactory = std::function<Section *(int, MainWindow &)>;
    static void setSectionFactory(SectionFactory factory);

    AppState &state() { return m_state; }
    Section *section(int index) const { return m_sections.at(size_t(index)); }
    QTabWidget *pages() const { return m_pages; }
    SectionTabBar *tabBar() const { return m_tabBar; }
    TitleBar *titleBar() const { return m_titleBar; }
    TrayIcon *tray() const { return m_tray; }
    QMenu *trayMenu() const { return m_trayMenu; }
    QMenu *tableMenu() const { return m_tableMenu; }
    QFrame *framePanel(int index) const { return m_frames.at(size_t(index)); }
    QTimer &timerRitorna() { return m_timerRitorna; }
    QTimer &timerAppari() { return m_timerAppari; }

    // A service without a page: hears the start-up steps and the other hooks.
    void addService(ShellPart *part) { m_services.append(part); }
    QList<ShellPart *> parts() const;

    // True when the start-up asked the program to end (low colour depth
    // answered No, or CONTROLLO with an empty day agenda).
    bool terminateRequested() const { return m_terminateRequested; }
    void requestTerminate() { m_terminateRequested = true; }

    // Section switching: makes the tab active (if visible) and runs the tab
    // change handling.
    void setActiveSection(int index);
    int activeSection() const;
    void pageControlMenuChange();     // tab change handling
    void applySectionColour();        // window and title bar in the active colour
    void formResize();                // layout rules
    void loadSettings();              // reads the settings row and applies it
    void applyTabVisibility();        // from TabShotVisible ... TabToDoVisible
    void applyHideTips(bool hide);
    // Rebuilds the section-colour squares of the menus.
    void refreshSectionSquares();

    // Tray and coming forward.
    void trayIconClick();             // also the tray menu's "Apri Velmora Organizer"
    void comeForwardRequest();        // a second copy asked us to come forward
    void timerRitornaTick();
    void timerAppariTick();
    void firstAppearance();
    void minimizeToTray();
    void minimizeToBar();
    // Exit procedure: asks the parts' questions; true when the program ends.
    bool exitProcedure();

    // Size rules and title bar buttons.
    void setDefaultSize();            // "Default": 670 x 592
    void fixSize();                   // "Fissa": stores the current size
    void toggleMaximized();
    void setAlwaysOnTop(bool on);
    bool sizeRulesActive() const { return !m_state.flags.FirstShowPending; }

    // The context menu of the sections (PopupMenuTabelle) at a screen point.
    void showTableMenu(const QPoint &globalPos);
    // Shows a hint message (the hint buttons of the sections).
    void showHint(const QString &message);

signals:
    // The exit procedure decided to end the program.
    void terminated();
    // About to minimise to the tray (the lock engages here).
    void minimizingToTray();
    void layoutChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildWindow();
    void buildSections();
    void buildTrayMenu();
    void buildTableMenu();
    void runStartup(const QStringList &arguments);
    void step(StartupStep s);
    void applyStartTab();
    void applyFieldColours(QWidget *field, bool focused);
    void updateSizeButtons();
    Qt::Edges edgesAt(const QPoint &pos) const;
    void beginDrag(QMouseEvent *e);

    std::unique_ptr<ArchiveUi> m_archiveUi;
    AppState m_state;
    TitleBar *m_titleBar = nullptr;
    QTabWidget *m_pages = nullptr;
    SectionTabBar *m_tabBar = nullptr;
    std::array<Section *, SectionTotal> m_sections{};
    std::array<QFrame *, SectionTotal> m_frames{};
    QList<ShellPart *> m_services;
    TrayIcon *m_tray = nullptr;
    QMenu *m_trayMenu = nullptr;
    QAction *m_trayExit = nullptr;
    QMenu *m_tableMenu = nullptr;
    QTimer m_timerRitorna;
    QTimer m_timerAppari;
    bool m_terminateRequested = false;
    bool m_startupAborted = false;
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_windowStart;
    int m_wheelRemainder = 0;
};

} // namespace vk
