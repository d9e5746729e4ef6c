#include "app/ui/MainWindow.h"

#include "app/ui/SectionTabBar.h"
#include "app/ui/Sections.h"
#include "app/ui/SetupSection.h"
#include "app/ui/SpecialMenu.h"
#include "app/ui/TitleBar.h"
#include "shell/ui/FocusHighlight.h"
#include "shell/ui/Section.h"
#include "shell/ui/WindowDrag.h"
#include "appearance/ui/SectionSquares.h"
#include "platform/ui/DateTimeTyping.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TrayIcon.h"
#include "store/Database.h"
#include "store/ui/MessagesArchiveUi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

namespace vk {

namespace {
MainWindow::SectionFactory g_testFactory;
constexpr int FrameWidth = 4;

struct SectionInfo {
    const char *tab;
    const char *caption;
    const char *frame;
};

constexpr SectionInfo kSections[SectionTotal] = {
    {"TabSheetShot", "Giornalieri", "Panel_Contorno_Shot"},
    {"TabSheetYEAR", "Annuali", "Panel_Contorno_Year"},
    {"TabSheetMonth", "Mensili", "Panel_Contorno_Month"},
    {"TabSheetWEEK", "Settimanali", "Panel_Contorno_Week"},
    {"TabSheetTODAY", "Impegni", "Panel_Contorno_Today"},
    {"TabSheetCONTACTS", "Contatti", "Panel_Contorno_Contact"},
    {"TabSheetNotes", "Note", "Panel_Contorno_Notes2"},
    {"TabSheetToDo", "Lista", "Panel_Contorno_ToDo"},
    {"TabSheetSetup", "Opzioni", "Panel_Contorno_User"},
};

// The page of a section whose part has not been plugged in yet.
class PlaceholderSection : public Section {
public:
    PlaceholderSection(Shell &shell, int index, QWidget *parent) : Section(shell, index, parent)
    {
        auto *l = new QVBoxLayout(this);
        auto *label = new QLabel(QStringLiteral("Questa sezione non è ancora disponibile."), this);
        label->setAlignment(Qt::AlignCenter);
        l->addWidget(label);
    }
};

// A tab control with the section tab strip.
class PageControl : public QTabWidget {
public:
    PageControl(SectionTabBar *bar, QWidget *parent) : QTabWidget(parent) { setTabBar(bar); }
};
} // namespace

void MainWindow::setSectionFactory(SectionFactory factory) { g_testFactory = std::move(factory); }

MainWindow::MainWindow(const QStringList &arguments, QWidget *parent, const Clock *clock) : QWidget(parent)
{
    if (clock)
        m_state.setClock(*clock);
    setObjectName(QStringLiteral("MAIN"));
    setWindowTitle(QStringLiteral("Velmora Organizer"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    m_state.arguments = arguments;
    DateTimeTyping::ensureInstalled();

    m_archiveUi = std::make_unique<MessagesArchiveUi>(this);
    m_tray = new TrayIcon(this);
    m_fieldColours = new FocusHighlight(this);
    buildWindow();
    buildTrayMenu();
    buildTableMenu();
    refreshSectionSquares();
    buildSections();
    createServices(*this);
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { runTabChange(); });

    m_firstShowTimer.setObjectName(QStringLiteral("TimerRitorna"));
    m_firstShowTimer.setInterval(1);
    connect(&m_firstShowTimer, &QTimer::timeout, this, &MainWindow::firstShowTick);
    m_appearTimer.setObjectName(QStringLiteral("TimerAppari"));
    m_appearTimer.setInterval(1);
    connect(&m_appearTimer, &QTimer::timeout, this, &MainWindow::appearTick);
    connect(m_tray, &TrayIcon::clicked, this, &MainWindow::restoreFromTray);
    connect(&m_state, &AppState::sectionColoursChanged, this, &MainWindow::refreshSectionSquares);
    connect(&m_state, &AppState::sectionColoursChanged, this, [this] {
        for (int i = 0; i < SectionTotal; ++i) {
            QPalette p = m_frames[size_t(i)]->palette();
            p.setColor(QPalette::Window, m_state.sectionColor(i));
            m_frames[size_t(i)]->setPalette(p);
        }
        m_tabBar->update();
    });

    qApp->installEventFilter(this);
    runStartup();
    // The first appearance waits for the whole start-up: a question asked on
    // the way (a missing work folder, a busy archive) runs an event loop of
    // its own, and a window brought forward then would find no archive.
    if (!m_terminateRequested)
        m_firstShowTimer.start();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
}

QList<ShellPart *> MainWindow::parts() const
{
    QList<ShellPart *> all;
    for (Section *s : m_sections)
        if (s)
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
    m_drag->pressed = [this] { m_titleBar->panel()->setFocus(); };
    m_drag->allowed = [this] { return !isMaximized(); };
    m_drag->watch(m_titleBar->panel());

    m_tabBar = new SectionTabBar(this);
    m_tabBar->setColourSource([this](int i) { return m_state.sectionColor(i); });
    m_pages = new PageControl(m_tabBar, this);
    m_pages->setObjectName(QStringLiteral("PageControlMenu"));
    m_pages->setDocumentMode(true);
    root->addWidget(m_pages, 1);

    TitleBar *t = m_titleBar;
    connect(t->exitButton(), &QToolButton::clicked, this, [this] { requestExit(); });
    connect(t->refreshButton(), &QToolButton::clicked, this, [this] { refreshAll(); });
    connect(t->minimizeButton(), &QToolButton::clicked, this, &MainWindow::minimizeToTray);
    connect(t->minimizeBarButton(), &QToolButton::clicked, this, &MainWindow::minimizeToBar);
    connect(t->sizeButton(), &QToolButton::clicked, this, &MainWindow::toggleMaximized);
    connect(t, &TitleBar::doubleClicked, this, &MainWindow::toggleMaximized);
    connect(t->topButton(), &QToolButton::toggled, this, &MainWindow::setAlwaysOnTop);
}

void MainWindow::buildSections()
{
    for (int i = 0; i < SectionTotal; ++i) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(kSections[i].tab));
        auto *pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        auto *frame = new QFrame(page);
        frame->setObjectName(QString::fromLatin1(kSections[i].frame));
        frame->setAutoFillBackground(true);
        QPalette fp = frame->palette();
        fp.setColor(QPalette::Window, m_state.sectionColor(i));
        frame->setPalette(fp);
        m_drag->watch(frame);
        auto *fl = new QVBoxLayout(frame);
        fl->setContentsMargins(4, 4, 4, 4);
        pl->addWidget(frame);
        m_frames[size_t(i)] = frame;

        Section *s = g_testFactory ? g_testFactory(i, *this) : nullptr;
        if (!s)
            s = createSection(i, *this);
        if (!s)
            s = new PlaceholderSection(*this, i, frame);
        s->setParent(frame);
        s->setAutoFillBackground(true);
        QPalette sp = s->palette();
        sp.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
        s->setPalette(sp);
        fl->addWidget(s);
        m_sections[size_t(i)] = s;
        for (QWidget *f : s->focusColouredFields())
            m_fieldColours->watch(f, i);
        m_pages->addTab(page, QString::fromLatin1(kSections[i].caption));
    }
}

