// The actions of the notes section: the dialogs, delete and duplicate, the
// order, export and import, hiding the list and printing.

#include "notes/ui/NotesSection.h"

#include "agenda/DeleteQuestion.h"
#include "notes/NoteFile.h"
#include "notes/NoteListModel.h"
#include "notes/NoteStore.h"
#include "notes/gui/NoteEditTracker.h"
#include "notes/ui/NoteDialog.h"
#include "notes/ui/NoteEditorPane.h"
#include "notes/ui/NoteListPane.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/GroupFilterBar.h"

#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>

namespace vk {

bool NotesSection::editingAllowed() const { return !shell().readOnly(); }

int NotesSection::runDialog(NoteDialog *dialog)
{
    m_listReopened = false;
    connect(dialog, &NoteDialog::saved, this, [this](qint64, const QString &group) {
        // The dialog stored the editor's text too: nothing is pending now.
        m_session->storedElsewhere();
        refreshNotes();
        if (!group.isEmpty())
            m_groupBar->fill();
        shell().relayout();
    });
    int saved = 0;
    // The dialog wears the notes colour; the layout and the tab's change
    // handling follow it.
    shell().runDialog(index(), dialog, [&] { saved = dialog->savedCount(); });
    return saved;
}

void NotesSection::openAdd()
{
    if (!editingAllowed() || !askSaveNote())
        return;
    NoteDialogContext ctx;
    ctx.clock = &state().clock();
    ctx.db = state().database();
    ctx.groups = m_groupBar->items();
    ctx.group = m_groupBar->text();
    auto *dialog = new NoteDialog(NoteDialog::Mode::Add, ctx, window());
    qint64 added = 0;
    connect(dialog, &NoteDialog::saved, this, [&added](qint64 codnot) { added = codnot; });
    if (runDialog(dialog) > 0) {
        const int row = m_model->list().rowOfKey(added);
        if (row >= 0)
            selectRow(row);
    }
}

void NotesSection::openModify()
{
    const int row = currentRow();
    if (!editingAllowed() || row < 0)
        return;
    const NoteRow &r = m_model->list().at(row);
    NoteDialogContext ctx;
    ctx.clock = &state().clock();
    ctx.db = state().database();
    ctx.groups = m_groupBar->items();
    ctx.codnot = r.codnot;
    ctx.title = r.id;
    ctx.group = r.gruppo;
    ctx.text = NoteEditTracker::plainText(m_editor->document());
    if (runDialog(new NoteDialog(NoteDialog::Mode::Modify, ctx, window())) > 0 && m_listReopened)
        selectRow(row);
    m_listReopened = false;
}

void NotesSection::deleteCurrent()
{
    const int row = currentRow();
    if (!editingAllowed() || row < 0)
        return;
    const NoteRow r = m_model->list().at(row);
    if (!Messages::question(deletequestion::text(r.id), this))
        return;
    if (!guarded(this, [&] { NoteStore(*state().database()).remove(r.codnot); }))
        return;
    // The note is gone with whatever was pending on it.
    if (m_session->pendingKey() == r.codnot)
        m_session->dropChanges();
    refreshNotes();
    selectRow(m_model->rowCount() > row ? row : row - 1);
    shell().relayout();
}

void NotesSection::duplicateCurrent()
{
    const int row = currentRow();
    if (!editingAllowed() || row < 0 || !askSaveNote())
        return;
    if (!guarded(this, [&] { NoteStore(*state().database()).duplicate(m_model->key(row)); }))
        return;
    refreshNotes();
    selectRow(row);
    shell().relayout();
}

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

void NotesSection::importNote()
{
    if (!editingAllowed() || !askSaveNote())
        return;
    const std::optional<notefile::Imported> file = m_pane->chooseImport();
    qint64 key = 0;
    if (!file || !guarded(this, [&] { key = NoteStore(*state().database()).insert(file->title, file->text); }))
        return;
    refreshNotes();
    // The new note is shown, when the search lists it.
    const int row = m_model->list().rowOfKey(key);
    if (row >= 0)
        selectRow(row);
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
