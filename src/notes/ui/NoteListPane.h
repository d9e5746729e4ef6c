#pragma once

#include "notes/NoteList.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;

namespace vk {

class AppState;
class GroupFilterBar;
class NoteListModel;
class SearchRow;

// The left side of the "Note" tab: the search (text and field), the group
// filter, the list's buttons with the order menu, and the grid of titles.
// It says what the user asked for through its signals; the section decides
// what happens to the note in the editor.
class NoteListPane : public QWidget {
    Q_OBJECT
public:
    NoteListPane(AppState &state, NoteListModel *model, QWidget *parent = nullptr);
    ~NoteListPane() override;

    QTableView *grid() const { return m_grid; }
    GroupFilterBar *groupBar() const { return m_groupBar; }
    QLineEdit *findField() const { return m_find; }
    QComboBox *findKind() const { return m_findKind; }
    QWidget *buttonBar() const { return m_listBar; }
    QToolButton *addButton() const { return m_new; }
    QToolButton *modifyButton() const { return m_mod; }
    QToolButton *deleteButton() const { return m_del; }

    // The search, group and order of the controls.
    NoteFilter filter() const;
    void setOrder(NoteFilter::Order order, bool descending);
    // The search text emptied.
    void clearSearch();
    void popupOrderMenu();
    // The buttons that need a row.
    void setHasRows(bool on);
    // The row of the grid, -1 when none.
    int currentRow() const;
    // The current row set by the program (-1: none), without rowMoved();
    // scrolled into sight unless quiet.
    void setCurrentRow(int row, bool scroll = true);
    // In a narrow list a search text takes the field chooser's room.
    void layoutSearchBar();

signals:
    void searchEdited();
    void searchFieldChosen();
    void clearRequested();
    void groupFilterChanged();
    void addRequested();
    void modifyRequested();
    void deleteRequested();
    void duplicateRequested();
    void orderRequested();
    void orderChosen(vk::NoteFilter::Order order, bool descending);
    // The user moved the current row.
    void rowMoved();
    // The grid took the focus; a mouse button went up on it.
    void entered();
    void released();

private:
    void buildSearchBar(AppState &state);
    void buildButtons();
    void buildGrid(AppState &state, NoteListModel *model);

    NoteFilter::Order m_order = NoteFilter::Order::Title;
    bool m_settingRow = false;
    bool m_descending = false;
    QList<QObject *> m_taps;
    QLineEdit *m_find = nullptr;
    QComboBox *m_findKind = nullptr;
    SearchRow *m_search = nullptr;
    QWidget *m_groupPanel = nullptr;
    GroupFilterBar *m_groupBar = nullptr;
    QWidget *m_listBar = nullptr;
    QToolButton *m_new = nullptr;
    QToolButton *m_mod = nullptr;
    QToolButton *m_del = nullptr;
    QToolButton *m_dupli = nullptr;
    QToolButton *m_orderButton = nullptr;
    QMenu *m_orderMenu = nullptr;
    QTableView *m_grid = nullptr;
};

} // namespace vk
