/*
 * Works out in memory on which days a stored row falls, using the one-shot, period, monthly,
 * weekly, yearly and torment clauses of DayFilter::clauses without the pending and suspension
 * conditions. Stored::read takes the row's texts from the columns columns() lists, and Day holds
 * one date's pieces as UTF-8 bytes. The constructor makes a Day for each date from first to last
 * through DayMaker and indexes them by dd, dddd and mm/dd. daysOf gathers candidate days from
 * those indexes and the row's date bounds, then keeps only those matches() accepts; fallsOn checks
 * one date alone.
 */
#include "agenda/DayRule.h"

#include "agenda/DayPieces.h"
#include "store/Query.h"
#include "store/RowView.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace vk {

namespace {
// The columns Stored::read takes, in this order, starting at firstColumn.
const char *const Read[] = {"flag", "datefull", "flagscad", "scadenza", "dayofmonth", "dayofweek", "data"};
constexpr int ReadCount = int(sizeof(Read) / sizeof(Read[0]));
// The one column past Read is the type check columns() appends, read into plain.
static_assert(ReadCount + 1 == DayRule::ColumnCount);

using Text = DayRule::Stored::Text;

// NULL equals nothing, as in SQL; notEqualOrNull is the "(x <> v or x is null)" form of the
// clauses.
bool equals(const Text &t, QByteArrayView v) { return !t.null && QByteArrayView(t.bytes) == v; }
bool notEqualOrNull(const Text &t, QByteArrayView v) { return t.null || QByteArrayView(t.bytes) != v; }
// t <= v as the engine compares texts: bytes, a prefix first.
bool atMost(const Text &t, const QByteArray &v) { return !t.null && t.bytes <= v; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// AgendaIndexes::readableDate(): the text begins "dddd-dd-dd".
bool readable(const Text &t)
{
    // NULL or shorter than ten bytes is unreadable, so "2026-5-7" counts as no date.
    if (t.null || t.bytes.size() < 10)
        return false;
    const char *b = t.bytes.constData();
    return isDigit(b[0]) && isDigit(b[1]) && isDigit(b[2]) && isDigit(b[3]) && b[4] == '-' && isDigit(b[5])
           && isDigit(b[6]) && b[7] == '-' && isDigit(b[8]) && isDigit(b[9]);
}

// AgendaIndexes::lastDay(): scadenza when the row expires and it reads as a
// date, else the end of time.
const QByteArray &lastDayOf(const DayRule::Stored &r)
{
    // Sorts after every readable date as bytes, so a row that never expires passes every
    // notExpired test.
    static const QByteArray never("9999-12-31");
    // Only NULL, "N" or empty mean no expiry; any other flagscad, not only "Y", lets a readable
    // scadenza end the row.
    const bool expires = !(r.flagscad.null || r.flagscad.bytes == "N" || r.flagscad.bytes.isEmpty());
    return expires && readable(r.scadenza) ? r.scadenza.bytes : never;
}
} // namespace

// The seven names joined by commas, then one expression true only when every one of them is text
// or NULL.
QString DayRule::columns()
{
    QStringList names, types;
    for (const char *c : Read) {
        names << QLatin1String(c);
        types << QStringLiteral("typeof(%1) IN ('text', 'null')").arg(QLatin1String(c));
    }
    return names.join(QStringLiteral(", ")) + QStringLiteral(", (") + types.join(QStringLiteral(" AND "))
           + QLatin1Char(')');
}

DayRule::Stored DayRule::Stored::read(const RowView &row, int firstColumn)
{
    Stored s;
    Text *fields[] = {&s.flag, &s.datefull, &s.flagscad, &s.scadenza, &s.dayofmonth, &s.dayofweek, &s.data};
    for (int i = 0; i < ReadCount; ++i) {
        Text &t = *fields[i];
        t.null = row.isNull(firstColumn + i);
        if (!t.null)
            t.bytes = row.utf8(firstColumn + i).toByteArray();
    }
    // Nonzero when every read column held text or NULL.
    s.plain = row.integer(firstColumn + ReadCount) != 0;
    return s;
}

// The reference path through DayPieces and its regional formatting; DayMaker must give the same
// bytes.
DayRule::Day DayRule::Day::of(const QDate &date)
{
    const DayPieces p = DayPieces::of(date);
    return {p.isoText.toUtf8(),        p.dd.toUtf8(),           p.dddd.toUtf8(),         p.mmdd.toUtf8(),
            p.excludedMonth.toUtf8(), p.excludedWeek.toUtf8(), p.excludedYear.toUtf8()};
}

namespace {
// Values 0..31 return one of the shared texts; larger ones keep their last two digits, e.g. 2026
// gives "26".
QByteArray twoDigits(int v)
{
    // Days and months: the same few texts shared by every day made.
    static const auto shared = [] {
        std::array<QByteArray, 32> texts;
        for (int i = 0; i < 32; ++i) {
            const char text[2] = {char('0' + i / 10), char('0' + i % 10)};
            texts[size_t(i)] = QByteArray(text, 2);
        }
        return texts;
    }();
    if (v >= 0 && v < 32)
        return shared[size_t(v)];
    const char text[2] = {char('0' + v / 10 % 10), char('0' + v % 10)};
    return QByteArray(text, 2);
}
} // namespace

// The pieces of many days: the weekday names and the separator of mm/dd
// are the storage form's, read once from DayPieces; each day is checked to
// come out as DayPieces makes it on the first week, else every day is made
// there.
class DayRule::DayMaker {
public:
    // Seven days from sample cover each weekday once, so every weekday name is recorded, keyed by
    // dayOfWeek % 7 with Sunday as 0.
    explicit DayMaker(const QDate &sample)
    {
        for (int i = 0; i < 7; ++i) {
            const QDate d = sample.addDays(i);
            const Day made = Day::of(d);
            m_weekday[d.dayOfWeek() % 7] = made.dddd;
            // The fast path stays on only while dd and mm/dd take the plain two-digit form with a
            // one-byte separator.
            m_fast = m_fast && made.dd == twoDigits(d.day()) && made.mmdd.size() == 5 && made.mmdd.left(2) == twoDigits(d.month())
                     && made.mmdd.right(2) == twoDigits(d.day());
            if (m_fast)
                m_separator = made.mmdd.at(2);
        }
        // The final check compares whole Days, so a separator that differs between days turns the
        // fast path off.
        if (m_fast)
            for (int i = 0; i < 7; ++i)
                m_fast = m_fast && Day::of(sample.addDays(i)) == make(sample.addDays(i));
    }

