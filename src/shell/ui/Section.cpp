/*
 * Shared behaviour of a section page: focusing its entry field when the tab becomes active,
 * sending right clicks to the shell's table menu, and painting a list's header and note box in the
 * section colour. The colours are read from state() each time paint runs, and paint runs again on
 * three state signals.
 */
#include "shell/ui/Section.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

namespace vk {

Section::Section(Shell &shell, int index, QWidget *parent) : QWidget(parent), m_shell(shell), m_index(index) {}

void Section::activated()
{
    // A hidden or disabled entry field is skipped, and the focus stays where it is.
    if (QWidget *w = entryField(); w && w->isEnabled() && w->isVisible())
        w->setFocus(Qt::OtherFocusReason);
}

void Section::attachTableMenu(QWidget *w)
{
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint &pos) { m_shell.showTableMenu(w->mapToGlobal(pos)); });
}

void Section::dressList(QAbstractItemView *grid, QWidget *noteBox)
{
    attachTableMenu(grid);
    // Guarded pointers let the painter skip a grid or note box that has been destroyed; the
    // connections use the grid as their context, so they end when the grid is destroyed.
    QPointer<QAbstractItemView> list(grid);
    QPointer<QWidget> notes(noteBox);
    auto paint = [this, list, notes] {
        const QColor colour = state().sectionColor(m_index);
        const QColor text = state().textOn(colour);
        // Only a QTableView has a horizontal header to colour; other views get just the note box
        // and the repaint.
        auto *table = qobject_cast<QTableView *>(list.data());
        if (QHeaderView *title = table ? table->horizontalHeader() : nullptr) {
            QPalette p = title->palette();
            for (QPalette::ColorRole role : {QPalette::Button, QPalette::Window})
                p.setColor(role, colour);
            for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
                p.setColor(role, text);
            title->setPalette(p);
        }
        if (notes) {
            QPalette p = notes->palette();
            p.setColor(QPalette::Base, colour);
            p.setColor(QPalette::Text, text);
            notes->setPalette(p);
        }
        if (list)
            list->viewport()->update();
    };
    paint();
    connect(&state(), &AppState::sectionColoursChanged, grid, paint);
    connect(&state(), &AppState::settingsReloaded, grid, paint);
    connect(&state(), &AppState::gridLookChanged, grid, paint);
}

} // namespace vk
