#pragma once

#include "todo/TodoList.h"

#include <QAbstractTableModel>

namespace vk {

// The to-do list as a table for the grid DBGrid_ToDo: "Descrizione", "P",
// "%", "Note" (the note picture) and the hidden "Fatto". The roles of the
// section grids (SectionModel) tell the shared delegate what to draw.
class TodoModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColDescription, ColPriority, ColPercent, ColNote, ColDone, ColumnCount };

    explicit TodoModel(QObject *parent = nullptr);

    const TodoList &list() const { return m_list; }
    // Reads the list again (throws DbError; the rows shown stay then).
    void reload(Database &db, const TodoFilter &filter);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A stored number as the grid shows it: whole numbers without decimals,
    // nothing for a missing value.
    static QString numberText(const QVariant &stored);

private:
    TodoList m_list;
};

} // namespace vk
