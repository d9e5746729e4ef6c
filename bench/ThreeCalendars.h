#pragma once

// The workload of the comparison with calcurse and remind: one list of
// appointments, written into the archive, into a calcurse data file and
// into a remind file so that the three programs list the same
// appointments on every day.
//
// Only what all three can say is generated: one-shot appointments (timed or
// all day) over ten years; yearly ones (a tenth every other year), monthly
// ones on days 1 to 28 (15 % every other month), weekly ones (30 % every
// other week); half of the yearly and 90 % of the monthly and weekly ones
// expire. The archive's alternate periods follow the parity of the month,
// ISO week and ISO year, so every-other-week appointments stay within one
// ISO year and every-other-year ones avoid the turn of the year: there the
// three programs agree. Every appointment is announced ahead, none is done
// or suspended, so the look-ahead lists all of them.

#include "AppointmentGenerator.h"

#include "agenda/DayPieces.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>

namespace vk::bench {

struct CalendarItem {
    enum Kind { Once, Yearly, Monthly, Weekly };
    Kind kind = Once;
    int number = 0;   // "Impegno <number>"
    QDate start;
    QDate until;      // invalid: never expires
    int every = 1;    // 2: every other period
    QString time;     // "HH:MM", empty: all day
    QString name() const { return QStringLiteral("Impegno %1").arg(number); }
};

inline QList<CalendarItem> calendarWorkload(int total)
{
    QRandomGenerator rnd(20261213);
    auto chance = [&](int percent) { return int(rnd.bounded(100)) < percent; };
    auto between = [&](const QDate &a, const QDate &b) { return a.addDays(rnd.bounded(int(a.daysTo(b)) + 1)); };
    const QDate tenYearsAgo = Today.addYears(-10);
    QList<CalendarItem> items;
    items.reserve(total);
    for (int i = 0; i < total; ++i) {
        CalendarItem it;
        it.number = i + 1;
        if (chance(70))
            it.time = QStringLiteral("%1:%2").arg(7 + rnd.bounded(14), 2, 10, QLatin1Char('0'))
                          .arg(rnd.bounded(4) * 15, 2, 10, QLatin1Char('0'));
        const int roll = int(rnd.bounded(100));
        if (roll < 70) {
            it.start = between(Today.addYears(-9), Today.addYears(1));
        } else if (roll < 82) {
            it.kind = CalendarItem::Yearly;
            it.start = between(tenYearsAgo, Today);
            it.start.setDate(it.start.year(), it.start.month(), qMin(it.start.day(), 28));
            if (chance(10)) {
                it.every = 2;
                it.start.setDate(it.start.year(), qBound(2, it.start.month(), 11), it.start.day());
            }
            if (chance(50))
                it.until = it.start.addYears(1 + rnd.bounded(5));
        } else if (roll < 91) {
            it.kind = CalendarItem::Monthly;
            it.start = between(tenYearsAgo, Today);
            it.start.setDate(it.start.year(), it.start.month(), qMin(it.start.day(), 28));
            it.every = chance(15) ? 2 : 1;
            if (chance(90))
                it.until = it.start.addDays(30 + rnd.bounded(335));
        } else {
            it.kind = CalendarItem::Weekly;
            if (chance(30)) {
                it.every = 2;
                const int year = Today.year() - int(rnd.bounded(10));
                it.start = between(QDate(year, 2, 1), QDate(year, 7, 31));
                it.until = it.start.addDays(28 + rnd.bounded(112));
            } else {
                it.start = between(tenYearsAgo, Today);
                if (chance(90))
                    it.until = it.start.addDays(30 + rnd.bounded(335));
            }
        }
        items << it;
    }
    return items;
}

// The archive's rows, in one transaction.
inline void writeArchive(Database &db, const QList<CalendarItem> &items)
{
    Query q(db);
    q.keepPrepared();
    q.setSql(QStringLiteral(
        "INSERT INTO VLarc66 (id, dayofweek, dayindex, dayofmonth, datefull, data, orario, orario2, flag,"
        " flagfatto, anticipa, sospeso, flagscad, scadenza)"
        " VALUES (:id, :dayofweek, :dayindex, :dayofmonth, :datefull, :data, :orario, '  :  ', :flag,"
        " 'N', 'Y', 'N', :flagscad, :scadenza)"));
    const char *const names[] = {"id",     "dayofweek", "dayindex", "dayofmonth", "datefull",
                                 "data",   "orario",    "flag",     "flagscad",   "scadenza"};
    const QVariant null(QMetaType::fromType<QString>());
    db.begin();
    for (const CalendarItem &it : items) {
        const DayPieces p = DayPieces::of(it.start);
        QVariant dayofweek = null, dayindex = null, dayofmonth = null, data = null;
        QString flag = QStringLiteral("O");
        switch (it.kind) {
        case CalendarItem::Once:
            break;
        case CalendarItem::Yearly:
            flag = QStringLiteral("Y");
            data = it.start.toString(QStringLiteral("MM/dd"));
            dayofmonth = QStringLiteral("SI");
            if (it.every == 2)
                dayofweek = parityMarker(p.iso.year);
            break;
        case CalendarItem::Monthly:
            flag = QStringLiteral("M");
            dayofmonth = p.dd;
            if (it.every == 2)
                dayofweek = parityMarker(it.start.month());
            break;
        case CalendarItem::Weekly:
            flag = QStringLiteral("W");
            dayofweek = p.dddd;
            dayindex = p.dayIndex;
            if (it.every == 2)
                dayofmonth = parityMarker(p.iso.week);
            break;
        }
        int i = 0;
        for (const QVariant &v : {QVariant(it.name()), dayofweek, dayindex, dayofmonth, QVariant(p.isoText), data,
                                  QVariant(it.time.isEmpty() ? QStringLiteral("  :  ") : it.time), QVariant(flag),
                                  QVariant(it.until.isValid() ? QStringLiteral("Y") : QStringLiteral("N")),
                                  it.until.isValid() ? QVariant(Query::isoDate(it.until)) : null})
            q.setText(QString::fromLatin1(names[i++]), v.toString());
        q.exec();
    }
    db.commit();
}

// calcurse's data file "apts" in the order calcurse writes it: recurring
// events, recurring appointments, appointments, events, each by start.
inline bool writeCalcurse(const QString &path, QList<CalendarItem> items)
{
    auto day = [](const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); };
    auto group = [](const CalendarItem &it) {
        if (it.kind != CalendarItem::Once)
            return it.time.isEmpty() ? 0 : 1;
        return it.time.isEmpty() ? 3 : 2;
    };
    std::stable_sort(items.begin(), items.end(), [&](const CalendarItem &a, const CalendarItem &b) {
        const int ga = group(a), gb = group(b);
        if (ga != gb)
            return ga < gb;
        return a.start != b.start ? a.start < b.start : a.time < b.time;
    });
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&f);
    for (const CalendarItem &it : items) {
        QString rule;
        if (it.kind != CalendarItem::Once) {
            const char letter = it.kind == CalendarItem::Yearly ? 'Y' : it.kind == CalendarItem::Monthly ? 'M' : 'W';
            rule = QStringLiteral("{%1%2%3}").arg(it.every).arg(QLatin1Char(letter))
                       .arg(it.until.isValid() ? QStringLiteral(" -> ") + day(it.until) : QString());
        }
        if (it.time.isEmpty()) {
            out << day(it.start) << " [1] " << (rule.isEmpty() ? QString() : rule + QLatin1Char(' ')) << it.name() << '\n';
        } else {
            const QString at = day(it.start) + QStringLiteral(" @ ") + it.time;
            out << at << " -> " << at << (rule.isEmpty() ? QString() : QLatin1Char(' ') + rule + QLatin1Char(' '))
                << '|' << it.name() << '\n';
        }
    }
    return true;
}

