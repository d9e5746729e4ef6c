#pragma once

#include "todo/ui/TodoDialog.h"

class QCheckBox;
class QLabel;
class QSlider;

namespace vk {

// "Nuovo compito" (TAggToDoForm): inserts new items; after "Inserisci" it
// stays open for the next one, in the same group.
class TodoAddDialog : public TodoDialog {
    Q_OBJECT
public:
    explicit TodoAddDialog(const TodoDialogContext &context, QWidget *parent = nullptr);

    QToolButton *insertButton() const { return m_insert; }
    QToolButton *insertCloseButton() const { return m_insertClose; }

    void insertAndStay();   // "Inserisci"
    void insertAndClose();  // "Inserisci e chiudi"

protected:
    void enterPressed() override;

private:
    bool insert();

    QToolButton *m_insert;
    QToolButton *m_insertClose;
};

// "Modifica compito" (TModToDoForm): changes one item, its percentage and
// done state included. The percentage and the done box move together.
class TodoModifyDialog : public TodoDialog {
    Q_OBJECT
public:
    TodoModifyDialog(const TodoDialogContext &context, qint64 codtod, QWidget *parent = nullptr);

    // False when the item was not found.
    bool isLoaded() const { return m_loaded; }
    qint64 codtod() const { return m_codtod; }
    QSlider *percent() const { return m_percent; }
    QLabel *percentLabel() const { return m_percentLabel; }
    QCheckBox *doneBox() const { return m_done; }
    QToolButton *modifyButton() const { return m_modify; }

    void modify();   // "Modifica"

protected:
    void enterPressed() override;

private:
    void load();
    void percentMoved(int value);

    qint64 m_codtod;
    bool m_loaded = false;
    QSlider *m_percent = nullptr;
    QLabel *m_percentLabel = nullptr;
    QCheckBox *m_done = nullptr;
    QToolButton *m_modify = nullptr;
};

} // namespace vk
