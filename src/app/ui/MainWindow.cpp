/*
 * Builds the main window and acts as the Shell for its sections and services. The constructor sets
 * up the state, tray, field highlighting and window, builds the pages (a test factory may supply
 * sections), creates the services, and wires the title bar and tray. It then runs the start-up
 * before arming the first-show timer. A tab change flows through runTabChange: colours, then
 * layout, then each part's tabChanged and the active section's activated. Exit goes through
 * requestExit, which asks each part in turn, and then endProgram, which hides the tray icon and
 * emits terminated.
 */
#include "app/ui/MainWindow.h"

#include "app/ui/ListWheel.h"
#include "app/ui/PageControl.h"
#include "app/ui/SectionTabBar.h"
#include "app/ui/OptionsPage.h"
#include "app/ui/SpecialMenu.h"
#include "app/ui/StartupRunner.h"
#include "app/ui/TableMenu.h"
#include "app/ui/TitleBar.h"
#include "app/ui/TrayControl.h"
#include "app/ui/WindowPresence.h"
#include "app/ui/WindowSizing.h"
#include "shell/ui/FocusHighlight.h"
#include "shell/ui/Section.h"
#include "shell/ui/WindowDrag.h"
#include "platform/ui/DateTimeTyping.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TrayIcon.h"
#include "store/DbError.h"
#include "store/Settings.h"
#include "store/ui/MessagesArchiveUi.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace vk {

namespace {
// Empty unless a test sets it. It is read when the pages are built, so it affects every window
// constructed afterwards.
MainWindow::SectionFactory g_testFactory;
// Margin of the root layout: a 4-pixel border around the title bar and pages.
constexpr int FrameWidth = 4;

} // namespace

void MainWindow::setSectionFactory(SectionFactory factory) { g_testFactory = std::move(factory); }

