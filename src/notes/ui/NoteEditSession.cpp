/*
 * Keeps track of which note the notes editor shows and which note its unsaved edits belong to, and
 * settles those edits by writing them through NoteStore, dropping them, or keeping a recovery copy
 * in the work folder. load() and clear() change the editor's text with editorChanged() muted, move
 * the tracker's baseline and reset the per-note flags through loaded(). Each later edit reaches
 * editorChanged(), which records the pending note, emits saveAllowed/restoreAllowed and restarts
 * the single-shot recovery timer. askSave() and writePending() settle the edits before a reload,
 * and offerRecovery() goes through the copies a previous run left behind.
 */
#include "notes/ui/NoteEditSession.h"

#include "notes/gui/NoteEditTracker.h"
#include "notes/NoteRecovery.h"
#include "notes/NoteStore.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NotesEdit.h"
#include "shell/AppState.h"
#include "shell/ui/ErrorBoundary.h"

#include <QTextDocument>

namespace vk {

namespace {
// In both texts %1 is the pending note's title; the first is askSave()'s default question.
const QString StandardQuestion = QStringLiteral("Non correre! Devi prima dirmi se vuoi che salvo le modifiche a \"%1\"!");
const QString ExitQuestion = QStringLiteral("Che ne diresti di salvare le modifiche a \"%1\" prima di salutarci?");
} // namespace

NoteEditSession::NoteEditSession(AppState &state, NotesEdit *editor, QWidget *parent)
    : QObject(parent), m_state(state), m_editor(editor), m_parent(parent),
      m_tracker(new NoteEditTracker(editor->document(), this))
{
    // Single-shot and restarted by every changing edit, so the copy is written once typing has
    // paused for RecoveryDelayMs.
    m_recoveryTimer.setSingleShot(true);
    m_recoveryTimer.setInterval(RecoveryDelayMs);
    connect(&m_recoveryTimer, &QTimer::timeout, this, &NoteEditSession::writeRecoveryCopy);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &NoteEditSession::editorChanged);
}

void NoteEditSession::load(qint64 codnot, const QString &title, const QString &text)
{
    // Only when the same note is loaded again, nothing is changed and the stored text equals the
    // tracker's baseline is the editor left untouched; any other case replaces the text.
    const bool same = codnot == m_loadedKey && !m_tracker->isChanged() && text == m_tracker->savedText();
    m_editor->setEnabled(true);
    if (!same) {
        // Long lines are held in pieces (NotesEdit): a line of a megabyte
        // loads and shows as quickly as a page of short ones.
        m_loading = true;
        // m_loading mutes editorChanged() for this programmatic change, so loading never counts as
        // an edit.
        m_editor->setText(text);
        m_loading = false;
        // The loaded text becomes the baseline that isChanged() compares against.
        m_tracker->markSaved();
    }
    // Key and title are updated even when the text was kept, so a renamed title shows up in the
    // questions.
    m_loadedKey = codnot;
    m_loadedTitle = title;
    loaded();
}

void NoteEditSession::clear()
{
    m_loading = true;
    m_editor->clear();
    m_editor->setEnabled(false);
    m_loading = false;
    m_tracker->markSaved();
    // Key 0 means no note; hasUnsavedChanges() stays false while it is pending.
    m_loadedKey = 0;
    m_loadedTitle.clear();
    loaded();
}

void NoteEditSession::loaded()
{
    // Every load clears "No answered", makes the undo button undo first, stops a due recovery
    // write and disables both buttons.
    m_dropped = false;
    m_undoNext = true;
    m_recoveryTimer.stop();
    emit saveAllowed(false);
    emit restoreAllowed(false);
}

bool NoteEditSession::hasUnsavedChanges() const
{
    // Example: edits on note 12 after "No" give false until the next edit clears m_dropped.
    return m_tracker->isChanged() && !m_dropped && m_pendingKey != 0;
}

void NoteEditSession::editorChanged()
{
    if (m_loading)
        return;
    // Any new edit brings back the unsaved state that a "No" turned off.
    m_dropped = false;
    // A new edit makes the undo button undo again.
    if (!m_undoing)
        m_undoNext = true;
    // PendingNote: the note these changes belong to.
    m_pendingKey = m_loadedKey;
    m_pendingTitle = m_loadedTitle;
    // isChanged() compares with the baseline, so typing a character and deleting it again gives
    // false: save is disabled and the recovery copy removed.
    const bool changed = m_tracker->isChanged();
    if (changed)
        emit restoreAllowed(true);
    emit saveAllowed(changed);
    if (changed) {
        m_recoveryTimer.start();
    } else {
        m_recoveryTimer.stop();
        NoteRecovery(recoveryFolder(), m_state.clock()).remove(m_pendingKey);
    }
}

bool NoteEditSession::askSave(const QString &question)
{
    // A call made while the question is already open returns true without asking a second time.
    if (!hasUnsavedChanges() || m_asking)
        return true;
    m_asking = true;
    const bool yes =
        Messages::question(question.isEmpty() ? StandardQuestion.arg(m_pendingTitle) : question, m_parent);
    bool ok = true;
    if (yes)
        ok = writePending();
    else
        dropChanges();
    m_asking = false;
    // False comes only from a failed writePending(); answering No always returns true.
    return ok;
}

