#pragma once

#include <QFont>
#include <QString>

class QTextDocument;

namespace vk {

// What the other parts may ask of the notes editor ("Note"). The notes
// section provides it through the shell; find it with
// shell.find<NoteEditorView>().
class NoteEditorView {
public:
    virtual ~NoteEditorView() = default;

    // The editor's text as shown, unsaved changes included, one block per
    // line (read it; do not change it).
    virtual const QTextDocument *document() const = 0;
    // The editor's font (family, size) and text colour, as the format bar set
    // them: a printed note uses the same.
    virtual QFont editorFont() const = 0;
    // The title of the note shown ("" when the list is empty).
    virtual QString noteTitle() const = 0;
    // The editor holds changes not saved yet.
    virtual bool hasUnsavedChanges() const = 0;
};

// "Stampa nota": the editor's lines, one per printed line, in the editor's
// font. The printing part serves it (reading NoteEditorView); the notes
// section sends it.
struct PrintNote {};

} // namespace vk
