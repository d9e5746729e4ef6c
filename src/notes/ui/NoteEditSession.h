#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

namespace vk {

class AppState;
class NoteEditTracker;
class NotesEdit;

// What the notes editor holds besides its text: which note is loaded, which
// note the unsaved changes belong to (PendingNote), the answers given to
// the save question, the single-level undo button and the recovery copy.
//
// Changes stay in the editor until they are saved; askSave() settles them
// before anything reloads the editor. While changes are pending a recovery
// copy of the text is kept in the work folder (RecoveryDelayMs after the
// last edit), and one left behind by a program that was killed is offered
// back by offerRecovery().
class NoteEditSession : public QObject {
    Q_OBJECT
public:
    static constexpr int RecoveryDelayMs = 3000;

    // Questions and messages go to parent's window.
    NoteEditSession(AppState &state, NotesEdit *editor, QWidget *parent);

    NoteEditTracker *tracker() const { return m_tracker; }
    qint64 loadedKey() const { return m_loadedKey; }
    QString loadedTitle() const { return m_loadedTitle; }
    qint64 pendingKey() const { return m_pendingKey; }
    QString pendingTitle() const { return m_pendingTitle; }

    // The note codnot shown in the editor with text as stored; the same
    // note already showing exactly that text keeps its caret, scroll and
    // undo.
    void load(qint64 codnot, const QString &title, const QString &text);
    // No note: the editor empty and disabled.
    void clear();

    // The unsaved state ("Salva le modifiche" enabled).
    bool hasUnsavedChanges() const;
    // AskSaveNote: with unsaved changes asks (question, or the standard
    // text); Yes saves them, No drops the unsaved state. False only when
    // saving failed (the caller stops).
    bool askSave(const QString &question = QString());
    // Writes the pending text into its note (into a new note with its title
    // when the note went meanwhile: noteReinserted() follows). False when
    // the archive refused; the changes and their recovery copy stay.
    bool writePending();
    // The text stays in the editor, no longer offered for saving; its
    // recovery copy goes.
    void dropChanges();
    // A dialog stored the editor's text: nothing is pending.
    void storedElsewhere();
    // The farewell question of the exit.
    QString exitQuestion() const;

    // The single-level undo button: undo, then redo, then undo ...
    void undoRedo();

    // Writes the recovery copy now (the timer does it after a pause).
    void writeRecoveryCopy();
    // Offers back the recovery copies left by an earlier run; show() brings
    // the notes forward before the first question, restored(key) follows
    // each copy put back into the archive.
    void offerRecovery(const std::function<void()> &show, const std::function<void(qint64)> &restored);

signals:
    // "Salva le modifiche" and "Annulla/Ripristina" may be pressed or not.
    void saveAllowed(bool on);
    void restoreAllowed(bool on);
    // The pending note had gone: its text is a new note now.
    void noteReinserted();

private:
    void editorChanged();
    void loaded();
    QString recoveryFolder() const;

    AppState &m_state;
    NotesEdit *m_editor;
    QWidget *m_parent;
    NoteEditTracker *m_tracker;
    QTimer m_recoveryTimer;
    qint64 m_loadedKey = 0;
    QString m_loadedTitle;
    qint64 m_pendingKey = 0;
    QString m_pendingTitle;
    bool m_loading = false;
    bool m_dropped = false;  // "No" answered: the text differs, unsaved state off
    bool m_asking = false;
    bool m_undoing = false;
    bool m_undoNext = true;  // the single-level undo button: undo, then redo
};

} // namespace vk
