#pragma once

#include "agenda/AppointmentRow.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QVector>

namespace vk {

class Database;

// QueryToday as a table: the appointments that fall on the agenda date,
// through the agenda variant of the day filter, in the order of the start
// and end times and the description. Four columns are shown ("Dalle",
// "Alle", "Descrizione", "Note"); the rest of each row is read through the
// roles below.
class AgendaModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColDalle, ColAlle, ColDescrizione, ColNote, ColumnCount };
    enum Roles {
        KeyRole = Qt::UserRole + 1, // codimp
        FlagRole,                   // "O", "Y", "M", "W"
        ModeRole,                   // dayofweek: "X", "T", or a weekday, a marker ...
        SuspendedRole,              // bool: sospeso = "Y"
        DoneRole,                   // bool: done on the agenda date
        NotesRole,                  // the notes text
        HasNotesRole,               // bool
        AttachmentRole,             // allegato
        SearchRole,                 // ricerca
    };

    explicit AgendaModel(QObject *parent = nullptr);

    // Runs the agenda query on db for date (suspended appointments listed
    // only when showSuspended) and resets the model.
    void run(Database &db, const QDate &date, bool showSuspended);
    QDate date() const { return m_date; }
    bool showsSuspended() const { return m_showSuspended; }

    // A field of a row as text ("" when missing).
    QString field(int row, const QString &name) const;
    // The row as read; an empty row when out of range.
    AppointmentRow appointment(int row) const;
    qint64 key(int row) const;
    // Row of an appointment, -1 when it is not listed.
    int rowOfKey(qint64 codimp) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<AppointmentRow> m_rows;
    QDate m_date;
    bool m_showSuspended = false;
};

} // namespace vk
