// The notes section page: the list side, reading the list and loading a
// note into the editor pane. The changes to the notes are NoteActions'.

#include "notes/ui/NotesSection.h"

#include "notes/NoteListModel.h"
#include "notes/NoteStore.h"
#include "notes/ui/NoteActions.h"
#include "notes/ui/NoteEditSession.h"
#include "notes/ui/NoteEditorPane.h"
#include "notes/ui/NoteListPane.h"
#include "platform/ui/Messages.h"
#include "shell/ui/ErrorBoundary.h"
#include "store/DbError.h"
#include "store/Settings.h"
#include "shell/ui/GroupFilterBar.h"
#include "tools/TableCounters.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace vk {

NotesSection::NotesSection(Shell &shell, QWidget *parent) : Section(shell, int(ColourSlot::Notes), parent)
{
    setObjectName(QStringLiteral("TabSheetNotes"));
    m_model = new NoteListModel(this);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("SplitterNote"));
    m_splitter->setChildrenCollapsible(true);
    m_list = new NoteListPane(state(), m_model, m_splitter);
    m_grid = m_list->grid();
    m_groupBar = m_list->groupBar();
    m_find = m_list->findField();
    m_splitter->addWidget(m_list);
    m_pane = new NoteEditorPane(shell, this);
    m_editor = m_pane->editor();
    m_session = m_pane->session();
    m_actions = new NoteActions(*this, m_pane);
    m_splitter->addWidget(m_pane);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({m_listWidth, 450});
    v->addWidget(m_splitter);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        const int w = m_splitter->sizes().value(0);
        if (w > 0)
            m_listWidth = w;
        m_pane->listButton()->setChecked(w == 0);
        m_list->layoutSearchBar();
    });
    connectList();

    connect(m_pane, &NoteEditorPane::saveRequested, this, &NotesSection::saveNote);
    connect(m_pane, &NoteEditorPane::exportRequested, this, &NotesSection::exportNote);
    connect(m_pane, &NoteEditorPane::importRequested, m_actions, &NoteActions::import);
    connect(m_pane, &NoteEditorPane::listToggled, this, &NotesSection::toggleList);
    connect(m_pane, &NoteEditorPane::printRequested, this, &NotesSection::printNote);
    connect(m_session, &NoteEditSession::noteReinserted, this, [this] {
        m_listReopened = false;
        QTimer::singleShot(0, this, [this] { refreshNotes(); });
    });
    connectShell();
    showEmptyEditor();
}

