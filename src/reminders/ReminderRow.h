#pragma once

#include <QString>
#include <QVector>

namespace vk {

class Query;

// The columns of an appointment that the reminders look at.
struct ReminderRow {
    qint64 codimp = 0;
    QString orario;     // start time text, or a blank mask
    QString orario2;    // end time text, or a blank mask
    QString id;         // description
    QString flag;       // kind: "O", "Y", "M", "W"
    QString flagfatto;  // "Y" when marked done
};

using ReminderRows = QVector<ReminderRow>;

// Reads every row of an open result set.
ReminderRows reminderRowsFrom(const Query &q);

} // namespace vk