    Day operator()(const QDate &date) const { return m_fast ? make(date) : Day::of(date); }

private:
    Day make(const QDate &date) const
    {
        const IsoWeek iso = isoWeekOf(date);
        const QByteArray dd = twoDigits(date.day());
        const QByteArray mm = twoDigits(date.month());
        // As DayPieces' otherMarker: an odd number gives "PA", the marker that does not fall.
        static const QByteArray odd("PA"), even("DI");
        auto other = [](int number) { return number % 2 != 0 ? odd : even; };
        // 7 May 2026 gives "2026-05-07", "07", the recorded weekday name and "05" + separator +
        // "07".
        return {Query::isoDate(date).toUtf8(), dd, m_weekday[date.dayOfWeek() % 7], mm + m_separator + dd,
                other(date.month()), other(iso.week), other(iso.year)};
    }

    QByteArray m_weekday[7];
    char m_separator = '/';
    bool m_fast = true;
};

// With an invalid bound, or first after last, there are no days and daysOf returns nothing.
DayRule::DayRule(const QDate &first, const QDate &last) : m_first(first), m_last(last)
{
    if (!first.isValid() || !last.isValid())
        return;
    const DayMaker make(first);
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        const int i = int(m_days.size());
        // Indexes grow in date order, so each list in the three hashes is ascending.
        m_days.push_back(make(d));
        const Day &day = m_days.back();
        m_byDd[day.dd] << i;
        m_byDddd[day.dddd] << i;
        m_byMmdd[day.mmdd] << i;
        // lowerBound and upperBound search by iso text and need it strictly rising; otherwise
        // daysOf checks every day.
        if (i > 0 && !(m_days[size_t(i - 1)].iso < day.iso))
            m_sorted = false;
    }
}

