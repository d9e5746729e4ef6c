#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace vk {

class Query;
struct DayPieces;

// The one question every agenda feature asks of VLarc66: which appointments
// fall on a date D, and which of them are still pending. DayFilter builds the
// statement of each variant; the date and its day pieces (DayPieces) are
// always bound parameters (:datefull, :dd, :dddd, :mmdd, :mp, :wp, :yp),
// never spliced into the text.
//
//   Query q(db);
//   DayFilter::agenda(false).prepare(q, date);
//   q.open();
//
// An appointment falls on D when it is one of:
//   one-shot "O"      datefull = D
//   one-shot period   flagscad = 'Y' and datefull <= D <= scadenza
//   monthly "M"       dayofmonth = {dd}, marker (dayofweek) not {MP}
//   weekly "W"        dayofweek = {dddd}, marker (dayofmonth) not {WP}
//   yearly "Y"        data = {mm/dd}, marker (dayofweek) not {YP},
//                     start on or before D or dayofmonth = 'NO'
//   torment           dayofweek = 'T' and datefull <= D
// Monthly, weekly and yearly ones also need datefull <= D and must not have
// expired (flagscad 'N' or empty, or scadenza >= D). Empty markers and
// switches may be stored as NULL or as empty text; both read as "none".
// Pending variants add fatto < D. Stored dates that cannot be read follow
// one rule in every variant: an unreadable (or missing) fatto counts as
// never done, an unreadable scadenza as no expiry (a one-shot period then
// runs on from its first day).
//
// The rule has a second home, DayRule, which works the agenda's variant
// out in the program on one row's stored values. The engine answers "which
// rows fall on D" well, through the indexes; a calendar export asks the
// other way round, "on which of two thousand days does each row fall", for
// every row, where a statement per day (or every row joined with every
// day) costs many times what comparing a few texts in memory does. The two
// must give the same days for every stored value: a clause changed here is
// changed there, and tests/agenda/tst_dayrule.cpp compares them row by row
// and day by day on stored oddities.
class DayFilter {
public:
    // Kinds for the busy-day variant, as a bit set. The one-shot kind
    // includes the torment appointments (they are one-shot ones).
    enum Kind { OneShot = 1, Yearly = 2, Monthly = 4, Weekly = 8, AllKinds = 15 };

    // The day agenda, ordered by orario, orario2, id, codimp. Suspended appointments
    // are left out unless showSuspended.
    static DayFilter agenda(bool showSuspended);
    // Today's alarm list: pending (fatto < D, one-shot periods included),
    // never suspended, ordered.
    static DayFilter alarms();
    // The start-up / new-day check: the alarm list's rules (one-shot ones
    // without the fatto condition), also dropping flagfatto = 'Y'.
    static DayFilter startupCheck();
    // Advance look-ahead for one day D: pending, anticipa = 'Y', not
    // suspended, no torment, yearly ones only from their start date on.
    static DayFilter lookAhead();
    // Busy days of the side calendar: the agenda clauses of the chosen
    // kinds, no ordering.
    static DayFilter busy(int kinds, bool showSuspended);

    // Kind sets of the side calendar's choices. kind is 'O', 'Y', 'M', 'W';
    // highlighting 0 means "Tutti". An unknown letter gives AllKinds.
    static int highlightOnly(char kind);
    static int allKindsExcept(char kind);
    static int kindBit(char kind); // 0 for an unknown letter

    // Measurements only: read VLarc66 with "NOT INDEXED".
    DayFilter &bypassIndexes(bool on = true);
    bool indexesBypassed() const { return m_bypass; }

    // The statement text, one clause per line, with its placeholders.
    QStringList lines() const;
    QString sql() const { return lines().join(QLatin1Char('\n')); }
    // The WHERE condition alone (without "WHERE"), for statements that
    // apply the rule to other references: dateRef stands for :datefull and
    // piecePrefix + name for each day piece (names dd, dddd, mmdd, mp, wp,
    // yp); condition(":datefull", ":") is the condition of lines().
    QString condition(const QString &dateRef, const QString &piecePrefix) const;
    // The same for the rows whose flag is kind ('O', 'Y', 'M', 'W') alone:
    // the rows of that flag condition() takes, ready for "flag = kind AND".
    // Empty when no row of that flag can be taken.
    QString kindCondition(char kind, const QString &dateRef, const QString &piecePrefix) const;

    // Binds :datefull and the day pieces of a date; with a prefix the
    // parameters are named prefix + "datefull", prefix + "dd", and so on.
    static void bind(Query &q, const DayPieces &pieces, const QString &prefix = QString());
    // Clears q, puts the statement in it and binds the parameters for date.
    void prepare(Query &q, const QDate &date) const;

    // Statements that apply the rule to many days at once: clears q and puts
    // in it "WITH days(d_date, d_dd, d_dddd, d_mmdd, d_mp, d_wp, d_yp) AS
    // (VALUES ...)", one row for each of count days from first, with the
    // values bound; the caller adds its SELECT and reads the days through
    // condition("d_date", "d_").
    static void startDaysTable(Query &q, const QDate &first, int count);

    enum class DayOrder { None, EarliestFirst, LatestFirst };
    // The filter over count days from first in one statement: clears q and
    // puts in it the rows "giorno" (the day, ISO text) followed by columns
    // (a list of VLarc66 columns, "*" for all) of every appointment that
    // falls on each day; ordered by day and then as the filter orders one
    // day (the time columns and id, then codimp), unless None. Ordered
    // rows carry the sort keys as four more columns after columns.
    void prepareDays(Query &q, const QDate &first, int count, const QString &columns, DayOrder order) const;

    // A row's place in one day's list: the keys of the statements' ORDER BY
    // (orario, orario2, id, codimp), for readers that gather many days
    // unordered (DayOrder::None) and sort them themselves, far faster than
    // the engine sorts a large union. A null view stands for NULL.
    struct ListKey {
        QStringView orario; // a view of a null QString is null
        QStringView orario2;
        QStringView id;
        qint64 codimp = 0;
    };
    // True when a comes before b as the ORDER BY puts them: NULL before any
    // text, text by code point (as the engine compares UTF-8 bytes).
    static bool listsBefore(const ListKey &a, const ListKey &b);

private:
    enum class Variant { Agenda, Alarms, StartupCheck, LookAhead, Busy };
    DayFilter(Variant v, int kinds, bool showSuspended);

    QStringList clauses(const QString &d, const QString &p, bool torment = true) const;
    QString tormentClause(const QString &d) const;
    QString restrictions(QString where) const;

    Variant m_variant;
    int m_kinds;
    bool m_showSuspended;
    bool m_bypass = false;
};

} // namespace vk
