#pragma once

#include "shell/AppState.h"
#include "shell/ui/Shell.h"
#include "shell/ui/ShellPart.h"

#include <QList>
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
class FocusHighlight;
class Section;
class SectionTabBar;
class SetupSection;
class SpecialMenu;
class TitleBar;
class TrayIcon;
class WindowDrag;

// The organizer's main window and the shell of its parts: a borderless
// window with its own title bar and the tab control PageControlMenu holding
// the nine sections. It owns the shared state (state()), runs the start-up
// steps in order (runStartup()), comes forward from the tray, and ends
// through the exit procedure.
//
// Sections plug in through src/app/ui/Sections.cpp; services without a page
// (the alarm clock, ...) through the same file with addService(). They see
// the window only as the Shell it implements.
class MainWindow : public QWidget, public Shell {
    Q_OBJECT
public:
    static constexpr int MinWidth = 670;
    static constexpr int MinHeight = 592;

    // Creates the window and runs the start-up (FormCreate). The window is
    // not shown: the tray or the first-show timer brings it forward.
    // clock: where every part reads the time (the system clock when null).
    explicit MainWindow(const QStringList &arguments = {}, QWidget *parent = nullptr, const Clock *clock = nullptr);
    ~MainWindow() override;
    // Tests: sections this factory gives take the place of the plugged-in
    // ones (nullptr from it keeps the plugged-in section).
    using SectionFactory = std::function<Section *(int, Shell &)>;
    static void setSectionFactory(SectionFactory factory);

    Section *section(int index) const { return m_sections.at(size_t(index)); }
    QTabWidget *pages() const { return m_pages; }
    SectionTabBar *tabBar() const { return m_tabBar; }
    TitleBar *titleBar() const { return m_titleBar; }
    TrayIcon *tray() const { return m_tray; }
    QMenu *trayMenu() const { return m_trayMenu; }
    QMenu *tableMenu() const { return m_tableMenu; }
    QFrame *framePanel(int index) const { return m_frames.at(size_t(index)); }
    QTimer &firstShowTimer() { return m_firstShowTimer; }   // TimerRitorna
    QTimer &appearTimer() { return m_appearTimer; }         // TimerAppari
    QList<ShellPart *> parts() const override;

    // Shell
    AppState &state() override { return m_state; }
    QWidget *dialogParent() override { return this; }
    int activeSection() const override;
    void setActiveSection(int index) override;
    void runTabChange() override;     // the tab change handling
    void setCaption(const QString &text) override;
    void relayout() override;         // layout rules
    void reloadSettings() override;   // reads the settings row and applies it
    void showTableMenu(const QPoint &globalPos) override;
    void showHint(const QString &message) override;
    QAbstractButton *titleButton(TitleButton which) override;
    QGroupBox *addOptionsBox(const QString &title, const QString &objectName, bool rightColumn) override;
    QGroupBox *specialGroup(const QString &objectName) override;
    QMenu *addSpecialMenu(const QString &caption, const QString &objectName, const QString &icon) override;
    // The special menu of the options tab.
    SpecialMenu *specialMenu() const;
    void setTrayAnimation(bool on) override;
    void restoreFromTray() override;  // also the tray menu's "Apri Velmora Organizer"
    void comeForward() override;
    bool requestExit() override;      // the exit procedure
    void terminateNow() override;
    // True when the start-up asked the program to end (low colour depth
    // answered No, or CONTROLLO with an empty day agenda).
    bool terminateRequested() const override { return m_terminateRequested; }

    void applySectionColour();        // window and title bar in the active colour
    void applyTabVisibility();        // from TabShotVisible ... TabToDoVisible
    void applyHideTips(bool hide);
    // Rebuilds the section-colour squares of the menus.
    void refreshSectionSquares();

    // Tray and coming forward.
    void comeForwardRequest();        // a second copy asked us to come forward
    void firstShowTick();
    void appearTick();
    void firstAppearance();
    // Once: every part hears ShellPart::windowShown(). Runs right after the
    // first paint of the window, or at once when the start-up leaves the
    // window in the tray; tests that never show the window call it.
    void windowShown();
    bool windowShownHeard() const { return m_shownHeard; }
    void minimizeToTray();
    void minimizeToBar();

    // Size rules and title bar buttons.
    void setDefaultSize();            // "Default": 670 x 592
    void fixSize();                   // "Fissa": stores the current size
    void toggleMaximized();
    void setAlwaysOnTop(bool on);
    bool sizeRulesActive() const { return !m_state.flags.firstShowPending; }

signals:
    // The exit procedure decided to end the program.
    void terminated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void applyReadOnly(bool on) override;

private:
    void buildWindow();
    void buildSections();
    void buildTrayMenu();
    void buildTableMenu();
    void runStartup();
    void step(StartupStep s);
    void applyStartTab();
    void updateSizeButtons();
    Qt::Edges edgesAt(const QPoint &pos) const;
    SetupSection *setup() const;
    void endProgram();

    std::unique_ptr<ArchiveUi> m_archiveUi;
    AppState m_state;
    TitleBar *m_titleBar = nullptr;
    QTabWidget *m_pages = nullptr;
    SectionTabBar *m_tabBar = nullptr;
    std::array<Section *, SectionTotal> m_sections{};
    std::array<QFrame *, SectionTotal> m_frames{};
    TrayIcon *m_tray = nullptr;
    QMenu *m_trayMenu = nullptr;
    QAction *m_trayExit = nullptr;
    QMenu *m_tableMenu = nullptr;
    QTimer m_firstShowTimer;
    QTimer m_appearTimer;
    WindowDrag *m_drag = nullptr;
    FocusHighlight *m_fieldColours = nullptr;
    bool m_terminateRequested = false;
    bool m_startupAborted = false;
    bool m_askingExit = false;   // the exit questions are open
    bool m_exiting = false;      // the exit is decided
    bool m_shownHeard = false;   // the parts heard windowShown()
    int m_wheelRemainder = 0;
};

} // namespace vk
