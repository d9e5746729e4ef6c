/*
 * Exposes NoteList to item views as a flat list model. It holds one NoteTextIndex per database, so
 * text searches reuse it across reloads.
 */
#include "notes/NoteListModel.h"

namespace vk {

NoteListModel::NoteListModel(QObject *parent) : QAbstractListModel(parent) {}
NoteListModel::~NoteListModel() = default;

void NoteListModel::reload(Database &db, const NoteFilter &filter)
{
    // A new text index is built whenever the database changes.
    if (m_indexed != &db) {
        m_textIndex = std::make_unique<NoteTextIndex>(db);
        m_indexed = &db;
    }
    // Reloading into a copy means a DbError leaves the shown rows and the model untouched; the
    // reset brackets only the swap.
    NoteList fresh = m_list; // what it keeps is reused when still true
    fresh.reload(db, filter, m_textIndex.get());
    beginResetModel();
    m_list = std::move(fresh);
    endResetModel();
}

void NoteListModel::clear()
{
    beginResetModel();
    m_list.clear();
    endResetModel();
}

int NoteListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_list.count(); }

QVariant NoteListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_list.count())
        return {};
    const NoteRow &r = m_list.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return r.id;
    case KeyRole: return r.codnot;
    case GroupRole: return r.gruppo;
    default: return {};
    }
}

} // namespace vk
