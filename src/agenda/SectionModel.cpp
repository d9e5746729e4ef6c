/*
 * Presents a SectionList as a table for a view: the row count comes from the list, the columns and
 * titles from the column table of its kind, and each cell is read through read() and fieldText().
 * Pages are read by the list while the view paints. A DbError during such a read sets
 * m_readFailed. From then on, rows of pages not yet read answer empty instead of trying again, and
 * readFailed is sent through the event queue. reload() clears that state inside a model reset, so
 * views drop every row they held.
 */
#include "agenda/SectionModel.h"

#include "agenda/TimeText.h"

#include "platform/Regional.h"
#include "store/DbError.h"
#include "store/Query.h"

namespace vk {

// Delegates to the constructor without an archive, so the default date pattern is chosen in one
// place, then attaches the archive; nothing is read until reload().
SectionModel::SectionModel(Database &db, Kind kind, const Regional &regional, QObject *parent)
    : SectionModel(kind, regional, parent)
{
    m_list.setDatabase(db);
}

SectionModel::SectionModel(Kind kind, const Regional &regional, QObject *parent)
    : QAbstractTableModel(parent), m_list(kind), m_regional(regional)
{
    // Yearly rows have no year of their own, so their default pattern shows only day and month.
    m_pattern = kind == Kind::Yearly ? QStringLiteral("d mmmm") : QStringLiteral("dddd d mmmm yyyy");
}

void SectionModel::setDatePattern(const QString &pattern)
{
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    // Only the first column of each row is signalled. With no rows nothing is sent, since
    // index(-1, 0) would be invalid.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void SectionModel::reload(bool withTotals)
{
    // The list changes its count and drops its pages between begin and end, so a view must not ask
    // for data in between.
    beginResetModel();
    // Cleared before the reload so that every page of the new list may be read again.
    m_readFailed = false;
    m_list.reload(withTotals);
    endResetModel();
}

QString SectionModel::fieldText(int row, const QString &field) const
{
    // Both date columns are formatted from datefull, not from their own stored text; an empty or
    // unreadable datefull shows an empty cell.
    if (field.compare(QLatin1String("Datashot"), Qt::CaseInsensitive) == 0
        || field.compare(QLatin1String("Datayear"), Qt::CaseInsensitive) == 0) {
        const QDate d = Query::toDate(m_list.value(row, QStringLiteral("datefull")));
        return d.isValid() ? m_regional.format(m_pattern, d) : QString();
    }
    if (field.compare(QLatin1String("Presenza"), Qt::CaseInsensitive) == 0)
        return {};
    if (field.startsWith(QLatin1String("orario"), Qt::CaseInsensitive))
        return timetext::shown(m_list.text(row, field));
    // Only weekly lists pass the stored weekday name through Regional; for one-shot rows dayofweek
    // holds the mode letter instead.
    if (m_list.kind() == Kind::Weekly && field.compare(QLatin1String("dayofweek"), Qt::CaseInsensitive) == 0)
        return m_regional.dayNameFromStorage(m_list.text(row, field));
    return m_list.text(row, field);
}

int SectionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list.count();
}

int SectionModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(kindInfo(m_list.kind()).columns.size());
}

QVariant SectionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_list.count())
        return {};
    // After a failure, only rows whose page is already in memory are served. Other rows return
    // empty without asking the database again, so a failing archive is not queried once for every
    // painted cell.
    if (m_readFailed && !m_list.isRead(index.row()))
        return {};
    try {
        return read(index, role);
    } catch (const DbError &e) {
        m_readFailed = true;
        // data() is const, while emitting needs a non-const object.
        auto *self = const_cast<SectionModel *>(this);
        // Queued, so the owner's handler runs after the paint rather than inside it; the message
        // is captured by value.
        QMetaObject::invokeMethod(self, [self, message = e.message()] { emit self->readFailed(message); },
                                  Qt::QueuedConnection);
        return {};
    }
}

QVariant SectionModel::read(const QModelIndex &index, int role) const
{
    const auto &cols = kindInfo(m_list.kind()).columns;
    // index.column() must be below the size of the kind's column table; columnCount() reports that
    // same size.
    const GridColumn &col = cols.at(index.column());
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return fieldText(row, col.field);
    case Qt::TextAlignmentRole:
        return col.centred ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    case KeyRole:
        return m_list.key(row);
    case ModeRole:
        return m_list.kind() == Kind::OneShot ? m_list.text(row, QStringLiteral("dayofweek")) : QString();
    case SuspendedRole:
        // Only the exact text "Y" counts as suspended; any other value, empty included, does not.
        return m_list.text(row, QStringLiteral("sospeso")) == QLatin1String("Y");
    case HasNotesRole:
        return !m_list.text(row, QStringLiteral("note")).isEmpty();
    case NotesRole:
        return m_list.text(row, QStringLiteral("note"));
    default:
        return {};
    }
}

QVariant SectionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const auto &cols = kindInfo(m_list.kind()).columns;
    // Sections outside the column table give no title.
    return section >= 0 && section < cols.size() ? QVariant(cols.at(section).title) : QVariant();
}

} // namespace vk
