#pragma once

#include "app/ui/PageControl.h"
#include "app/ui/Sections.h"
#include "shell/AppState.h"
#include "shell/ui/Shell.h"
#include "shell/ui/ShellPart.h"

#include <QList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QMenu;
class QFrame;

namespace vk {

class ArchiveUi;
class Desktop;
class FocusHighlight;
class Section;
class SectionTabBar;
class OptionsPage;
class SpecialMenu;
class TableMenu;
class TitleBar;
class TrayControl;
class TrayIcon;
class WindowDrag;
class WindowPresence;
class WindowSizing;

// The organizer's main window and the shell of its parts: a borderless
// window with its own title bar and the tab control PageControlMenu holding
// the nine sections. It owns the shared state (state()) and ends through the
// exit procedure. Beside it: the start-up (StartupRunner), the tray
// (TrayControl), coming forward and minimising (WindowPresence) and the
// context menu of the sections (TableMenu).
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
    // clock: where every part reads the time (the system clock when null);
    // desktop: the notification area and the screen (the real ones when null).
    explicit MainWindow(const QStringList &arguments = {}, QWidget *parent = nullptr, const Clock *clock = nullptr,
                        const Desktop *desktop = nullptr);
    ~MainWindow() override;
    // Tests: sections this factory gives take the place of the plugged-in
    // ones (nullptr from it keeps the plugged-in section).
    using SectionFactory = std::function<Section *(int, Shell &)>;
    static void setSectionFactory(SectionFactory factory);

    Section *section(int index) const;
    PageControl *pages() const { return m_pages; }
    SectionTabBar *tabBar() const;
    TitleBar *titleBar() const { return m_titleBar; }
    TrayIcon *tray() const;
    QMenu *trayMenu() const;
    QMenu *tableMenu() const;
    QFrame *framePanel(int index) const;
    QTimer &firstShowTimer();   // TimerRitorna
    QTimer &appearTimer();      // TimerAppari
    QList<ShellPart *> parts() const override;
    const Desktop &desktop() const { return m_desktop; }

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

    // Coming forward (WindowPresence).
    void comeForwardRequest();        // a second copy asked us to come forward
    void firstShowTick();
    void appearTick();
    // Once: every part hears ShellPart::windowShown(). Runs right after the
    // first paint of the window, or at once when the start-up leaves the
    // window in the tray; tests that never show the window call it.
    void windowShown();
    bool windowShownHeard() const { return m_shownHeard; }

    WindowSizing &sizing() const { return *m_sizing; }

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
    void refreshSectionColours();
    OptionsPage *options() const;
    void endProgram();

    const Desktop &m_desktop;
    std::unique_ptr<ArchiveUi> m_archiveUi;
    AppState m_state;
    TitleBar *m_titleBar = nullptr;
    PageControl *m_pages = nullptr;
    TrayControl *m_tray = nullptr;
    TableMenu *m_tableMenu = nullptr;
    WindowPresence *m_presence = nullptr;
    WindowDrag *m_drag = nullptr;
    WindowSizing *m_sizing = nullptr;
    FocusHighlight *m_fieldColours = nullptr;
    bool m_terminateRequested = false;
    bool m_askingExit = false;   // the exit questions are open
    bool m_exiting = false;      // the exit is decided
    bool m_shownHeard = false;   // the parts heard windowShown()
};

} // namespace vk
