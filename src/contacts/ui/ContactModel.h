#pragma once

#include "contacts/ContactColumns.h"
#include "contacts/ContactList.h"

#include <QAbstractTableModel>

namespace vk {

// The contacts list as a table for the grid DBGrid_Contact: one column per
// column of the designed layout (the view shows them in the user's order),
// rows read page by page as the view shows them. A page that cannot be
// read while the view paints shows empty; readFailed() tells the owner once
// (queued, after the paint) until the next reload().
class ContactModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles {
        KeyRole = Qt::UserRole + 1, // codcon
        // The same numbers as the appointment sections' model, so that the
        // shared grid delegate reads them.
        HasNotesRole = Qt::UserRole + 4,
        NotesRole = Qt::UserRole + 5,
    };

    explicit ContactModel(QObject *parent = nullptr);

    ContactList &list() { return m_list; }
    const ContactList &list() const { return m_list; }
    // Reads the list again with its filter (throws DbError).
    void reload(bool withTotal = true);
    void clear();

    // Titles and alignments of the columns (the layout files).
    void setColumnLooks(const QVector<ContactColumn> &columns);
    const QVector<ContactColumn> &columnLooks() const { return m_columns; }
    int columnOf(const QString &field) const;
    int notesColumn() const { return columnOf(QStringLiteral("Presenza")); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void readFailed(const QString &message);

private:
    mutable ContactList m_list;
    QVector<ContactColumn> m_columns;
    mutable bool m_readFailed = false;
};

} // namespace vk
