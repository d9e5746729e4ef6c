#include "reminders/ReminderRow.h"

#include "store/Query.h"

namespace vk {

ReminderRows reminderRowsFrom(const Query &q)
{
    ReminderRows rows;
    if (!q.isOpen())
        return rows;
    const int cKey = q.fieldIndex(QStringLiteral("codimp"));
    const int cStart = q.fieldIndex(QStringLiteral("orario"));
    const int cEnd = q.fieldIndex(QStringLiteral("orario2"));
    const int cId = q.fieldIndex(QStringLiteral("id"));
    const int cFlag = q.fieldIndex(QStringLiteral("flag"));
    const int cDone = q.fieldIndex(QStringLiteral("flagfatto"));
    auto text = [&](int r, int c) { return c < 0 ? QString() : Query::toText(q.valueAt(r, c)); };
    rows.reserve(q.rowCount());
    for (int r = 0; r < q.rowCount(); ++r) {
        ReminderRow row;
        row.codimp = cKey < 0 ? 0 : q.valueAt(r, cKey).toLongLong();
        row.orario = text(r, cStart);
        row.orario2 = text(r, cEnd);
        row.id = text(r, cId);
        row.flag = text(r, cFlag);
        row.flagfatto = text(r, cDone);
        rows.append(row);
    }
    return rows;
}

} // namespace vk
