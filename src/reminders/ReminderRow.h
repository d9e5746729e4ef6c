#pragma once

#include "agenda/AppointmentRow.h"

#include <QVector>

namespace vk {

class Query;

// The appointments the reminders look at, decoded as every list decodes them.
using ReminderRow = AppointmentRow;
using ReminderRows = QVector<ReminderRow>;

// Runs q (a prepared statement over VLarc66) and reads every row.
ReminderRows reminderRowsOf(Query &q);

} // namespace vk
