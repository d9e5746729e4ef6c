/*
 * Holds the appointments that one agenda date lists, as a Qt table model. run() reads them through
 * the day filter's agenda query and swaps them in under a model reset; the accessors and data()
 * then serve them by row. The date and the suspended switch of the last run are kept beside the
 * rows, since the done state of each row is judged against that date. Out-of-range rows give empty
 * text, a -1 key or an empty AppointmentRow instead of failing.
 */
#include "agenda/AgendaModel.h"

#include "agenda/DayFilter.h"
#include "agenda/TimeText.h"
#include "store/Query.h"
#include "store/RowView.h"

namespace vk {

AgendaModel::AgendaModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void AgendaModel::run(Database &db, const QDate &date, bool showSuspended)
{
    // Read first: when the engine fails the rows shown stay as they were.
    Query query(db);
    DayFilter::agenda(showSuspended).prepare(query, date);
    QVector<AppointmentRow> rows;
    AppointmentRowReader reader;
    query.scan([&](const RowView &row) { rows.append(reader.read(row)); });
    // The reset begins only after the whole scan, so views never see a reset without its rows;
    // m_date changes inside it because DoneRole reads it.
    beginResetModel();
    m_date = date;
    m_showSuspended = showSuspended;
    m_rows = std::move(rows);
    endResetModel();
}

QString AgendaModel::field(int row, const QString &name) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return m_rows.at(row).text(name);
}

AppointmentRow AgendaModel::appointment(int row) const
{
    return row < 0 || row >= rowCount() ? AppointmentRow() : m_rows.at(row);
}

qint64 AgendaModel::key(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return m_rows.at(row).codimp;
}

int AgendaModel::rowOfKey(qint64 codimp) const
{
    // A linear pass through key(); should two rows share a codimp, the first one's row is
    // returned.
    for (int r = 0; r < rowCount(); ++r)
        if (key(r) == codimp)
            return r;
    return -1;
}

int AgendaModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AgendaModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AgendaModel::data(const QModelIndex &index, int role) const
{
    // Only the upper bound needs checking: a valid QModelIndex has no negative row.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const AppointmentRow &a = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColDalle: return timetext::shown(a.orario);
        case ColAlle: return timetext::shown(a.orario2);
        case ColDescrizione: return a.id;
        // ColNote shows no text; the notes reach views only through NotesRole and HasNotesRole.
        default: return {};
        }
    case Qt::TextAlignmentRole:
        return index.column() == ColDescrizione ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                                : QVariant(int(Qt::AlignCenter));
    case KeyRole: return a.codimp;
    case FlagRole: return a.flag;
    case ModeRole: return a.dayofweek;
    case SuspendedRole: return a.sospeso;
    // Depends on the date of the last run, so the same row can read done on one date and not on
    // another.
    case DoneRole: return a.isDoneOn(m_date);
    case NotesRole: return a.note;
    case HasNotesRole: return !a.note.isEmpty();
    case AttachmentRole: return a.allegato;
    case SearchRole: return a.ricerca;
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
