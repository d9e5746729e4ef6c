#include "todo/TodoModel.h"

#include "agenda/SectionModel.h"

namespace vk {

TodoModel::TodoModel(QObject *parent) : QAbstractTableModel(parent) {}

void TodoModel::reload(Database &db, const TodoFilter &filter)
{
    // Reading outside beginResetModel means a throw never leaves a reset begun without its end.
    TodoList fresh;
    fresh.reload(db, filter);
    beginResetModel();
    m_list = std::move(fresh);
    endResetModel();
}

int TodoModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_list.count(); }

int TodoModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString TodoModel::numberText(const QVariant &stored)
{
    // Example: 3.0 gives "3", 2.5 gives "2.5", NULL gives "", and a text that is no number, such
    // as "abc", is shown as stored.
    bool ok = false;
    const double d = stored.toDouble(&ok);
    if (stored.isNull() || !ok)
        return stored.isNull() ? QString() : stored.toString();
    return QString::number(d, 'g', 15);
}

QVariant TodoModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_list.count())
        return {};
    // fromRow matches the column names anew on each call.
    const TodoItem t = m_list.item(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColDescription: return t.id;
        case ColPriority: return numberText(t.priority);
        case ColPercent: return numberText(t.percento);
        // ColNote shows no text; the note reaches the delegate through HasNotesRole and NotesRole
        // and the user through the tooltip.
        case ColDone: return t.done() ? QStringLiteral("X") : QString();
        default: return QString();
        }
    case Qt::TextAlignmentRole:
        return int(index.column() == ColDescription ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    case Qt::ToolTipRole:
        return index.column() == ColNote ? t.note : QVariant();
    case SectionModel::KeyRole: return t.codtod;
    case SectionModel::HasNotesRole: return !t.note.isEmpty();
    case SectionModel::NotesRole: return t.note;
    case SectionModel::StrikeRole: return t.done();
    default: return {};
    }
}

QVariant TodoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(section == ColDescription ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const char *titles[ColumnCount] = {"Descrizione", "P", "%", "Note", "Fatto"};
    // A section outside 0..4 gets an invalid QVariant.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

} // namespace vk
