#include "agenda/AgendaModel.h"

#include "agenda/TimeText.h"

#include "agenda/DayFilter.h"
#include "agenda/DoneTracking.h"

namespace vk {

AgendaModel::AgendaModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void AgendaModel::run(Database &db, const QDate &date, bool showSuspended)
{
    // Read first: when the engine fails the rows shown stay as they were.
    auto query = std::make_unique<Query>(db);
    DayFilter::agenda(showSuspended).prepare(*query, date);
    query->open();
    beginResetModel();
    m_date = date;
    m_showSuspended = showSuspended;
    m_query = std::move(query);
    endResetModel();
}

QString AgendaModel::field(int row, const QString &name) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return Query::toText(m_query->valueAt(row, name));
}

qint64 AgendaModel::key(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return m_query->valueAt(row, QStringLiteral("codimp")).toLongLong();
}

int AgendaModel::rowOfKey(qint64 codimp) const
{
    for (int r = 0; r < rowCount(); ++r)
        if (key(r) == codimp)
            return r;
    return -1;
}

int AgendaModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_query ? 0 : m_query->rowCount();
}

int AgendaModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AgendaModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int r = index.row();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColDalle: return timetext::shown(field(r, QStringLiteral("orario")));
        case ColAlle: return timetext::shown(field(r, QStringLiteral("orario2")));
        case ColDescrizione: return field(r, QStringLiteral("id"));
        default: return {};
        }
    case Qt::TextAlignmentRole:
        return index.column() == ColDescrizione ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                                : QVariant(int(Qt::AlignCenter));
    case KeyRole: return key(r);
    case FlagRole: return field(r, QStringLiteral("flag"));
    case ModeRole: return field(r, QStringLiteral("dayofweek"));
    case SuspendedRole: return field(r, QStringLiteral("sospeso")) == QLatin1String("Y");
    case DoneRole:
        return DoneTracking::isDoneOn(Query::toDate(m_query->valueAt(r, QStringLiteral("fatto"))), m_date);
    case NotesRole: return field(r, QStringLiteral("note"));
    case HasNotesRole: return !field(r, QStringLiteral("note")).isEmpty();
    case AttachmentRole: return field(r, QStringLiteral("allegato"));
    case SearchRole: return field(r, QStringLiteral("ricerca"));
    default: return {};
    }
}

QVariant AgendaModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case ColDalle: return QStringLiteral("Dalle");
        case ColAlle: return QStringLiteral("Alle");
        case ColDescrizione: return QStringLiteral("Descrizione");
        case ColNote: return QStringLiteral("Note");
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole)
        return int(section == ColDescrizione ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    return {};
}

} // namespace vk