void MainWindow::refreshSectionSquares()
{
    static const char *tray[SectionTotal] = {"OneShot1", "Yearly1", "Monthly1", "Weekly1", "Today1",
                                             "Contacts1", "Notes1", "Lista", "Setup1"};
    for (int i = 0; i < SectionTotal; ++i)
        if (auto *a = m_trayMenu->findChild<QAction *>(QString::fromLatin1(tray[i])))
            a->setIcon(sectionSquare(m_state, i));
    static const char *kinds[4] = {"Giornaliero1", "Annuale1", "Mensile1", "Settimanale1"};
    for (int i = 0; i < 4; ++i)
        if (auto *a = m_tableMenu->findChild<QAction *>(QString::fromLatin1(kinds[i])))
            a->setIcon(sectionSquare(m_state, i));
}

void MainWindow::buildTrayMenu()
{
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("PopupMenuTray"));
    QAction *open = m_trayMenu->addAction(QStringLiteral("Apri Velmora Organizer"), this, &MainWindow::restoreFromTray);
    open->setObjectName(QStringLiteral("Open1"));
    m_trayMenu->addSeparator();
    static const char *names[SectionTotal] = {"OneShot1", "Yearly1", "Monthly1", "Weekly1", "Today1",
                                              "Contacts1", "Notes1", "Lista", "Setup1"};
    for (int i = 0; i < SectionTotal; ++i) {
        QAction *a = m_trayMenu->addAction(QString::fromLatin1(kSections[i].caption));
        a->setObjectName(QString::fromLatin1(names[i]));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, i] {
            restoreFromTray();
            setActiveSection(i);
        });
    }
    m_trayMenu->addSeparator();
    m_trayExit = m_trayMenu->addAction(QStringLiteral("Termina"), this, [this] { requestExit(); });
    m_trayExit->setObjectName(QStringLiteral("Closevelmora1"));
    m_tray->setMenu(m_trayMenu);
}

