#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace vk {

class Database;

// Done tracking of an appointment: VLarc66.fatto is the date up to which it
// counts as done (inclusive), flagfatto 'Y' records that it was marked done
// and not unmarked since. A never-done appointment has fatto 150000 days
// before the agenda date of its creation.
struct DoneState {
    QDate fatto;         // invalid when the column is NULL: never done
    bool marked = false; // flagfatto = 'Y'

    QString flagText() const { return marked ? QStringLiteral("Y") : QStringLiteral("N"); }
    bool operator==(const DoneState &) const = default;
};

class DoneTracking {
public:
    static constexpr int NeverDoneDays = 150000;

    // The state of a new appointment created while the agenda shows date.
    static DoneState never(const QDate &agendaDate);
    // Done on date: fatto on or after it.
    static bool isDoneOn(const QDate &fatto, const QDate &date);

    // The done/undo toggle on date: marks it done up to date, unless it is
    // marked and date is on or before fatto; then it becomes never done
    // (date minus 150000 days), losing every earlier done date.
    static DoneState toggled(const DoneState &current, const QDate &date);
    // Reads the appointment codimp, applies toggled() for date and writes it
    // back. Returns the new state, or nothing when there is no such row.
    static std::optional<DoneState> toggle(Database &db, qint64 codimp, const QDate &date);
    // The same, only when the day agenda of date lists the appointment
    // (suspended ones included): on another day nothing is written and
    // notThatDay is set.
    static std::optional<DoneState> toggleOn(Database &db, qint64 codimp, const QDate &date, bool *notThatDay);

    // What a modify dialog writes back: the state unchanged, or never(agendaDate)
    // when the dialog changed the appointment's datefull.
    static DoneState afterEdit(const DoneState &current, const QDate &oldDatefull,
                               const QDate &newDatefull, const QDate &agendaDate);

    // Deletes the one-shot appointments in mode "X" (delete after their day)
    // whose day is before today; today's stay. Returns the rows deleted.
    static int purgeExpiredOneShots(Database &db, const QDate &today);
};

} // namespace vk
