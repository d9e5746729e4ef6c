#pragma once

#include "agenda/AppointmentRow.h"
#include "agenda/DayFilter.h"
#include "store/Query.h"
#include "store/RowView.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace vk {

class Database;

// The lists of many days read in one statement: the filter over every day
// at once, unordered (the engine would sort the whole union), then each
// day's rows put in the order the statement of that one day gives them
// (DayFilter::listsBefore). The look-ahead of the command line and the
// reminders read their days here.
namespace daylists {

// The places of rows in the order of one day's list: keys are made once
// for each row and the places sorted, not the rows.
std::vector<qsizetype> order(const std::vector<DayFilter::ListKey> &keys);

// Sorts one day's rows (AppointmentRows or rows made of one) in list order.
template <class Row>
void sort(QList<Row> &rows)
{
    if (rows.size() < 2)
        return;
    std::vector<DayFilter::ListKey> keys;
    keys.reserve(size_t(rows.size()));
    for (const AppointmentRow &r : rows)
        keys.push_back({r.orario, r.orario2, r.id, r.codimp});
    std::vector<qsizetype> places = order(keys);
    // The rows move to their places in the list itself, one cycle of the
    // permutation after the other: no second list of a long day's rows.
    Row *at = rows.data();
    for (qsizetype start = 0; start < qsizetype(places.size()); ++start) {
        if (places[size_t(start)] < 0 || places[size_t(start)] == start)
            continue;
        Row held = std::move(at[start]);
        qsizetype to = start;
        for (qsizetype from = places[size_t(to)]; from != start; from = places[size_t(to)]) {
            at[to] = std::move(at[from]);
            places[size_t(to)] = -1;
            to = from;
        }
        at[to] = std::move(held);
        places[size_t(to)] = -1;
    }
}

// The rows filter takes on each of count days from first, one list a day
// (index 0 is first), each in list order. columns are the VLarc66 columns
// to read (see DayFilter::prepareDays); read(row, day) makes one Row of a
// row falling on day.
template <class Row, class Read>
std::vector<QList<Row>> read(Database &db, const DayFilter &filter, const QDate &first, int count,
                             const QString &columns, Read read)
{
    std::vector<QList<Row>> days(size_t(qMax(count, 0)));
    if (count <= 0)
        return days;
    Query q(db);
    filter.prepareDays(q, first, count, columns, DayFilter::DayOrder::None);
    // The rows come day after day within each select: the day's text is
    // read into a date only when it changes.
    QByteArray dayText;
    QDate day;
    qsizetype at = 0;
    q.scan([&](const RowView &row) {
        if (const QByteArrayView text = row.utf8(0); text != QByteArrayView(dayText) || day.isNull()) {
            dayText = text.toByteArray();
            day = row.date(0);
            at = qsizetype(first.daysTo(day));
        }
        days[size_t(at)].append(read(row, day));
    });
    for (QList<Row> &rows : days)
        sort(rows);
    return days;
}

} // namespace daylists

} // namespace vk