NotesSection::~NotesSection()
{
    // The child widgets are destroyed after this part is gone: none of their
    // events or signals may reach it any more.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

// The list ---------------------------------------------------------------

void NotesSection::refreshNotes()
{
    if (!state().database())
        return;
    // Reading the list reloads the editor: its changes are settled first
    // (the actions ask before they come here; this is the last word).
    askSaveNote();
    if (!reloadList())
        return;
    if (m_model->rowCount() > 0)
        selectRow(0);
    else
        showEmptyEditor();
}

void NotesSection::refreshKeepingPlace()
{
    if (!state().database())
        return;
    const qint64 key = m_session->loadedKey();
    const int oldRow = currentRow();
    const bool pending = hasUnsavedChanges();
    const NoteEditorPane::Place place = m_pane->place();
    if (!reloadList())
        return;
    const int row = m_model->list().rowOfKey(key);
    if (row < 0) {
        // The note went, or the search no longer lists it: its changes are
        // settled as before any reload, and the nearest row is shown.
        askSaveNote();
        if (m_model->rowCount() > 0)
            selectRow(oldRow);
        else
            showEmptyEditor();
        return;
    }
    m_list->setCurrentRow(row);
    // Unsaved changes stay where they are, in front of the user; an
    // unchanged text is loaded again only when it changed in the archive.
    if (pending)
        return;
    loadCurrent();
    m_pane->restorePlace(place);
}

bool NotesSection::reloadList()
{
    try {
        m_model->reload(*state().database(), m_list->filter());
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
        return false;
    }
    updateCounters();
    const bool rows = m_model->rowCount() > 0;
    m_list->setHasRows(rows);
    m_pane->setHasNotes(rows);
    m_listReopened = true;
    return true;
}

void NotesSection::updateCounters()
{
    const NoteList &list = m_model->list();
    m_pane->counter()->setText(TableCounters::caption(list.count(), list.total()));
    shell().announce(TableTotal{QLatin1Char('N'), list.total()});
}

int NotesSection::currentRow() const { return m_list->currentRow(); }

qint64 NotesSection::currentKey() const { return m_model->key(currentRow()); }

void NotesSection::selectRow(int row)
{
    if (m_model->rowCount() == 0) {
        showEmptyEditor();
        return;
    }
    row = qBound(0, row, m_model->rowCount() - 1);
    // The note is loaded once, below, whether the row moved or not.
    m_list->setCurrentRow(row);
    loadCurrent();
}

void NotesSection::rowChanged()
{
    // The row moved under the user's hand: the changes belong to the note
    // that was shown (PendingNote) and are settled before the next loads.
    askSaveNote();
    m_grid->viewport()->update();
    loadCurrent();
}

void NotesSection::loadCurrent()
{
    const int row = currentRow();
    if (row < 0) {
        showEmptyEditor();
        return;
    }
    const NoteRow &r = m_model->list().at(row);
    QString text;
    guarded(this, [&] {
        if (const auto note = NoteStore(*state().database()).find(r.codnot))
            text = note->note;
    });
    m_session->load(r.codnot, r.id, text);
    m_pane->showTitle(NoteStore::titleCaption(r.id));
}

void NotesSection::showEmptyEditor()
{
    m_session->clear();
    m_pane->showTitle(QString());
}

// Search ------------------------------------------------------------------

// A filter typed (the search text, the group): no question while the user
// types, or the next key would answer it. Unsaved changes stay in the
// editor with their note, selected when the list still shows it; the
// question comes when another note is picked or an action needs it.
void NotesSection::filterTyped()
{
    if (!hasUnsavedChanges()) {
        refreshNotes();
        return;
    }
    if (!state().database() || !reloadList())
        return;
    const int row = m_model->list().rowOfKey(m_session->pendingKey());
    m_list->setCurrentRow(row, false);
}

void NotesSection::searchFieldChosen()
{
    if (hasUnsavedChanges()) {
        const QString q = QStringLiteral("Se esegui una ricerca nelle note prima di salvare, le modifiche che hai "
                                         "apportato al testo andranno perse. Salvare le modifiche a \"%1\"?")
                              .arg(m_session->pendingTitle());
        askSaveNote(q);
    }
    refreshNotes();
    m_find->setFocus();
}

// Editor state ------------------------------------------------------------

bool NotesSection::hasUnsavedChanges() const { return m_session->hasUnsavedChanges(); }

bool NotesSection::askSaveNote(const QString &question) { return m_session->askSave(question); }

void NotesSection::writeRecoveryCopy() { m_session->writeRecoveryCopy(); }

void NotesSection::offerRecovery()
{
    m_session->offerRecovery([this] { shell().setActiveSection(index()); },
                             [this](qint64 key) {
                                 refreshNotes();
                                 const int row = m_model->list().rowOfKey(key);
                                 if (row >= 0)
                                     selectRow(row);
                             });
}

bool NotesSection::saveNote()
{
    if (!hasUnsavedChanges())
        return true;
    const int row = currentRow();
    const NoteEditorPane::Place place = m_pane->place();
    if (!m_session->writePending())
        return false;
    refreshNotes();
    selectRow(row);
    shell().runTabChange();
    if (shell().activeSection() == index())
        m_pane->focusAt(place.position);
    return true;
}

// Section -----------------------------------------------------------------

void NotesSection::activated()
{
    if (hasUnsavedChanges())
        m_editor->setFocus();
    else
        m_find->setFocus();
}

QWidget *NotesSection::entryField() { return m_find; }
QList<QWidget *> NotesSection::focusColouredFields() { return {m_find, m_list->findKind(), m_groupBar->combo()}; }
QAbstractButton *NotesSection::addButton() { return m_list->addButton(); }
QAbstractButton *NotesSection::deleteButton() { return m_list->deleteButton(); }
QAbstractButton *NotesSection::modifyButton() { return m_list->modifyButton(); }
QAbstractButton *NotesSection::printButton() { return m_pane->printButton(); }
QAbstractButton *NotesSection::hintButton() { return m_pane->hintButton(); }

void NotesSection::startupStep(StartupStep step)
{
    switch (step) {
    case StartupStep::GroupLists: m_groupBar->fill(); break;
    case StartupStep::UpgradeSettings: m_groupBar->setTextQuietly(state().settings().memGroupNote); break;
    case StartupStep::ReadLists:
        m_pane->applyEditorFont();
        refreshNotes();
        break;
    case StartupStep::Finish: m_listWidth = qMax(m_listWidth, m_splitter->sizes().value(0)); break;
    default: break;
    }
}

void NotesSection::settingsLoaded()
{
    m_pane->applySettings(state().settings(), shell().readOnly());
}

void NotesSection::cameForward()
{
    // Once, with the window in sight: the text a killed run left unsaved.
    if (m_recoveryOffered)
        return;
    m_recoveryOffered = true;
    offerRecovery();
}

void NotesSection::layoutChanged() { m_list->layoutSearchBar(); }

void NotesSection::readOnlyChanged(bool on)
{
    m_list->buttonBar()->setVisible(!on);
    m_groupBar->addButton()->setVisible(!on);
    m_groupBar->removeButton()->setVisible(!on);
    m_pane->setReadOnly(on, state().settings().formatbar);
}

void NotesSection::connectList()
{
    m_groupBar->setBeforeAction([this] { return askSaveNote(); });
    connect(m_list, &NoteListPane::searchEdited, this, &NotesSection::filterTyped);
    connect(m_list, &NoteListPane::groupFilterChanged, this, &NotesSection::filterTyped);
    connect(m_list, &NoteListPane::searchFieldChosen, this, &NotesSection::searchFieldChosen);
    connect(m_list, &NoteListPane::clearRequested, this, &NotesSection::clearSearch);
    connect(m_list, &NoteListPane::addRequested, m_actions, &NoteActions::add);
    connect(m_list, &NoteListPane::modifyRequested, m_actions, &NoteActions::modify);
    connect(m_list, &NoteListPane::deleteRequested, m_actions, &NoteActions::remove);
    connect(m_list, &NoteListPane::duplicateRequested, m_actions, &NoteActions::duplicate);
    connect(m_list, &NoteListPane::orderRequested, this, &NotesSection::showOrderMenu);
    connect(m_list, &NoteListPane::orderChosen, this, &NotesSection::setOrder);
    connect(m_list, &NoteListPane::rowMoved, this, &NotesSection::rowChanged);
    // Entering the list settles the editor's changes first; a mouse release
    // clears the editor's selection (and the rocket with it).
    connect(m_list, &NoteListPane::entered, this, [this] { askSaveNote(); });
    connect(m_list, &NoteListPane::released, this, [this] {
        QTextCursor c = m_editor->textCursor();
        c.clearSelection();
        m_editor->setTextCursor(c);
        m_pane->updateRocket();
    });
    attachTableMenu(m_grid);
}

void NotesSection::connectShell()
{
    shell().provide<NoteEditorView>(this, this);
    // Every leave reason of the shell settles the editor's changes; at the
    // exit the question is the farewell one, on this tab.
    shell().addLeaveGuard(this, [this](Leave reason) {
        if (!hasUnsavedChanges())
            return true;
        if (reason == Leave::Exit) {
            shell().setActiveSection(index());
            return askSaveNote(m_session->exitQuestion());
        }
        return askSaveNote();
    });
    shell().addRefreshHook(this, [this] { refreshKeepingPlace(); });
}

} // namespace vk
