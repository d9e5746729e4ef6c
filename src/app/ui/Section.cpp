/*
 * Gives every section page its shared behaviour: the entry field takes the focus when the tab
 * activates, and attached widgets open the main window's table menu.
 */
#include "app/ui/Section.h"

#include "app/ui/MainWindow.h"

namespace vk {

Section::Section(AppState &state, int index, QWidget *parent)
    : QWidget(parent), m_state(state), m_index(index)
{
}

void Section::activated()
{
    if (QWidget *w = entryField(); w && w->isEnabled() && w->isVisible())
        w->setFocus(Qt::OtherFocusReason);
}

void Section::attachTableMenu(QWidget *w)
{
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request's position is in widget coordinates, so mapToGlobal turns it into the screen
    // point where the menu opens; without a main window nothing opens.
    connect(w, &QWidget::customContextMenuRequested, this, [w](const QPoint &pos) {
        if (MainWindow *mw = MainWindow::instance())
            mw->showTableMenu(w->mapToGlobal(pos));
    });
}

} // namespace vk
