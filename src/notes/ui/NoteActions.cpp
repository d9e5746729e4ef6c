/*
 * Carries out the list's commands for a NotesSection. Each command first checks allowed() against
 * the shell's read-only state. Add, duplicate and import first ask the section to settle unsaved
 * editor text, while modify hands that text to the dialog. Database calls run inside guarded(), so
 * a failure ends the command before the list is touched. Afterwards the list is read again and the
 * row the user was on, or the new note, is selected.
 */
#include "notes/ui/NoteActions.h"

#include "agenda/DeleteQuestion.h"
#include "notes/NoteFile.h"
#include "notes/NoteListModel.h"
#include "notes/NoteStore.h"
#include "notes/gui/NoteEditTracker.h"
#include "notes/ui/NoteDialog.h"
#include "notes/ui/NoteEditSession.h"
#include "notes/ui/NoteEditorPane.h"
#include "notes/ui/NotesSection.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/GroupFilterBar.h"

namespace vk {

NoteActions::NoteActions(NotesSection &section, NoteEditorPane *pane)
    : QObject(&section), m_section(section), m_pane(pane)
{
}

bool NoteActions::allowed() const { return !m_section.shell().readOnly(); }

int NoteActions::runDialog(NoteDialog *dialog)
{
    // Marked unread before the dialog runs, so modify() can ask listReadAgain() afterwards.
    m_section.markListUnread();
    connect(dialog, &NoteDialog::saved, this, [this](qint64, const QString &group) {
        // The dialog stored the editor's text too: nothing is pending now.
        m_pane->session()->storedElsewhere();
        m_section.refreshNotes();
        // Only a named group can be new to the filter bar, so only then is the bar filled again.
        if (!group.isEmpty())
            m_section.groupBar()->fill();
        m_section.shell().relayout();
    });
    int saved = 0;
    // The dialog wears the notes colour; the layout and the tab's change
    // handling follow it.
    m_section.shell().runDialog(m_section.index(), dialog, [&] { saved = dialog->savedCount(); });
    return saved;
}

void NoteActions::add()
{
    if (!allowed() || !m_section.askSaveNote())
        return;
    NoteDialogContext ctx;
    ctx.clock = &m_section.state().clock();
    ctx.db = m_section.state().database();
    ctx.groups = m_section.groupBar()->items();
    ctx.group = m_section.groupBar()->text();
    auto *dialog = new NoteDialog(NoteDialog::Mode::Add, ctx, m_section.window());
    qint64 added = 0;
    // "Inserisci" can save several notes in one run; added keeps the key of the last one.
    connect(dialog, &NoteDialog::saved, this, [&added](qint64 codnot) { added = codnot; });
    if (runDialog(dialog) > 0) {
        const int row = m_section.model()->list().rowOfKey(added);
        // The new note may fall outside the current search, and then nothing is selected.
        if (row >= 0)
            m_section.selectRow(row);
    }
}

void NoteActions::modify()
{
    const int row = m_section.currentRow();
    if (!allowed() || row < 0)
        return;
    const NoteRow &r = m_section.model()->list().at(row);
    NoteDialogContext ctx;
    ctx.clock = &m_section.state().clock();
    ctx.db = m_section.state().database();
    ctx.groups = m_section.groupBar()->items();
    ctx.codnot = r.codnot;
    ctx.title = r.id;
    ctx.group = r.gruppo;
    // The dialog starts from the editor's current text, unsaved changes included, so modify asks
    // no save question.
    ctx.text = NoteEditTracker::plainText(m_section.editor()->document());
    if (runDialog(new NoteDialog(NoteDialog::Mode::Modify, ctx, m_section.window())) > 0
        && m_section.listReadAgain())
        m_section.selectRow(row);
    m_section.markListUnread();
}

void NoteActions::remove()
{
    const int row = m_section.currentRow();
    if (!allowed() || row < 0)
        return;
    // Taken as a copy because the list is read again below.
    const NoteRow r = m_section.model()->list().at(row);
    if (!Messages::question(deletequestion::text(r.id), &m_section))
        return;
    if (!guarded(&m_section, [&] { NoteStore(*m_section.state().database()).remove(r.codnot); }))
        return;
    // The note is gone with whatever was pending on it.
    if (m_pane->session()->pendingKey() == r.codnot)
        m_pane->session()->dropChanges();
    m_section.refreshNotes();
    // Keeps the same row number, or the one above when the last note was deleted: deleting row 4
    // of 5 leaves 4 rows, so row 3 is selected.
    m_section.selectRow(m_section.model()->rowCount() > row ? row : row - 1);
    m_section.shell().relayout();
}

void NoteActions::duplicate()
{
    const int row = m_section.currentRow();
    if (!allowed() || row < 0 || !m_section.askSaveNote())
        return;
    const qint64 key = m_section.model()->key(row);
    // The key duplicate() returns is not used here; a note that was already gone simply leaves the
    // list as refreshNotes reads it.
    if (!guarded(&m_section, [&] { NoteStore(*m_section.state().database()).duplicate(key); }))
        return;
    m_section.refreshNotes();
    // The copy gets a new key, and the row the user was on stays selected.
    m_section.selectRow(row);
    m_section.shell().relayout();
}

void NoteActions::import()
{
    if (!allowed() || !m_section.askSaveNote())
        return;
    const std::optional<notefile::Imported> file = m_pane->chooseImport();
    qint64 key = 0;
    // If the file choice is cancelled or the insert fails, the list stays as it was.
    if (!file
        || !guarded(&m_section, [&] { key = NoteStore(*m_section.state().database()).insert(file->title, file->text); }))
        return;
    m_section.refreshNotes();
    // The new note is shown, when the search lists it.
    const int row = m_section.model()->list().rowOfKey(key);
    if (row >= 0)
        m_section.selectRow(row);
}

} // namespace vk