int MainWindow::activeSection() const { return m_pages->currentIndex(); }

void MainWindow::setActiveSection(int index)
{
    if (index < 0 || index >= SectionTotal || !m_pages->isTabVisible(index))
        return;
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
    for (QWidget *w : findChildren<QWidget *>())
        if (!w->toolTip().isEmpty())
            w->setToolTipDuration(2500);
    applySectionColour();
    relayout();
    if (index == SecToday && m_tray->isAnimating()) {
        m_tray->stopAnimation();
        m_tray->setPicture(0);
    }
    for (ShellPart *p : parts())
        p->tabChanged(index);
    if (!m_state.flags.firstShowPending)
        m_sections[size_t(index)]->activated();
}

void MainWindow::applySectionColour()
{
    const int index = qMax(0, m_pages->currentIndex());
    m_state.setCurrentSection(index);
    const QColor c = m_state.currentColor();
    m_titleBar->setColours(c, m_state.titleFontColor);
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    m_tabBar->setTextColour(m_state.tabFontColor);
    m_tabBar->update();
}

void MainWindow::relayout()
{
    m_titleBar->updatePictures();
    updateSizeButtons();
    for (ShellPart *p : parts())
        p->layoutChanged();
}

void MainWindow::applyTabVisibility()
{
    bool allVisible = true;
    for (int i = 0; i < Settings::TabCount; ++i) {
        const bool visible = m_state.settings().tabVisible[size_t(i)];
        m_pages->setTabVisible(i, visible);
        allVisible = allVisible && visible;
    }
    m_pages->setTabVisible(SecSetup, true);
    m_tabBar->setOwnerDraw(allVisible);
    m_pages->setTabVisible(SecSetup, !readOnly());
}

void MainWindow::applyHideTips(bool hide)
{
    for (Section *s : m_sections)
        if (QAbstractButton *b = s->hintButton())
            b->setVisible(!hide);
}

void MainWindow::showHint(const QString &message) { Messages::information(message, this); }

void MainWindow::setCaption(const QString &text)
{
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

SetupSection *MainWindow::setup() const { return qobject_cast<SetupSection *>(m_sections[SecSetup]); }

QGroupBox *MainWindow::addOptionsBox(const QString &title, const QString &objectName, bool rightColumn)
{
    SetupSection *page = setup();
    return page ? page->addBox(title, objectName, rightColumn) : nullptr;
}

SpecialMenu *MainWindow::specialMenu() const
{
    SetupSection *page = setup();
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

void MainWindow::setTrayAnimation(bool on)
{
    if (on) {
        m_tray->startAnimation();
    } else {
        m_tray->stopAnimation();
        m_tray->setPicture(0);
    }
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

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The reads put off at the start follow the first paint, once it is on
    // the screen.
    if (!m_shownHeard)
        QTimer::singleShot(0, this, &MainWindow::windowShown);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window from outside (window manager) is the exit procedure;
    // once the exit is decided (the quit closes every window) it closes.
    if (m_exiting) {
        event->accept();
        return;
    }
    event->ignore();
    if (requestExit())
        event->accept();
}


} // namespace vk