bool DayRule::matches(const Stored &r, const Day &d)
{
    const QByteArray &day = d.iso;
    // Deferred, so lastDayOf is only worked out after the cheaper tests pass.
    auto notExpired = [&] { return lastDayOf(r) >= day; };
    if (equals(r.flag, "O")) {
        if (equals(r.datefull, day))
            return true;
        // A period with a NULL datefull never falls: atMost fails on NULL.
        if (equals(r.flagscad, "Y") && atMost(r.datefull, day) && notExpired())
            return true;
    } else if (equals(r.flag, "M")) {
        if (equals(r.dayofmonth, d.dd) && notEqualOrNull(r.dayofweek, d.mp) && atMost(r.datefull, day) && notExpired())
            return true;
    } else if (equals(r.flag, "W")) {
        if (equals(r.dayofweek, d.dddd) && notEqualOrNull(r.dayofmonth, d.wp) && atMost(r.datefull, day)
            && notExpired())
            return true;
    } else if (equals(r.flag, "Y")) {
        // A yearly "NO" row falls on its mm/dd even before datefull, but still not after expiry.
        if (equals(r.data, d.mmdd) && notEqualOrNull(r.dayofweek, d.yp)
            && (atMost(r.datefull, day) || equals(r.dayofmonth, "NO")) && notExpired())
            return true;
    }
    // Torment appointments, whatever their flag.
    return equals(r.dayofweek, "T") && atMost(r.datefull, day);
}

// An invalid date never matches.
bool DayRule::fallsOn(const Stored &row, const QDate &date)
{
    return date.isValid() && matches(row, Day::of(date));
}

// For days 2026-05-01..31, "2026-05-10" gives lowerBound 9 and upperBound 10.
int DayRule::lowerBound(const QByteArray &text) const
{
    return int(std::partition_point(m_days.cbegin(), m_days.cend(), [&](const Day &d) { return d.iso < text; })
               - m_days.cbegin());
}

int DayRule::upperBound(const QByteArray &text) const
{
    return int(std::partition_point(m_days.cbegin(), m_days.cend(), [&](const Day &d) { return d.iso <= text; })
               - m_days.cbegin());
}

std::vector<int> DayRule::daysOf(const Stored &row) const
{
    const int n = dayCount();
    std::vector<int> candidates;
    if (n == 0)
        return candidates;
    auto mark = [&](int from, int to) { // [from, to)
        for (int i = qMax(0, from); i < qMin(n, to); ++i)
            candidates.push_back(i);
    };
    // Unsorted days: every day is a candidate and matches() decides alone.
    if (!m_sorted) {
        mark(0, n);
    } else {
        // The days each clause can take: from the start date on (or any day
        // for a yearly "NO") up to the last day, of the day piece the kind
        // names. Every candidate is checked by the rule itself below.
        const int from = row.datefull.null ? n : lowerBound(row.datefull.bytes);
        // A row without expiry gives n, the end of the range.
        const int to = upperBound(lastDayOf(row));
        auto markListed = [&](const QHash<QByteArray, QList<int>> &by, const Text &key, int lo) {
            // A NULL key, or a start at or after the last day, yields no candidates.
            if (key.null || lo >= to)
                return;
            const auto it = by.constFind(key.bytes);
            if (it == by.constEnd())
                return;
            for (int i : *it)
                if (i >= lo && i < to)
                    candidates.push_back(i);
        };
        if (equals(row.flag, "O")) {
            // from is the first day on or after datefull; it is the one-shot day only when the
            // texts are equal.
            if (from < n && m_days[size_t(from)].iso == row.datefull.bytes)
                candidates.push_back(from);
            // With a NULL datefull, from is n and nothing is marked.
            if (equals(row.flagscad, "Y"))
                mark(from, to);
        } else if (equals(row.flag, "M")) {
            markListed(m_byDd, row.dayofmonth, from);
        } else if (equals(row.flag, "W")) {
            markListed(m_byDddd, row.dayofweek, from);
        } else if (equals(row.flag, "Y")) {
            // "NO" yearly rows take their mm/dd from the first day on.
            markListed(m_byMmdd, row.data, equals(row.dayofmonth, "NO") ? 0 : from);
        }
        // Up to n, not to: matches() checks torment rows without scadenza.
        if (equals(row.dayofweek, "T"))
            mark(from, n);
    }
    // Clauses can mark one day twice, e.g. a torment row with a period flag; each day is checked
    // once, in ascending order.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<int> out;
    out.reserve(candidates.size());
    // Every candidate passes the full rule, so an index only narrows the search and never adds a
    // day.
    for (int i : candidates)
        if (matches(row, m_days[size_t(i)]))
            out.push_back(i);
    return out;
}

} // namespace vk
