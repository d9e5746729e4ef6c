#pragma once

#include "notes/NoteFile.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QToolButton;

namespace vk {

class NoteEditSession;
class NoteFindDialog;
class NoteFormatBar;
class NotesEdit;
class Settings;
class Shell;

// The right side of the "Note" tab: the editor's tool bar (with the list's
// counter at its right), the title of the note, the format bar and the
// plain-text editor, with the work done on the text alone: find, date and
// time, statistics, the single-level undo, the links in a selection, the
// desktop's tools and the editor's appearance. What needs the list (save,
// export, import, print, hiding the list) goes out as signals.
class NoteEditorPane : public QWidget {
    Q_OBJECT
public:
    NoteEditorPane(Shell &shell, QWidget *parent = nullptr);
    ~NoteEditorPane() override;

    NotesEdit *editor() const { return m_editor; }
    NoteEditSession *session() const { return m_session; }
    NoteFormatBar *formatBar() const { return m_formatBar; }
    QLabel *counter() const { return m_count; }
    QToolButton *listButton() const { return m_open; }
    QToolButton *printButton() const { return m_print; }
    QToolButton *hintButton() const { return m_hint; }

    // Where the user is in the text: caret, selection and scroll.
    struct Place {
        int anchor = 0;
        int position = 0;
        int top = 0;
        int left = 0;
    };
    Place place() const;
    // The same place in the text loaded again (bounded to its end).
    void restorePlace(const Place &place);
    // The editor focused with its caret at position (bounded), in sight.
    void focusAt(int position);

    // A note is loaded (its title), or none.
    void showTitle(const QString &title);
    // The buttons that need a note in the list.
    void setHasNotes(bool on);

    void openFind();
    // Find next from one character after the caret; false when not found
    // (the end message was shown).
    bool findNext(const QString &text);
    void appendDateTime();
    void quickStatistics();
    void advancedStatistics();
    void switchWrap(bool on);
    void switchFormatBar(bool on);
    void saveEditorSettings();
    // LoadEditorFont: the editor settings into the format bar and the editor.
    void applyEditorFont();
    // The rocket: a link selected in the editor.
    void updateRocket();
    void openSelection();
    void startTool(bool characterMap);
    // The note printed in the editor's font (when no part prints it).
    void printPlain();
    // "Esporta nota": the lines as shown, unsaved changes included, into a
    // text file named after the note.
    void exportText();
    // "Importa nota": a text file chosen and read; nothing when none was
    // chosen or it could not be read (the user was told).
    std::optional<notefile::Imported> chooseImport();

    void applySettings(const Settings &s, bool readOnly);
    void setReadOnly(bool on, bool formatBar);

signals:
    void saveRequested();
    void exportRequested();
    void importRequested();
    void listToggled();
    void printRequested();

private:
    QWidget *buildBar();
    void applyFormat();
    void tap(QObject *watched, std::function<bool(QEvent *)> fn);

    Shell &m_shell;
    QList<QObject *> m_taps;
    QWidget *m_bar = nullptr;
    QToolButton *m_update = nullptr;
    QToolButton *m_restore = nullptr;
    QToolButton *m_findButton = nullptr;
    QToolButton *m_saveAs = nullptr;
    QToolButton *m_import = nullptr;
    QToolButton *m_open = nullptr;
    QToolButton *m_wrap = nullptr;
    QToolButton *m_formatButton = nullptr;
    QToolButton *m_print = nullptr;
    QToolButton *m_date = nullptr;
    QToolButton *m_charMap = nullptr;
    QToolButton *m_calc = nullptr;
    QToolButton *m_stats = nullptr;
    QMenu *m_statsMenu = nullptr;
    QToolButton *m_rocket = nullptr;
    QToolButton *m_stop = nullptr;
    QToolButton *m_hint = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_title = nullptr;
    NoteFormatBar *m_formatBar = nullptr;
    NotesEdit *m_editor = nullptr;
    NoteEditSession *m_session = nullptr;
    NoteFindDialog *m_findDialog = nullptr;
};

} // namespace vk
