#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <array>

namespace vk {

class RowView;

// One appointment (a row of VLarc66) as the readers of a list see it: the
// day agenda, the alarm clock and the command line. Columns a statement
// does not name stay empty; a NULL text reads as a null QString.
struct AppointmentRow {
    qint64 codimp = 0;
    QString flag;      // kind: "O", "Y", "M", "W"
    QString id;        // description
    QString orario;    // start time as stored, or a blank mask
    QString orario2;   // end time as stored, or a blank mask
    QString dayofweek; // "X", "T", a weekday, a marker ...
    QString note;
    QString allegato;
    QString ricerca;
    QDate fatto;       // done up to this date; invalid when never done
    QString flagfatto; // "Y" when marked done
    bool sospeso = false;
    bool anticipa = false;

    bool isDoneOn(const QDate &date) const;
    // A column by its name, as text ("" when the row has no such column).
    QString text(const QString &column) const;
};

// The place of a column in a statement's row, by name without regard to
// case (the first of that name); -1 when the statement has none.
int columnOf(const RowView &row, QLatin1StringView name);

// Decodes the rows of a statement over VLarc66 into AppointmentRows,
// finding each column by name at the first row (other columns, such as
// the day "giorno" of a statement over many days, are left alone). The
// short columns (kind, times, flags) repeat from row to row: each distinct
// text is made once and shared, which spares a long listing most of its
// allocations. One reader serves one statement.
class AppointmentRowReader {
public:
    AppointmentRow read(const RowView &row);

private:
    enum Column { Codimp, Flag, Id, Orario, Orario2, Dayofweek, Note, Allegato, Ricerca, Fatto, Flagfatto,
                  Sospeso, Anticipa, ColumnCount };
    void resolve(const RowView &row);
    QString shared(const RowView &row, int column);

    bool m_resolved = false;
    std::array<int, ColumnCount> m_at{};
    QHash<quint64, QString> m_texts;
};

} // namespace vk

// Texts, a date and numbers: a list of rows grows by moving its memory.
Q_DECLARE_TYPEINFO(vk::AppointmentRow, Q_RELOCATABLE_TYPE);
