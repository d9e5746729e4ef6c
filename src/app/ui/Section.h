#pragma once

#include "app/AppState.h"
#include "app/ui/ShellPart.h"

#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace vk {

// The page of one section in the main window. A section derives from this,
// sets its controls' objectNames and answers the questions below so that the
// frame (tab change, context menu, hint buttons) can work with it.
// Plug a section in with one line in src/app/ui/Sections.cpp.
class Section : public QWidget, public ShellPart {
    Q_OBJECT
public:
    Section(AppState &state, int index, QWidget *parent = nullptr);

    AppState &state() const { return m_state; }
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

    // The hint button of the section (hidden by "No suggerimenti").
    virtual QAbstractButton *hintButton() { return nullptr; }

private:
    AppState &m_state;
    int m_index;
};

} // namespace vk
