#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QList>

#include <vector>

namespace vk {

class RowView;

// The day agenda's rule (DayFilter::agenda(true): suspended appointments
// included) worked out in the program on one row's stored values, for
// readers that ask it of many rows over many days (a calendar export over
// five years): the statement's own comparisons, byte for byte as the engine
// compares texts, NULL as NULL, so the answer is the statement's. Only
// texts and NULLs are read here; a row holding another type in a column the
// rule reads is not plain, and its reader asks the engine instead.
//
// DayFilter is the rule's first home, the one every list and the agenda
// read through; this one exists because asking the engine for each row's
// days over years costs far more than these comparisons. Both change
// together, and tests/agenda/tst_dayrule.cpp holds them to the same days.
class DayRule {
public:
    // The columns the rule reads, in this order, followed by one that tells
    // whether the row is plain: append to a SELECT and hand the row to read()
    // with the position of the first.
    static QString columns();
    static constexpr int ColumnCount = 8; // of columns()

    struct Stored {
        struct Text {
            QByteArray bytes;
            bool null = true;
        };
        Text flag, datefull, flagscad, scadenza, dayofmonth, dayofweek, data;
        bool plain = true;

        static Stored read(const RowView &row, int firstColumn);
    };

    // The days first..last (at most a few thousand).
    DayRule(const QDate &first, const QDate &last);

    QDate first() const { return m_first; }
    QDate last() const { return m_last; }
    int dayCount() const { return int(m_days.size()); }
    QDate day(int index) const { return m_first.addDays(index); }

    // The days of the range on which the row falls, as indexes from first,
    // in order.
    std::vector<int> daysOf(const Stored &row) const;
    // Whether the row falls on one date, inside the range or not.
    static bool fallsOn(const Stored &row, const QDate &date);

private:
    struct Day {
        QByteArray iso, dd, dddd, mmdd, mp, wp, yp;
        static Day of(const QDate &date);
        bool operator==(const Day &) const = default;
    };
    class DayMaker;
    static bool matches(const Stored &r, const Day &d);
    // First index whose date text is >= text (the engine's order).
    int lowerBound(const QByteArray &text) const;
    int upperBound(const QByteArray &text) const; // first index > text

    QDate m_first, m_last;
    std::vector<Day> m_days;
    bool m_sorted = true; // the date texts sort as the days do
    QHash<QByteArray, QList<int>> m_byDd, m_byDddd, m_byMmdd;
};

} // namespace vk
