/*
 * Shows the ContactList as a flat table. Rows come from the list; columns come from m_columns,
 * which starts as the designed layout and keeps that order, while only titles and alignments can
 * change. reload and clear wrap the list's own reload and clear in a model reset. data turns a
 * DbError into an empty cell and reports the first such error of each read with a queued
 * readFailed.
 */
#include "contacts/ui/ContactModel.h"

#include "store/DbError.h"

namespace vk {

ContactModel::ContactModel(QObject *parent) : QAbstractTableModel(parent), m_columns(contactcolumns::designed()) {}

void ContactModel::reload(bool withTotal)
{
    beginResetModel();
    // The flag is reset only here, so readFailed fires at most once between reloads.
    m_readFailed = false;
    try {
        m_list.reload(withTotal);
    } catch (...) {
        // endResetModel has to pair with beginResetModel even when the read fails, or the views
        // stay in a reset; after that the exception goes on to the caller.
        endResetModel();
        throw;
    }
    endResetModel();
}

void ContactModel::clear()
{
    beginResetModel();
    m_list.clear();
    endResetModel();
}

void ContactModel::setColumnLooks(const QVector<ContactColumn> &columns)
{
    // The order of the model's columns stays the designed one; titles and
    // alignments follow the layout.
    for (const ContactColumn &c : columns) {
        // Fields that are not among the designed columns are skipped.
        const int i = columnOf(c.field);
        if (i >= 0) {
            m_columns[i].title = c.title;
            m_columns[i].align = c.align;
        }
    }
    // Every section is announced, since any title may have changed.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ContactModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field == field)
            return i;
    return -1;
}

int ContactModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_list.count(); }
int ContactModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant ContactModel::data(const QModelIndex &index, int role) const
{
    // Rows beyond the list's count give an empty value.
    if (!index.isValid() || index.row() >= m_list.count())
        return {};
    const ContactColumn &col = m_columns.at(index.column());
    try {
        switch (role) {
        case Qt::DisplayRole: {
            // The Presenza column shows no text of its own.
            if (col.field == QLatin1String("Presenza"))
                return {};
            // One line in the grid: the address's line breaks as blanks.
            QString t = m_list.text(index.row(), col.field);
            // For example, "Via Roma 1\r\nMilano" becomes "Via Roma 1 Milano".
            t.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
            return t;
        }
        case Qt::TextAlignmentRole:
            return int(Qt::AlignVCenter | (col.align == ContactColumn::Align::Centre ? Qt::AlignHCenter
                                           : col.align == ContactColumn::Align::Right ? Qt::AlignRight
                                                                                       : Qt::AlignLeft));
        case KeyRole: return m_list.key(index.row());
        case HasNotesRole: return !m_list.text(index.row(), QStringLiteral("note")).isEmpty();
        case NotesRole: return m_list.text(index.row(), QStringLiteral("note"));
        default: return {};
        }
    } catch (const DbError &e) {
        // Reported once only: later failures in the same paint, and until the next reload, stay
        // silent.
        if (!m_readFailed) {
            m_readFailed = true;
            // Queued, so the message appears after the paint rather than from inside data(). The
            // const_cast is needed because data() is const.
            QMetaObject::invokeMethod(const_cast<ContactModel *>(this), "readFailed", Qt::QueuedConnection,
                                      Q_ARG(QString, e.message()));
        }
        return {};
    }
}

QVariant ContactModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    return {};
}

} // namespace vk