QString NoteEditSession::exitQuestion() const { return ExitQuestion.arg(m_pendingTitle); }

bool NoteEditSession::writePending()
{
    const QString text = NoteEditTracker::plainText(m_editor->document());
    bool stored = false;
    // When guarded() reports failure nothing below runs: the text stays unsaved and its recovery
    // copy remains.
    const bool ok = guarded(m_parent, [&] {
        NoteStore store(*m_state.database());
        stored = store.updateText(m_pendingKey, text);
        if (!stored) {
            // The note went meanwhile (the command line, another copy):
            // the text is kept as a new note rather than lost.
            m_pendingKey = store.insert(m_pendingTitle, text);
            Messages::information(QStringLiteral("La nota \"%1\" non è più nell'archivio: ho salvato il testo "
                                                 "in una nuova nota con lo stesso titolo.")
                                      .arg(m_pendingTitle),
                                  m_parent);
        }
    });
    if (!ok)
        return false; // the changes stay, the recovery copy too
    NoteRecovery(recoveryFolder(), m_state.clock()).remove(m_pendingKey);
    // The baseline moves to the written text only when the editor still shows the pending note or
    // the text went into a new note.
    if (m_loadedKey == m_pendingKey || !stored)
        m_tracker->markSaved();
    m_recoveryTimer.stop();
    m_dropped = false;
    emit saveAllowed(false);
    // Tells listeners a new note now holds the text.
    if (!stored)
        emit noteReinserted();
    return true;
}

void NoteEditSession::dropChanges()
{
    // The baseline is not moved, so the text still differs; m_dropped alone hides it from
    // hasUnsavedChanges().
    m_dropped = true;
    emit saveAllowed(false);
    m_recoveryTimer.stop();
    NoteRecovery(recoveryFolder(), m_state.clock()).remove(m_pendingKey);
}

void NoteEditSession::storedElsewhere()
{
    // The current text becomes the baseline first; dropChanges() then stops the timer and removes
    // the copy, and m_dropped is cleared because nothing differs any more.
    m_tracker->markSaved();
    dropChanges();
    m_dropped = false;
}

void NoteEditSession::undoRedo()
{
    // m_undoing keeps the undo's own textChanged from resetting m_undoNext, so the button
    // alternates: undo, redo, undo.
    m_undoing = true;
    if (m_undoNext)
        m_editor->undo();
    else
        m_editor->redo();
    m_undoing = false;
    m_undoNext = !m_undoNext;
}

// An empty work folder means no recovery copy is written or offered.
QString NoteEditSession::recoveryFolder() const { return m_state.workFolder; }

void NoteEditSession::writeRecoveryCopy()
{
    if (!hasUnsavedChanges() || recoveryFolder().isEmpty())
        return;
    // A failed write is only logged; the edits themselves are untouched.
    if (!NoteRecovery(recoveryFolder(), m_state.clock())
             .write(m_pendingKey, m_pendingTitle, NoteEditTracker::plainText(m_editor->document())))
        qWarning("notes: the recovery copy could not be written in %s", qPrintable(recoveryFolder()));
}

void NoteEditSession::offerRecovery(const std::function<void()> &show, const std::function<void(qint64)> &restored)
{
    Database *db = m_state.database();
    if (!db || recoveryFolder().isEmpty())
        return;
    const NoteRecovery recovery(recoveryFolder(), m_state.clock());
    for (const NoteRecovery::Copy &copy : recovery.pending()) {
        std::optional<Note> stored;
        // A failed lookup ends the whole offer; the remaining copies stay on disk for the next
        // run.
        if (!guarded(m_parent, [&] { stored = NoteStore(*db).find(copy.codnot); }))
            return;
        // A copy equal to the stored text is removed without a question.
        if (stored && stored->note == copy.text) {
            recovery.remove(copy.codnot); // nothing was lost after all
            continue;
        }
        // show() runs before each question, not only the first.
        show();
        if (!Messages::question(NoteRecovery::restoreQuestion(copy, stored.has_value()), m_parent)) {
            // "No" sets the copy aside; an empty result means nothing to report.
            const QString kept = recovery.keepAside(copy);
            if (!kept.isEmpty())
                Messages::information(NoteRecovery::keptMessage(kept), m_parent);
            continue;
        }
        qint64 key = copy.codnot;
        const bool ok = guarded(m_parent, [&] {
            NoteStore store(*db);
            // A missing note, or an update that finds none, becomes a new note with the copy's
            // title, and key takes the new note's key.
            if (!stored || !store.updateText(copy.codnot, copy.text))
                key = store.insert(copy.title, copy.text);
        });
        // When the write fails the copy stays on disk and the remaining copies are not offered.
        if (!ok)
            return;
        recovery.remove(copy.codnot);
        restored(key);
    }
}

} // namespace vk
