// The lesser actions of the notes section: the order, the search cleared,
// the export, hiding the list and printing; what others ask of the editor.

#include "notes/ui/NotesSection.h"

#include "notes/ui/NoteEditorPane.h"
#include "notes/ui/NoteListPane.h"

#include <QLineEdit>
#include <QSplitter>

namespace vk {

void NotesSection::showOrderMenu()
{
    if (!askSaveNote())
        return;
    m_list->popupOrderMenu();
}

void NotesSection::setOrder(NoteFilter::Order order, bool descending)
{
    m_list->setOrder(order, descending);
    refreshNotes();
}

void NotesSection::clearSearch()
{
    if (!askSaveNote())
        return;
    m_list->clearSearch();
    refreshNotes();
    m_find->setFocus();
}

// Files --------------------------------------------------------------------

void NotesSection::exportNote()
{
    if (currentRow() >= 0)
        m_pane->exportText();
}

// Editor -------------------------------------------------------------------

void NotesSection::toggleList()
{
    QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (sizes.value(0) > 0) {
        m_listWidth = sizes.value(0);
        m_splitter->setSizes({0, total});
        m_pane->listButton()->setChecked(true);
    } else {
        m_splitter->setSizes({m_listWidth, qMax(0, total - m_listWidth)});
        m_pane->listButton()->setChecked(false);
    }
    m_list->layoutSearchBar();
}

void NotesSection::printNote()
{
    if (currentRow() < 0)
        return;
    // The printing part prints the note with its reports; until one serves
    // the request, the lines go to the printer in the editor's font.
    if (shell().request(PrintNote{}))
        return;
    m_pane->printPlain();
}

// NoteEditorView ----------------------------------------------------------

const QTextDocument *NotesSection::document() const { return m_editor->document(); }
QFont NotesSection::editorFont() const { return m_editor->font(); }
QString NotesSection::noteTitle() const { return m_session->loadedTitle(); }

// The editor's own work, for the tests and the other parts.
bool NotesSection::findNext(const QString &text) { return m_pane->findNext(text); }
void NotesSection::advancedStatistics() { m_pane->advancedStatistics(); }
void NotesSection::openSelection() { m_pane->openSelection(); }
NoteFormatBar *NotesSection::formatBar() const { return m_pane->formatBar(); }

} // namespace vk
