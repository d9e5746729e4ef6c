#pragma once

#include "agenda/ui/AgendaDelegate.h"

#include <QWidget>

class QCheckBox;
class QPlainTextEdit;
class QTableView;

namespace vk {

class AgendaModel;
class RecordNavigator;

// The list of the day agenda: the grid of the day's appointments
// (DBGrid_Today, drawn by the AgendaDelegate), the notes of the selected
// one below it (DBMemoToday), the record navigator and "Visualizza
// sospesi". A double click, Enter, a click on the notes picture or a
// double click in the notes asks to open the appointment.
class AgendaListPane : public QWidget {
    Q_OBJECT
public:
    AgendaListPane(AgendaModel *model, AgendaDelegate::ContextSource look, QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }
    QPlainTextEdit *memo() const { return m_memo; }
    QCheckBox *suspendedBox() const { return m_showSuspended; }
    bool showsSuspended() const;

    // The row selected, -1 when none.
    int currentRow() const;
    // Selects row (kept inside the list) and shows it; nothing when the
    // day is empty.
    void selectRow(int row);
    // The selected row's notes in the memo, the navigator and the grid
    // brought up to date.
    void showRow(const QString &notes);

signals:
    void rowMoved();
    void openRequested(bool atNote);
    void suspendedToggled(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AgendaModel *m_model;
    QTableView *m_grid = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    RecordNavigator *m_navigator = nullptr;
    QCheckBox *m_showSuspended = nullptr;
};

} // namespace vk
