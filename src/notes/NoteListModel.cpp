#include "notes/NoteListModel.h"

namespace vk {

void NoteListModel::reload(Database &db, const NoteFilter &filter)
{
    NoteList fresh;
    fresh.reload(db, filter);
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
