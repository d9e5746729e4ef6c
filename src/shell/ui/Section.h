#pragma once

#include "shell/AppState.h"
#include "shell/ui/Shell.h"
#include "shell/ui/ShellPart.h"

#include <QWidget>

class QAbstractButton;
class QAbstractItemView;
class QLineEdit;

namespace vk {

// The page of one section in the main window. A section derives from this,
// sets its controls' objectNames and answers the questions below so that the
// frame (tab change, context menu, hint buttons) can work with it. It talks
// to the rest of the organizer through shell() only.
// Plug a section in with one line in src/app/ui/Sections.cpp.
class Section : public QWidget, public ShellPart {
    Q_OBJECT
public:
    Section(Shell &shell, int index, QWidget *parent = nullptr);

    Shell &shell() const { return m_shell; }
    AppState &state() const { return m_shell.state(); }
    int index() const { return m_index; }

    // This section's tab became active (after the first appearance): give the
    // focus to the field of entry and do the section's own work.
    virtual void activated();
    // The field focused on entry (Edit_Find_Shot ...), or nullptr.
    virtual QWidget *entryField() { return nullptr; }
    // The search and group fields that take the section colour while focused.
    virtual QList<QWidget *> focusColouredFields() { return {}; }

    // Buttons the context menu of the sections presses; nullptr when none.
    virtual QAbstractButton *addButton() { return nullptr; }
    virtual QAbstractButton *deleteButton() { return nullptr; }
    virtual QAbstractButton *modifyButton() { return nullptr; }
    virtual QAbstractButton *printButton() { return nullptr; }
    virtual void printPreview() {}
    // Gives a widget (grid, panel) the context menu of the sections.
    void attachTableMenu(QWidget *w);
    // Dresses a list of this section as every section's list looks: the
    // context menu of the sections on the grid, the section colour on the
    // grid's title row and on the note box beside it (written in the tab
    // font colour, or in white or black where that would not read), all
    // painted again at once when the colours, the theme's colours or the
    // grid style change. A delegate that draws the rows reads the grid
    // style and the colours from state() when it paints.
    void dressList(QAbstractItemView *grid, QWidget *noteBox = nullptr);

    // The hint button of the section (hidden by "No suggerimenti").
    virtual QAbstractButton *hintButton() { return nullptr; }

protected:
    // Serves a typed request for this section (see Shell::serve()).
    template <typename R> void serve(std::function<bool(const R &)> handler)
    {
        m_shell.serve<R>(this, m_index, std::move(handler));
    }

private:
    Shell &m_shell;
    int m_index;
};

} // namespace vk