// m_desktop is a reference, so a desktop passed in has to outlive the window.
MainWindow::MainWindow(const QStringList &arguments, QWidget *parent, const Clock *clock, const Desktop *desktop)
    : QWidget(parent), m_desktop(desktop ? *desktop : Desktop::system())
{
    if (clock)
        m_state.setClock(*clock);
    setObjectName(QStringLiteral("MAIN"));
    setWindowTitle(QStringLiteral("Velmora Organizer"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Qt's quit-on-last-window-closed does not count this window, so closing it alone does not end
    // the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_state.arguments = arguments;
    DateTimeTyping::ensureInstalled();

    m_archiveUi = std::make_unique<MessagesArchiveUi>(this);
    // The tray and the field highlighting exist before buildWindow, and the table menu comes after
    // it because its callbacks read m_pages; the presence needs the tray.
    m_tray = new TrayControl(m_state, m_desktop, this);
    m_fieldColours = new FocusHighlight(this);
    buildWindow();
    m_tableMenu = new TableMenu(m_state, this, [this](int i) { return section(i); }, [this] { return activeSection(); });
    m_presence = new WindowPresence(*this, *m_tray);
    m_pages->build(*this, [this](int i) {
        // A section from the test factory wins; a nullptr from it, or no factory at all, falls
        // back to createSection.
        Section *s = g_testFactory ? g_testFactory(i, *this) : nullptr;
        return s ? s : createSection(i, *this);
    }, *m_drag, *m_fieldColours);
    refreshSectionColours();
    // The sizing reports sizes to the options page only when that page exists.
    m_sizing->sizeShown = [this](const QSize &size, bool canShrink) {
        if (OptionsPage *page = options())
            page->showWindowSize(size, canShrink);
    };
    createServices(*this);
    // Connected after the pages are built, so changes made while building run no tab change
    // handling.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { runTabChange(); });
    connect(m_tray, &TrayControl::openRequested, this, &MainWindow::restoreFromTray);
    connect(m_tray, &TrayControl::sectionRequested, this, [this](int i) {
        restoreFromTray();
        setActiveSection(i);
    });
    connect(m_tray, &TrayControl::exitRequested, this, [this] { requestExit(); });
    connect(&m_state, &AppState::sectionColoursChanged, this, &MainWindow::refreshSectionColours);

    qApp->installEventFilter(this);
    new ListWheel(this);
    // The start-up runs to its end here, and may set m_terminateRequested on the way.
    StartupRunner(*this, *m_tray, *m_archiveUi).run();
    // The first appearance waits for the whole start-up: a question asked on
    // the way (a missing work folder, a busy archive) runs an event loop of
    // its own, and a window brought forward then would find no archive.
    if (!m_terminateRequested)
        m_presence->firstShowTimer().start();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
}

TrayIcon *MainWindow::tray() const { return m_tray->icon(); }
QMenu *MainWindow::trayMenu() const { return m_tray->menu(); }
QMenu *MainWindow::tableMenu() const { return m_tableMenu->menu(); }
QTimer &MainWindow::firstShowTimer() { return m_presence->firstShowTimer(); }
QTimer &MainWindow::appearTimer() { return m_presence->appearTimer(); }
void MainWindow::comeForwardRequest() { m_presence->comeForwardRequest(); }
void MainWindow::firstShowTick() { m_presence->firstShowTick(); }
void MainWindow::appearTick() { m_presence->appearTick(); }
void MainWindow::restoreFromTray() { m_presence->restoreFromTray(); }
void MainWindow::comeForward() { m_presence->appearTimer().start(); }
void MainWindow::setTrayAnimation(bool on) { m_tray->setAnimation(on); }

Section *MainWindow::section(int index) const { return m_pages->section(index); }
SectionTabBar *MainWindow::tabBar() const { return m_pages->bar(); }
QFrame *MainWindow::framePanel(int index) const { return m_pages->frame(index); }

QList<ShellPart *> MainWindow::parts() const
{
    QList<ShellPart *> all;
    // Before buildWindow creates m_pages only the services are listed. Sections that are still
    // null are skipped, and services always come after sections.
    for (int i = 0; i < SectionTotal; ++i)
        if (Section *s = m_pages ? section(i) : nullptr)
            all.append(s);
    all.append(services());
    return all;
}

void MainWindow::buildWindow()
{
    setAutoFillBackground(true);
    setMouseTracking(true);
    setMinimumSize(1, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(FrameWidth, FrameWidth, FrameWidth, FrameWidth);
    root->setSpacing(2);

    m_titleBar = new TitleBar(this);
    root->addWidget(m_titleBar);
    // The title bar, its pictures and the section frames drag the window.
    m_drag = new WindowDrag(this);
    // A press on a drag area moves the focus to the title panel, and no drag starts while the
    // window is maximized.
    m_drag->pressed = [this] { m_titleBar->panel()->setFocus(); };
    m_drag->allowed = [this] { return !isMaximized(); };
    m_drag->watch(m_titleBar->panel());

    m_pages = new PageControl(m_state, this);
    root->addWidget(m_pages, 1);

    TitleBar *t = m_titleBar;
    connect(t->exitButton(), &QToolButton::clicked, this, [this] { requestExit(); });
    connect(t->refreshButton(), &QToolButton::clicked, this, [this] { refreshAll(); });
    connect(t->minimizeButton(), &QToolButton::clicked, this, [this] { m_presence->minimizeToTray(); });
    connect(t->minimizeBarButton(), &QToolButton::clicked, this, [this] { m_presence->minimizeToBar(); });
    m_sizing = new WindowSizing(*this);
    connect(t->sizeButton(), &QToolButton::clicked, m_sizing, &WindowSizing::toggleMaximized);
    connect(t, &TitleBar::doubleClicked, m_sizing, &WindowSizing::toggleMaximized);
    // The top button's checked state sets always-on-top; the size button and a double click on the
    // title both toggle maximized.
    connect(t->topButton(), &QToolButton::toggled, m_sizing, &WindowSizing::setAlwaysOnTop);
}

// The section colours on the frames, the tab strip and the menus' squares.
void MainWindow::refreshSectionColours()
{
    m_pages->refreshColours();
    m_tray->refreshSquares();
    m_tableMenu->refreshSquares();
}

int MainWindow::activeSection() const { return m_pages->currentIndex(); }

void MainWindow::setActiveSection(int index)
{
    // Out-of-range indexes and hidden tabs, such as the options tab in read-only mode, are
    // ignored.
    if (index < 0 || index >= SectionTotal || !m_pages->isTabVisible(index))
        return;
    // Selecting the current tab emits no currentChanged, so the handling is run directly to
    // refresh it.
    if (m_pages->currentIndex() == index)
        runTabChange();
    else
        m_pages->setCurrentIndex(index); // runs the tab change handling
}

void MainWindow::runTabChange()
{
    const int index = m_pages->currentIndex();
    if (index < 0)
        return;
    // Hints stay up 2500 ms.
    QToolTip::hideText();
    // Every child with a tooltip, not only those of the new tab, gets the 2500 ms duration on each
    // change.
    for (QWidget *w : findChildren<QWidget *>())
        if (!w->toolTip().isEmpty())
            w->setToolTipDuration(2500);
    applySectionColour();
    relayout();
    if (index == SecToday)
        m_tray->quieten();
    for (ShellPart *p : parts())
        p->tabChanged(index);
    // While the first show is still pending the section is not activated, although the parts have
    // already heard tabChanged.
    if (!m_state.flags.firstShowPending)
        section(index)->activated();
}

void MainWindow::applySectionColour()
{
    // qMax maps "no current tab" (-1) to section 0, so the state always gets a valid section.
    const int index = qMax(0, m_pages->currentIndex());
    m_state.setCurrentSection(index);
    const QColor c = m_state.currentColor();
    m_titleBar->setColours(c, m_state.titleFontColor);
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    tabBar()->setTextColour(m_state.tabFontColor);
    tabBar()->update();
}

void MainWindow::relayout()
{
    m_titleBar->updatePictures();
    m_sizing->showSize();
    for (ShellPart *p : parts())
        p->layoutChanged();
}

void MainWindow::showHint(const QString &message) { Messages::information(message, this); }

void MainWindow::setCaption(const QString &text)
{
    // An unchanged caption returns early and skips re-laying the title bar pictures.
    if (m_titleBar->caption()->text() == text)
        return;
    m_titleBar->caption()->setText(text);
    m_titleBar->updatePictures();
}

QAbstractButton *MainWindow::titleButton(TitleButton which)
{
    switch (which) {
    case TitleButton::RefreshAll: return m_titleBar->refreshButton();
    case TitleButton::MigrationNotice: return m_titleBar->migrationButton();
    }
    return nullptr;
}

OptionsPage *MainWindow::options() const { return Shell::find<OptionsPage>(); }

QGroupBox *MainWindow::addOptionsBox(const QString &title, const QString &objectName, bool rightColumn)
{
    // The options page may be absent; this function and the three below then return nullptr.
    OptionsPage *page = options();
    return page ? page->addBox(title, objectName, rightColumn) : nullptr;
}

SpecialMenu *MainWindow::specialMenu() const
{
    OptionsPage *page = options();
    return page ? page->specialMenu() : nullptr;
}

QGroupBox *MainWindow::specialGroup(const QString &objectName)
{
    SpecialMenu *menu = specialMenu();
    return menu ? menu->group(objectName) : nullptr;
}

QMenu *MainWindow::addSpecialMenu(const QString &caption, const QString &objectName, const QString &icon)
{
    SpecialMenu *menu = specialMenu();
    return menu ? menu->addMenuButton(caption, objectName, icon) : nullptr;
}

// Read-only mode: the options tab goes (the parts hide their own tool bars).
void MainWindow::applyReadOnly(bool on)
{
    // Hiding the active tab would make the next one active: the day agenda
    // takes its place first.
    if (on && activeSection() == SecSetup)
        setActiveSection(SecToday);
    m_pages->setTabVisible(SecSetup, !on);
}

void MainWindow::reloadSettings()
{
    try {
        // A DbError that escapes the retries is shown and asks the program to end. The function
        // then returns before the parts hear settingsLoaded.
        retryWhileBusy(this, [this] { m_state.readSettings(); });
    } catch (const DbError &e) {
        Messages::error(settingsErrorText(e), this);
        m_terminateRequested = true;
        return;
    }
    // Colours are read into a copy: on an error the message is shown and the current colours stay.
    SectionColours colours = m_state.colours();
    QString error;
    if (!sectioncolours::readFromSettings(m_state.settings(), colours, &error))
        Messages::error(error, this);
    else
        m_state.setColours(colours);
    for (ShellPart *p : parts())
        p->settingsLoaded();
    emit m_state.settingsReloaded();
    // The section colour is applied last, after the parts and listeners have seen the new
    // settings.
    applySectionColour();
}

void MainWindow::windowShown()
{
    // Runs at most once, and not before the start-up has finished; a call that comes too early is
    // dropped, not queued.
    if (m_shownHeard || !m_state.flags.startupFinished)
        return;
    m_shownHeard = true;
    for (ShellPart *p : parts())
        p->windowShown();
}

bool MainWindow::requestExit()
{
    // One question, one answer: an exit asked again while its questions are
    // open (a second Esc, the window manager's close) waits for them, and
    // once decided the program ends without asking again.
    if (m_exiting)
        return true;
    if (m_askingExit)
        return false;
    m_askingExit = true;
    // The lambda runs at once and gives a single exit point, so m_askingExit is cleared whatever
    // the answer.
    const bool go = [this] {
        // A new password waiting in the special menu is confirmed first.
        if (SpecialMenu *menu = specialMenu())
            menu->closeMenu();
        if (!mayLeave(Leave::Exit))
            return false;
        // The tray's exit stays disabled while the parts ask. It comes back as soon as any part
        // refuses, and the parts after it are then not asked.
        m_tray->setExitEnabled(false);
        for (ShellPart *p : parts()) {
            if (!p->confirmExit()) {
                m_tray->setExitEnabled(true);
                return false;
            }
        }
        return true;
    }();
    m_askingExit = false;
    if (!go)
        return false;
    endProgram();
    return true;
}

void MainWindow::terminateNow()
{
    // During the start-up the program ends once the start-up is over.
    if (!m_state.flags.startupFinished) {
        m_terminateRequested = true;
        return;
    }
    endProgram();
}

// The exit is decided: the application's quit closes every window, and this
// one then lets itself be closed.
void MainWindow::endProgram()
{
    // m_exiting makes every later requestExit return true without asking.
    m_exiting = true;
    tray()->setVisible(false);
    emit terminated();
}

} // namespace vk
