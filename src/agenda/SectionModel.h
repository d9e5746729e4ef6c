#pragma once

#include "agenda/SectionList.h"

#include <QAbstractTableModel>

namespace vk {

// A section list as a table for a view: the columns of its kind, rows read
// page by page as the view shows them. A page that cannot be read while the
// view paints never throws out of data(): its rows show empty, the rows read
// before stay, and readFailed() tells the owner once (queued, after the
// paint) until the next reload().
class Regional;

class SectionModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles {
        KeyRole = Qt::UserRole + 1, // codimp
        ModeRole,                   // one-shot: "X", "T" or empty
        SuspendedRole,              // bool
        HasNotesRole,               // bool
        NotesRole,                  // the notes text
        StrikeRole,                 // bool: the row is drawn struck through (done to-do items)
    };

    // regional: how the dates and weekday names of the rows read.
    SectionModel(Database &db, Kind kind, const Regional &regional, QObject *parent = nullptr);
    // A model whose archive is given later (setDatabase) and read on reload().
    SectionModel(Kind kind, const Regional &regional, QObject *parent = nullptr);
    void setDatabase(Database &db) { m_list.setDatabase(db); }

    SectionList &list() { return m_list; }
    Kind kind() const { return m_list.kind(); }

    // The date pattern of the "Data" column (one-shot and yearly).
    void setDatePattern(const QString &pattern);
    QString datePattern() const { return m_pattern; }

    // Runs the list again with the current filter (see SectionList::reload).
    void reload(bool withTotals = true);

    // A field of a row as text ("Datashot" and "Datayear" formatted).
    QString fieldText(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void readFailed(const QString &message);

private:
    QVariant read(const QModelIndex &index, int role) const;

    mutable SectionList m_list;
    QString m_pattern;
    const Regional &m_regional;
    mutable bool m_readFailed = false;
};

} // namespace vk
