#pragma once

#include "shell/ui/Dialog.h"
#include "todo/TodoStore.h"

#include <QStringList>
#include <functional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace vk {

class AttachmentField;
class Database;
class FocusHighlight;

// What a to-do dialog needs from the "Lista" tab.
struct TodoDialogContext {
    Database *db = nullptr;
    QStringList groups;        // the items of the tab's group field
    QString group;             // its text: a new item starts in that group
    bool openAtNote = false;   // modify: the large note editor opens at once
};

// The fields shared by the two to-do dialogs (TAggToDoForm and
// TModToDoForm): description, priority, note with its large editor, group,
// contact search link and attachment, the hint and the zoom button. The
// two dialogs add their buttons and what they store.
class TodoDialog : public Dialog {
    Q_OBJECT
public:
    ~TodoDialog() override;

    QLineEdit *description() const { return m_description; }
    QSpinBox *priority() const { return m_priority; }
    QPlainTextEdit *note() const { return m_note; }
    QPlainTextEdit *largeNote() const { return m_largeNote; }
    QComboBox *group() const { return m_group; }
    QLineEdit *search() const { return m_search; }
    QToolButton *clearSearchButton() const { return m_clearSearch; }
    AttachmentField *attachment() const { return m_attachment; }
    QToolButton *zoomButton() const { return m_zoom; }

    // "+" / "-": the large note editor in place of the fields.
    bool largeNoteShown() const;
    void showLargeNote(bool large);

    // How many rows this dialog has written, and the last one.
    int savedCount() const { return m_saved; }
    qint64 lastSavedKey() const { return m_lastKey; }

    // The help text of the hint button (add or modify dialog).
    static QString helpText(bool add);

signals:
    // A row was written (after every insert or update).
    void saved(qint64 codtod);

protected:
    TodoDialog(const TodoDialogContext &context, bool add, QWidget *parent);

    // The grid of the fields (two columns: caption, control); a dialog adds
    // its own rows below.
    QGridLayout *fieldGrid() const { return m_grid; }
    const TodoDialogContext &context() const { return m_ctx; }
    // What the fields hold (done and percentage left to the dialog).
    TodoDraft draftFromFields() const;
    // Enables the saving buttons exactly while the description is not empty.
    void setSaveButtons(const QList<QToolButton *> &buttons);
    // Enter in a one-line field: the dialog's default action.
    virtual void enterPressed() = 0;
    // Writes the row through fn (DbError shown, nothing lost); true when
    // written.
    bool save(const std::function<qint64(TodoStore &)> &fn);

private:
    QWidget *buildFields();
    QWidget *buildLinks(QWidget *parent);
    void copyNote(QPlainTextEdit *from);

    TodoDialogContext m_ctx;
    FocusHighlight *m_highlight;
    QGridLayout *m_grid = nullptr;
    QStackedWidget *m_stack = nullptr;
    QToolButton *m_zoom = nullptr;
    QLineEdit *m_description = nullptr;
    QSpinBox *m_priority = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QPlainTextEdit *m_largeNote = nullptr;
    QComboBox *m_group = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clearSearch = nullptr;
    AttachmentField *m_attachment = nullptr;
    QList<QToolButton *> m_saveButtons;
    bool m_copying = false;
    int m_saved = 0;
    qint64 m_lastKey = 0;
};

} // namespace vk
