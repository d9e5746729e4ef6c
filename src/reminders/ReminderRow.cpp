/*
 * Runs a prepared query and decodes each scanned row, in order, with one shared appointment
 * reader.
 */
#include "reminders/ReminderRow.h"

#include "store/Query.h"
#include "store/RowView.h"

namespace vk {

ReminderRows reminderRowsOf(Query &q)
{
    ReminderRows rows;
    AppointmentRowReader reader;
    q.scan([&](const RowView &row) { rows.append(reader.read(row)); });
    return rows;
}

} // namespace vk