// A remind file: one REM line per appointment.
inline bool writeRemind(const QString &path, const QList<CalendarItem> &items)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char *const weekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&f);
    for (const CalendarItem &it : items) {
        const QString start = Query::isoDate(it.start);
        QString rem;
        switch (it.kind) {
        case CalendarItem::Once:
            rem = start;
            break;
        case CalendarItem::Yearly:
            rem = QStringLiteral("%1 %2 FROM %3").arg(it.start.day()).arg(QLatin1String(months[it.start.month() - 1]), start);
            break;
        case CalendarItem::Monthly:
            rem = QStringLiteral("%1 FROM %2").arg(it.start.day()).arg(start);
            break;
        case CalendarItem::Weekly:
            rem = it.every == 2 ? start + QStringLiteral(" *14")
                                : QStringLiteral("%1 FROM %2").arg(QLatin1String(weekdays[it.start.dayOfWeek() - 1]), start);
            break;
        }
        if (it.until.isValid())
            rem += QStringLiteral(" UNTIL ") + Query::isoDate(it.until);
        if (!it.time.isEmpty())
            rem += QStringLiteral(" AT ") + it.time;
        if (it.every == 2 && it.kind == CalendarItem::Yearly)
            rem += QStringLiteral(" SATISFY [$Ty % 2 == %1]").arg(it.start.year() % 2);
        if (it.every == 2 && it.kind == CalendarItem::Monthly)
            rem += QStringLiteral(" SATISFY [$Tm % 2 == %1]").arg(it.start.month() % 2);
        out << "REM " << rem << " MSG " << it.name() << '\n';
    }
    return true;
}

} // namespace vk::bench
