#pragma once

#include "shell/ui/Dialog.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

namespace vk {

class Clock;
class Database;

// What a note dialog starts from.
struct NoteDialogContext {
    Database *db = nullptr;
    QStringList groups;       // the items of the notes' group field
    QString group;            // add: the group filter; modify: the note's group
    qint64 codnot = 0;        // modify: the note
    QString title;            // modify: its title
    QString text;             // modify: the main editor's text, unsaved changes included
    const Clock *clock = nullptr; // the time stamped into a title left empty
};

// TAggNoteForm ("Nuova nota") and TModNoteForm ("Modifica nota"): the title
// (at most 200 characters), the text with its large editor, and the group.
// The add dialog stays open after "Inserisci" for the next note.
class NoteDialog : public Dialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };

    NoteDialog(Mode mode, const NoteDialogContext &context, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    QLineEdit *titleEdit() const { return m_title; }
    QPlainTextEdit *textEdit() const { return m_text; }
    QPlainTextEdit *largeEdit() const { return m_large; }
    QComboBox *groupCombo() const { return m_group; }
    bool largeShown() const;
    int savedCount() const { return m_saved; }

    void insertAndStay();    // "Inserisci"
    void insertAndClose();   // "Inserisci e chiudi"
    void modify();           // "Modifica"
    void toggleLarge();      // "+" / "-"

    static QString helpText(Mode mode);

signals:
    // A note was written; the group as stored.
    void saved(qint64 codnot, const QString &group);

private:
    bool commit();
    QString currentText() const;
    void enterPressed();

    Mode m_mode;
    NoteDialogContext m_ctx;
    QLineEdit *m_title;
    QPlainTextEdit *m_text;
    QPlainTextEdit *m_large;
    QComboBox *m_group;
    QStackedWidget *m_stack;
    QToolButton *m_zoom;
    int m_saved = 0;
};

} // namespace vk
