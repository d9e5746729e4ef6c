// Window frame behaviour of the main window: dragging, edge resizing, the
// size rules, always on top, maximise, Esc and the mouse wheel, the focus
// colours of the search fields and the context menu of the sections.
#include "app/ui/MainWindow.h"

#include "app/ui/SetupSection.h"
#include "app/ui/TitleBar.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/Section.h"
#include "shell/ui/WindowDrag.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

namespace vk {

namespace {
constexpr int ResizeMargin = 4;

bool insideItemView(QObject *o)
{
    for (QObject *p = o; p; p = p->parent())
        if (qobject_cast<QAbstractItemView *>(p))
            return true;
    return false;
}
} // namespace

Qt::Edges MainWindow::edgesAt(const QPoint &pos) const
{
    Qt::Edges e;
    if (pos.x() < ResizeMargin) e |= Qt::LeftEdge;
    if (pos.x() >= width() - ResizeMargin) e |= Qt::RightEdge;
    if (pos.y() < ResizeMargin) e |= Qt::TopEdge;
    if (pos.y() >= height() - ResizeMargin) e |= Qt::BottomEdge;
    return e;
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    const Qt::Edges edges = edgesAt(event->position().toPoint());
    if (edges && !isMaximized() && event->button() == Qt::LeftButton && windowHandle()
        && windowHandle()->startSystemResize(edges))
        return;
    if (WindowDrag::landsOnPanel(this, event->position().toPoint()))
        m_drag->press(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag->move(event))
        return;
    const Qt::Edges e = edgesAt(event->position().toPoint());
    if ((e & Qt::LeftEdge && e & Qt::TopEdge) || (e & Qt::RightEdge && e & Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if ((e & Qt::RightEdge && e & Qt::TopEdge) || (e & Qt::LeftEdge && e & Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (e & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (e & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag->release();
    QWidget::mouseReleaseEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *w = qobject_cast<QWidget *>(watched);
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Escape && w && w->window() == this && !QApplication::activePopupWidget()
            && !QApplication::activeModalWidget()) {
            requestExit();
            return true;
        }
        break;
    }
    case QEvent::Wheel: {
        // The wheel moves the row cursor of the lists one row per notch.
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w->window() != this || !insideItemView(watched))
            break;
        auto *we = static_cast<QWheelEvent *>(event);
        m_wheelRemainder += we->angleDelta().y();
        const int notches = m_wheelRemainder / 120;
        if (notches == 0 && we->angleDelta().y() != 0)
            return true;
        m_wheelRemainder -= notches * 120;
        const int steps = notches == 0 ? 1 : qAbs(notches);
        const int key = notches > 0 ? Qt::Key_Up : Qt::Key_Down;
        QAbstractItemView *view = nullptr;
        for (QObject *p = watched; p && !view; p = p->parent())
            view = qobject_cast<QAbstractItemView *>(p);
        for (int i = 0; i < steps; ++i) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(view, &press);
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::updateSizeButtons()
{
    if (SetupSection *page = setup())
        page->showWindowSize(size(), !(isMaximized() || (width() == MinWidth && height() == MinHeight)));
}

void MainWindow::setDefaultSize()
{
    if (isMaximized())
        showNormal();
    resize(MinWidth, MinHeight);
    updateSizeButtons();
}

void MainWindow::fixSize()
{
    if (!Messages::question(QStringLiteral("Vuoi memorizzare le mie dimensioni correnti come dimensioni di default?"), this))
        return;
    const bool stored = guarded(this, [this] {
        if (isMaximized())
            m_state.settingsStore().set(&Settings::winStato, QStringLiteral("wsMaximized"));
        else
            m_state.settingsStore().saveWindow(width(), height(), QStringLiteral("wsNormal"));
    });
    if (stored)
        reloadSettings();
}

void MainWindow::toggleMaximized()
{
    raise();
    activateWindow();
    if (isMaximized())
        showNormal();
    else
        showMaximized();
    m_titleBar->sizeButton()->setIcon(icons::get(isMaximized() ? QStringLiteral("restore") : QStringLiteral("maximize")));
    raise();
    activateWindow();
    updateSizeButtons();
}

void MainWindow::setAlwaysOnTop(bool on)
{
    if (m_titleBar->topButton()->isChecked() != on) {
        m_titleBar->topButton()->setChecked(on);
        return;
    }
    const bool visible = isVisible();
    if (windowHandle()) {
        windowHandle()->setFlag(Qt::WindowStaysOnTopHint, on);
    } else {
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (visible)
            show();
    }
}

void MainWindow::buildTableMenu()
{
    m_tableMenu = new QMenu(this);
    m_tableMenu->setObjectName(QStringLiteral("PopupMenuTabelle"));
    QMenu *nuovo = m_tableMenu->addMenu(QStringLiteral("Nuovo"));
    nuovo->setObjectName(QStringLiteral("Nuovo1"));
    QMenu *impegno = nuovo->addMenu(QStringLiteral("Impegno"));
    impegno->setObjectName(QStringLiteral("Impegno1"));
    struct Entry { const char *name; const char *text; int section; };
    const Entry kinds[] = {{"Giornaliero1", "Giornaliero", SecShot}, {"Annuale1", "Annuale", SecYear},
                           {"Mensile1", "Mensile", SecMonth}, {"Settimanale1", "Settimanale", SecWeek}};
    auto pressAdd = [this](int section) {
        if (QAbstractButton *b = m_sections[size_t(section)]->addButton(); b && b->isEnabled())
            b->click();
    };
    for (const Entry &e : kinds) {
        QAction *a = impegno->addAction(QString::fromLatin1(e.text));
        a->setObjectName(QString::fromLatin1(e.name));
        const int sec = e.section;
        connect(a, &QAction::triggered, this, [pressAdd, sec] { pressAdd(sec); });
    }
    const Entry others[] = {{"Contatto1", "Contatto", SecContacts}, {"Nota1", "Nota", SecNotes},
                            {"Compito1", "Compito", SecToDo}};
    for (const Entry &e : others) {
        QAction *a = nuovo->addAction(QString::fromLatin1(e.text));
        a->setObjectName(QString::fromLatin1(e.name));
        const int sec = e.section;
        connect(a, &QAction::triggered, this, [pressAdd, sec] { pressAdd(sec); });
    }
    QAction *del = m_tableMenu->addAction(icons::get(QStringLiteral("delete")), QStringLiteral("Elimina"));
    del->setObjectName(QStringLiteral("Elimina1"));
    QAction *mod = m_tableMenu->addAction(icons::get(QStringLiteral("modify")), QStringLiteral("Modifica"));
    mod->setObjectName(QStringLiteral("Modifica1"));
    QMenu *stampa = m_tableMenu->addMenu(icons::get(QStringLiteral("print")), QStringLiteral("Stampa"));
    stampa->setObjectName(QStringLiteral("Stampa1"));
    QAction *preview = stampa->addAction(icons::get(QStringLiteral("preview")), QStringLiteral("Anteprima"));
    preview->setObjectName(QStringLiteral("Anteprima1"));
    QAction *print = stampa->addAction(icons::get(QStringLiteral("print")), QStringLiteral("Stampa"));
    print->setObjectName(QStringLiteral("Stampa2"));
    m_tableMenu->addSeparator();
    m_tableMenu->addAction(QStringLiteral("Annulla"))->setObjectName(QStringLiteral("Annulla1"));

    auto press = [this](QAbstractButton *(Section::*which)()) {
        Section *s = m_sections[size_t(activeSection())];
        if (QAbstractButton *b = (s->*which)(); b && b->isEnabled())
            b->click();
    };
    connect(del, &QAction::triggered, this, [press] { press(&Section::deleteButton); });
    connect(mod, &QAction::triggered, this, [press] { press(&Section::modifyButton); });
    connect(print, &QAction::triggered, this, [press] { press(&Section::printButton); });
    connect(preview, &QAction::triggered, this, [this] { m_sections[size_t(activeSection())]->printPreview(); });

    // Enabling rules, each time the menu opens.
    connect(m_tableMenu, &QMenu::aboutToShow, this, [=, this] {
        Section *s = m_sections[size_t(activeSection())];
        auto enabled = [](QAbstractButton *b) { return b && b->isEnabled(); };
        nuovo->setEnabled(true);
        preview->setEnabled(true);
        bool canDelete = enabled(s->deleteButton());
        bool canPrint = canDelete;
        if (activeSection() == SecNotes) {
            preview->setEnabled(false);
            canPrint = enabled(s->printButton());
        }
        bool canModify = canDelete;
        if (activeSection() == SecSetup)
            canDelete = canModify = canPrint = false;
        if (m_state.flags.screenLocked) {
            nuovo->setEnabled(false);
            canDelete = canModify = canPrint = false;
        }
        del->setEnabled(canDelete);
        mod->setEnabled(canModify);
        stampa->setEnabled(canPrint);
    });
}

void MainWindow::showTableMenu(const QPoint &globalPos)
{
    // Not in read-only mode (the options tab is hidden then).
    if (!m_pages->isTabVisible(SecSetup))
        return;
    m_tableMenu->popup(globalPos);
}

} // namespace vk
