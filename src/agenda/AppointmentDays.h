#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>

#include <memory>

namespace vk {

class Database;
class DayRule;

// The days on which appointments fall, by the day agenda's own rule
// (DayFilter::agenda, suspended ones included), over a range of dates: what
// the agenda would list, asked for many days at once. The rule is worked out
// on each row's stored values (DayRule); for a row that holds something else
// than text where the rule reads, the days of the range and their pieces go
// into a temporary table while the object lives and the engine answers.
//
//   AppointmentDays days(db, today, today.addYears(5));
//   QSet<QDate> d = days.of(codimp);
class AppointmentDays {
public:
    AppointmentDays(Database &db, const QDate &first, const QDate &last);
    ~AppointmentDays();
    AppointmentDays(const AppointmentDays &) = delete;
    AppointmentDays &operator=(const AppointmentDays &) = delete;

    QDate first() const { return m_first; }
    QDate last() const { return m_last; }

    // The days of the range on which the appointment falls.
    QSet<QDate> of(qint64 codimp);
    // The same for several appointments; those that fall on no day are absent.
    QHash<qint64, QSet<QDate>> of(const QList<qint64> &codimps);

    // Whether the agenda of one date lists the appointment.
    static bool fallsOn(Database &db, qint64 codimp, const QDate &date);

private:
    void fillDaysTable();

    Database &m_db;
    QDate m_first;
    QDate m_last;
    std::unique_ptr<DayRule> m_rule;
    bool m_tableFilled = false;
};

} // namespace vk
