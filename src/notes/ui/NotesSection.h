#pragma once

#include "notes/NoteList.h"
#include "notes/gui/NoteRequests.h"
#include "notes/ui/NoteEditSession.h"
#include "platform/ui/NotesEdit.h"
#include "shell/ui/Section.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTableView;
class QToolButton;

namespace vk {

class GroupFilterBar;
class NoteActions;
class NoteEditSession;
class NoteEditorPane;
class NoteFormatBar;
class NoteListModel;
class NoteListPane;

// The "Note" tab: the list of note titles on the left (search, group filter,
// order) and, on the right, the editor pane (NoteEditorPane) of the
// selected note.
//
// Changes stay in the editor until "Salva le modifiche"; before anything
// that would reload the editor (another note, a search, the dialogs, and
// the shell's leave reasons: exit, work folder, backup and restore, lock,
// "Aggiorna tutto") AskSaveNote asks whether to save them. The editing
// session (NoteEditSession) keeps that state and the recovery copy.
class NotesSection : public Section, public NoteEditorView {
    Q_OBJECT
public:
    explicit NotesSection(Shell &shell, QWidget *parent = nullptr);
    ~NotesSection() override;

    NoteListModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    NotesEdit *editor() const { return m_editor; }
    NoteFormatBar *formatBar() const;
    GroupFilterBar *groupBar() const { return m_groupBar; }

    // RefreshNotes: the list read again with the search, group and order of
    // the controls; the first note is loaded into the editor.
    void refreshNotes();
    // The list read again after a change made elsewhere (the command line,
    // "Aggiorna tutto"): the note in the editor stays selected, with its
    // caret and scroll; its unsaved changes stay in the editor.
    void refreshKeepingPlace();
    int currentRow() const;
    qint64 currentKey() const;
    // Selects a row (bounded to the list) and loads its note.
    void selectRow(int row);

    // The unsaved state ("Salva le modifiche" enabled).
    bool hasUnsavedChanges() const override;
    // AskSaveNote: with unsaved changes asks (question, or the standard
    // text); Yes saves them, No drops the unsaved state. False only when
    // saving failed (the caller stops).
    bool askSaveNote(const QString &question = QString());
    // "Salva le modifiche": saves, reads the list again and returns to the
    // same row and caret.
    bool saveNote();

    // Whether the list was read since markListUnread() (a dialog that
    // saved reads it again).
    void markListUnread() { m_listReopened = false; }
    bool listReadAgain() const { return m_listReopened; }

    void setOrder(NoteFilter::Order order, bool descending);
    // The editor pane's find next, statistics and link opening.
    bool findNext(const QString &text);
    void advancedStatistics();
    void openSelection();
    // Offers back the recovery copies left by an earlier run.
    void offerRecovery();
    // Writes the recovery copy now (the timer does it after a pause).
    void writeRecoveryCopy();

    // NoteEditorView
    const QTextDocument *document() const override;
    QFont editorFont() const override;
    QString noteTitle() const override;

    // Section
    void activated() override;
    QWidget *entryField() override;
    QList<QWidget *> focusColouredFields() override;
    QAbstractButton *addButton() override;
    QAbstractButton *deleteButton() override;
    QAbstractButton *modifyButton() override;
    QAbstractButton *printButton() override;
    QAbstractButton *hintButton() override;
    void startupStep(StartupStep step) override;
    void settingsLoaded() override;
    void cameForward() override;
    void layoutChanged() override;
    void readOnlyChanged(bool on) override;

    static constexpr int RecoveryDelayMs = NoteEditSession::RecoveryDelayMs;

private:
    void connectList();
    void connectShell();
    void showOrderMenu();
    void clearSearch();
    void exportNote();
    void toggleList();
    void printNote();
    void searchFieldChosen();
    void rowChanged();
    void loadCurrent();
    bool reloadList();
    void filterTyped();
    void showEmptyEditor();
    void updateCounters();

    NoteListModel *m_model = nullptr;
    bool m_listReopened = false;
    bool m_recoveryOffered = false;
    int m_listWidth = 220;

    QSplitter *m_splitter = nullptr;
    NoteListPane *m_list = nullptr;
    QLineEdit *m_find = nullptr;
    GroupFilterBar *m_groupBar = nullptr;
    QTableView *m_grid = nullptr;

    NoteEditorPane *m_pane = nullptr;
    NotesEdit *m_editor = nullptr;
    NoteEditSession *m_session = nullptr;
    NoteActions *m_actions = nullptr;
};

} // namespace vk
