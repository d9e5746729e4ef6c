#pragma once

#include <QObject>

namespace vk {

class NoteDialog;
class NoteEditorPane;
class NotesSection;

// What the user does to the notes of the list: add one and change its
// title, group or text in the note dialog, delete one, duplicate one, and
// import a text file as a new note. The editor's unsaved changes are
// settled first wherever the list will be read again; the dialogs run
// through the shell; the list is read again and the selection put back
// where the user was. Nothing is changed while the archive is read-only.
class NoteActions : public QObject {
    Q_OBJECT
public:
    NoteActions(NotesSection &section, NoteEditorPane *pane);

    void add();
    void modify();
    void remove();
    void duplicate();
    void import();

private:
    bool allowed() const;
    // Shows the dialog and deletes it; the number of notes it wrote.
    int runDialog(NoteDialog *dialog);

    NotesSection &m_section;
    NoteEditorPane *m_pane;
};

} // namespace vk
