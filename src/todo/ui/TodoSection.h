#pragma once

#include "shell/ui/Section.h"
#include "todo/TodoFilter.h"
#include "todo/TodoListView.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QTableView;
class QToolButton;

namespace vk {

class GroupFilterBar;
class RecordNavigator;
class TodoDialog;
class TodoFilters;
class TodoModel;

// The "Lista" tab: the to-do items with search (description or note),
// state and group filters and the order menu, the gauge and the note of the
// selected item, the done switch, add / modify / delete / duplicate, and
// the attachment menu that also follows an item's contact link.
class TodoSection : public Section, public TodoListView {
    Q_OBJECT
public:
    explicit TodoSection(Shell &shell, QWidget *parent = nullptr);
    ~TodoSection() override;

    TodoModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    GroupFilterBar *groupBar() const { return m_groupBar; }

    // RefreshToDo: reads the list again with the filter of the controls;
    // the first row is selected.
    void reload();
    int currentRow() const;
    void selectRow(int row);

    // The actions of the buttons and menus.
    void openAdd();
    void openModify(bool atNote = false);
    void deleteCurrent();
    void duplicateCurrent();
    void toggleDone();
    void setOrder(TodoFilter::Order order, bool descending);
    void clearSearch();
    void openAttachment();
    void followContactLink();
    QMenu *attachmentMenu() const { return m_attachMenu; }
    QMenu *orderMenu() const { return m_orderMenu; }

    // TodoListView
    TodoFilter filter() const override;
    qint64 currentKey() const override;
    QVector<qint64> listedKeys() const override;

    // Section
    void activated() override;
    QWidget *entryField() override;
    QList<QWidget *> focusColouredFields() override;
    QAbstractButton *addButton() override;
    QAbstractButton *deleteButton() override;
    QAbstractButton *modifyButton() override;
    QAbstractButton *printButton() override;
    QAbstractButton *hintButton() override;
    void printPreview() override;
    void startupStep(StartupStep step) override;
    void readOnlyChanged(bool on) override;

private:
    QWidget *buildToolbar();
    QWidget *buildFilterBar();
    void buildGrid();
    void buildMenus();
    void connectShell();
    void rowChanged();
    void updateButtons();
    bool editingAllowed() const;
    // Shows the dialog and deletes it; the number of rows it wrote.
    int runDialog(TodoDialog *dialog);

    TodoModel *m_model = nullptr;
    TodoFilter::Order m_listOrder = TodoFilter::Order::Priority;
    bool m_descending = true;
    QWidget *m_toolbar = nullptr;
    QWidget *m_filterBar = nullptr;
    QLineEdit *m_find = nullptr;
    TodoFilters *m_filters = nullptr;
    GroupFilterBar *m_groupBar = nullptr;
    QLabel *m_countPanel = nullptr;
    QTableView *m_grid = nullptr;
    RecordNavigator *m_navigator = nullptr;
    QProgressBar *m_gauge = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QToolButton *m_add = nullptr;
    QToolButton *m_mod = nullptr;
    QToolButton *m_del = nullptr;
    QToolButton *m_dupli = nullptr;
    QToolButton *m_check = nullptr;
    QToolButton *m_orderButton = nullptr;
    QToolButton *m_print = nullptr;
    QToolButton *m_export = nullptr;
    QToolButton *m_attach = nullptr;
    QToolButton *m_hint = nullptr;
    QMenu *m_orderMenu = nullptr;
    QMenu *m_attachMenu = nullptr;
    QAction *m_attachOpen = nullptr;
    QAction *m_attachSearch = nullptr;
};

} // namespace vk
