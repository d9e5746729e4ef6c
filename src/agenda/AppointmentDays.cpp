#include "agenda/AppointmentDays.h"

#include "agenda/DayFilter.h"
#include "agenda/DayPieces.h"
#include "agenda/DayRule.h"
#include "store/Query.h"
#include "store/RowView.h"

#include <QStringList>

namespace vk {

namespace {
const char *const DaysTable = "temp.velmora_days";
// Days per filling statement (seven bound values each) and keys per question.
constexpr int DaysPerStatement = 62;
constexpr int KeysPerStatement = 400;

// The keys are numbers of the program, written as such.
QString keyList(const QList<qint64> &codimps, int from)
{
    QStringList keys;
    for (int i = from; i < from + KeysPerStatement && i < codimps.size(); ++i)
        keys << QString::number(codimps.at(i));
    return keys.join(QLatin1Char(','));
}
} // namespace

AppointmentDays::AppointmentDays(Database &db, const QDate &first, const QDate &last)
    : m_db(db), m_first(first), m_last(last), m_rule(std::make_unique<DayRule>(first, last))
{
}

void AppointmentDays::fillDaysTable()
{
    if (m_tableFilled)
        return;
    m_tableFilled = true;
    Query q(m_db);
    q.setSql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(DaysTable)));
    q.exec();
    q.setSql(QStringLiteral("CREATE TABLE %1 (d_date, d_dd, d_dddd, d_mmdd, d_mp, d_wp, d_yp)")
                 .arg(QLatin1String(DaysTable)));
    q.exec();
    if (!m_first.isValid() || !m_last.isValid())
        return;
    for (QDate from = m_first; from <= m_last; from = from.addDays(DaysPerStatement)) {
        const int count = int(qMin<qint64>(DaysPerStatement, from.daysTo(m_last) + 1));
        DayFilter::startDaysTable(q, from, count);
        q.add(QStringLiteral("INSERT INTO %1 SELECT * FROM days").arg(QLatin1String(DaysTable)));
        q.exec();
    }
}

AppointmentDays::~AppointmentDays()
{
    if (!m_tableFilled)
        return;
    try {
        Query q(m_db);
        q.setSql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(DaysTable)));
        q.exec();
    } catch (...) {
        // A temporary table goes with the connection anyway.
    }
}

bool AppointmentDays::fallsOn(Database &db, qint64 codimp, const QDate &date)
{
    if (!date.isValid())
        return false;
    Query q(db);
    q.add(QStringLiteral("SELECT codimp FROM VLarc66"));
    q.add(QStringLiteral("WHERE codimp = :codimp AND ")
          + DayFilter::agenda(true).condition(QStringLiteral(":datefull"), QStringLiteral(":")));
    DayFilter::bind(q, DayPieces::of(date));
    q.setInt(QStringLiteral("codimp"), codimp);
    q.open();
    return !q.isEmpty();
}

QSet<QDate> AppointmentDays::of(qint64 codimp)
{
    return of(QList<qint64>{codimp}).value(codimp);
}

QHash<qint64, QSet<QDate>> AppointmentDays::of(const QList<qint64> &codimps)
{
    // Each row's days worked out here from its stored values; rows that hold
    // something else than text in a column of the rule are asked of the
    // engine.
    QHash<qint64, QSet<QDate>> days;
    QList<qint64> odd;
    Query q(m_db);
    for (int k = 0; k < codimps.size(); k += KeysPerStatement) {
        q.clear();
        q.add(QStringLiteral("SELECT codimp, %1 FROM VLarc66").arg(DayRule::columns()));
        q.add(QStringLiteral("WHERE codimp IN (%1)").arg(keyList(codimps, k)));
        q.scan([&](const RowView &row) {
            const DayRule::Stored stored = DayRule::Stored::read(row, 1);
            if (!stored.plain) {
                odd << row.integer(0);
                return;
            }
            const std::vector<int> found = m_rule->daysOf(stored);
            if (found.empty())
                return;
            QSet<QDate> &set = days[row.integer(0)];
            set.reserve(qsizetype(found.size()));
            for (int i : found)
                set.insert(m_rule->day(i));
        });
    }
    if (odd.isEmpty())
        return days;
    fillDaysTable();
    const QString condition =
        DayFilter::agenda(true).condition(QStringLiteral("d_date"), QStringLiteral("d_"));
    for (int k = 0; k < odd.size(); k += KeysPerStatement) {
        q.clear();
        q.add(QStringLiteral("SELECT d_date, codimp FROM %1 CROSS JOIN VLarc66").arg(QLatin1String(DaysTable)));
        q.add(QStringLiteral("WHERE codimp IN (%1) AND ").arg(keyList(odd, k)) + condition);
        // Rows read as the engine steps them: a look over five years gives
        // hundreds of rows per appointment.
        q.scan([&](const RowView &row) { days[row.integer(1)].insert(row.date(0)); });
    }
    return days;
}

} // namespace vk
