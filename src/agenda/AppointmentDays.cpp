#include "agenda/AppointmentDays.h"

#include "agenda/DayFilter.h"
#include "agenda/DayPieces.h"
#include "store/Query.h"
#include "store/RowView.h"

#include <QStringList>

namespace vk {

namespace {
const char *const DaysTable = "temp.velmora_days";
// Days per filling statement (seven bound values each) and keys per question.
constexpr int DaysPerStatement = 62;
constexpr int KeysPerStatement = 400;
} // namespace

AppointmentDays::AppointmentDays(Database &db, const QDate &first, const QDate &last)
    : m_db(db), m_first(first), m_last(last)
{
    Query q(m_db);
    q.setSql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(DaysTable)));
    q.exec();
    q.setSql(QStringLiteral("CREATE TABLE %1 (d_date, d_dd, d_dddd, d_mmdd, d_mp, d_wp, d_yp)")
                 .arg(QLatin1String(DaysTable)));
    q.exec();
    if (!first.isValid() || !last.isValid())
        return;
    for (QDate from = first; from <= last; from = from.addDays(DaysPerStatement)) {
        const int count = int(qMin<qint64>(DaysPerStatement, from.daysTo(last) + 1));
        DayFilter::startDaysTable(q, from, count);
        q.add(QStringLiteral("INSERT INTO %1 SELECT * FROM days").arg(QLatin1String(DaysTable)));
        q.exec();
    }
}

AppointmentDays::~AppointmentDays()
{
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
    QHash<qint64, QSet<QDate>> days;
    const QString condition =
        DayFilter::agenda(true).condition(QStringLiteral("d_date"), QStringLiteral("d_"));
    Query q(m_db);
    for (int k = 0; k < codimps.size(); k += KeysPerStatement) {
        // The keys are numbers of the program, written as such.
        QStringList keys;
        for (int i = k; i < k + KeysPerStatement && i < codimps.size(); ++i)
            keys << QString::number(codimps.at(i));
        q.clear();
        q.add(QStringLiteral("SELECT d_date, codimp FROM %1 CROSS JOIN VLarc66").arg(QLatin1String(DaysTable)));
        q.add(QStringLiteral("WHERE codimp IN (%1) AND ").arg(keys.join(QLatin1Char(','))) + condition);
        // Rows read as the engine steps them: a look over five years gives
        // hundreds of rows per appointment.
        q.scan([&](const RowView &row) { days[row.integer(1)].insert(row.date(0)); });
    }
    return days;
}

} // namespace vk
