#pragma once

#include "notes/NoteList.h"
#include "notes/NoteTextIndex.h"

#include <QAbstractListModel>
#include <memory>

namespace vk {

// The notes list as a model for the grid DBGrid_Note: one column, the title.
class NoteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { KeyRole = Qt::UserRole + 1, GroupRole };

    explicit NoteListModel(QObject *parent = nullptr);
    ~NoteListModel() override;

    const NoteList &list() const { return m_list; }
    // Reads the list again (throws DbError; the rows shown stay then).
    void reload(Database &db, const NoteFilter &filter);
    void clear();
    qint64 key(int row) const { return row >= 0 && row < m_list.count() ? m_list.at(row).codnot : 0; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    NoteList m_list;
    // The texts for searching, kept from one search to the next.
    std::unique_ptr<NoteTextIndex> m_textIndex;
    const Database *m_indexed = nullptr;
};

} // namespace vk
