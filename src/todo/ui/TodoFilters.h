#pragma once

#include "todo/TodoFilter.h"

#include <QObject>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace vk {

class AppState;
class GroupFilterBar;
class SearchRow;

// What the to-do list is filtered by: the search text and its field (in the
// tool bar), the group and the state (on the filter bar below it). It makes
// the controls, keeps their clear buttons in step, and says what changed.
class TodoFilters : public QObject {
    Q_OBJECT
public:
    explicit TodoFilters(QObject *parent) : QObject(parent) {}

    // The search goes at the end of row, on bar.
    void addSearch(QHBoxLayout *row, QWidget *bar);
    // The filter bar: the group filter and the state; more may follow in
    // its QHBoxLayout.
    QWidget *buildFilterBar(AppState &state, QWidget *parent);

    QLineEdit *findField() const { return m_find; }
    GroupFilterBar *groupBar() const { return m_groupBar; }
    QList<QWidget *> fields() const;

    // The text, field, state and group put into f.
    void fill(TodoFilter &f) const;
    // The text cleared quietly.
    void clearSearch();
    // The group's clear button in step with the group filter.
    void updateGroupClearButton();

signals:
    void searchEdited();
    void clearRequested();
    void filterChanged();

private:
    QLineEdit *m_find = nullptr;
    QComboBox *m_findKind = nullptr;
    SearchRow *m_search = nullptr;
    GroupFilterBar *m_groupBar = nullptr;
    QComboBox *m_state = nullptr;
};

} // namespace vk
