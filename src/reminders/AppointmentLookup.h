/*
 * Implements the reminder lookup over the database, overriding the optional questions too, so each
 * one is a query rather than a day-by-day loop.
 */
#pragma once

#include "reminders/ReminderHost.h"

namespace vk {

class Database;

// The reminders' questions answered from VLarc66 through the day filter.
class AppointmentLookup : public ReminderLookup {
public:
    explicit AppointmentLookup(Database &db) : m_db(db) {}

    ReminderRows alarmList(const QDate &day) override;
    ReminderRows openToday(const QDate &day) override;
    bool anyOpenToday(const QDate &day) override;
    ReminderRows lookAhead(const QDate &day) override;
    QList<ReminderRows> lookAheadDays(const QDate &first, const QDate &last) override;
    bool anyAhead(const QDate &first, const QDate &last) override;
    bool anyFlaggedAhead() override;

private:
    // Held by reference: the database must outlive the lookup.
    Database &m_db;
};

} // namespace vk
