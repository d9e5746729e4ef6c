// Day-matching benchmark: 100 000 generated appointments; every day-filter
// variant is timed with the agenda indexes and with the same statement
// reading VLarc66 "NOT INDEXED", in the same run, on the same file.
//
//   LC_ALL=it_IT.UTF-8 build-release/bench/bench_daymatch [appointments]

#include "agenda/AgendaIndexes.h"
#include "agenda/BusyDays.h"
#include "agenda/DayFilter.h"
#include "agenda/DayPieces.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

using namespace vk;

namespace {

const QDate Today(2026, 5, 14);

// The generated archive, a heavy user's ten years:
//  - 70 % one-shot appointments over the ten past years, 10 % of them
//    periods of up to two weeks, 0.5 % "X" ones in the coming 60 days;
//  - 0.02 % torment appointments from the last 60 days;
//  - the rest: half yearly (20 % without start year "NO", 10 % biennial,
//    half of them expiring), a quarter monthly (15 % bimonthly) and a
//    quarter weekly (30 % fortnightly); 97 % of monthly and weekly ones
//    expire, after one month to one year (courses, therapies, seasons);
//  - on every kind: 3 % suspended, 20 % announced ahead, 60 % of past ones
//    marked done, 70 % with a start time.
void generate(Database &db, int total)
{
    QRandomGenerator rnd(20260514);
    auto chance = [&](int percent) { return int(rnd.bounded(100)) < percent; };
    auto pastDay = [&](int days) { return Today.addDays(-int(rnd.bounded(days))); };
    QSqlQuery q(db.handle());
    q.prepare(QStringLiteral(
        "INSERT INTO VLarc66 (id, dayofweek, dayindex, dayofmonth, datefull, data, orario, orario2, flag,"
        " fatto, flagfatto, anticipa, sospeso, flagscad, scadenza)"
        " VALUES (:id, :dayofweek, :dayindex, :dayofmonth, :datefull, :data, :orario, :orario2, :flag,"
        " :fatto, :flagfatto, :anticipa, :sospeso, :flagscad, :scadenza)"));
    const QVariant null(QMetaType::fromType<QString>());
    const int oneShots = total * 70 / 100;
    const int torment = qMax(1, total / 5000);
    const int rest = total - oneShots - torment;
    const int yearly = rest * 50 / 100, monthly = rest * 25 / 100;
    db.begin();
    for (int i = 0; i < total; ++i) {
        QVariantMap v{{"dayofweek", null}, {"dayindex", null}, {"dayofmonth", null}, {"data", null},
                      {"scadenza", null},  {"flagscad", "N"},  {"flagfatto", "N"},   {"anticipa", "N"},
                      {"sospeso", chance(3) ? "Y" : "N"}};
        QDate start = pastDay(3650);
        const bool timed = chance(70);
        v["orario"] = timed ? QStringLiteral("%1:%2").arg(7 + rnd.bounded(14), 2, 10, QChar('0')).arg(rnd.bounded(4) * 15, 2, 10, QChar('0'))
                            : QStringLiteral("  :  ");
        v["orario2"] = QStringLiteral("  :  ");
        v["anticipa"] = chance(20) ? "Y" : "N";
        QString flag;
        if (i < oneShots) {
            flag = "O";
            if (chance(10)) {
                v["flagscad"] = "Y";
                v["scadenza"] = Query::isoDate(start.addDays(1 + rnd.bounded(14)));
            } else if (rnd.bounded(1000) < 5) {
                start = Today.addDays(rnd.bounded(60));
                v["dayofweek"] = "X";
            }
        } else if (i < oneShots + torment) {
            flag = "O";
            v["dayofweek"] = "T";
            start = pastDay(60);
        } else {
            const int k = i - oneShots - torment;
            const StartMarkers markers = startMarkersOf(start);
            // Most monthly and weekly appointments of ten years have ended.
            if (k >= yearly ? chance(97) : chance(50)) {
                v["flagscad"] = "Y";
                v["scadenza"] = Query::isoDate(start.addDays(30 + rnd.bounded(335)));
            }
            if (k < yearly) {
                flag = "Y";
                v["data"] = start.toString("MM/dd");
                v["dayofmonth"] = chance(20) ? "NO" : "SI";
                if (chance(10))
                    v["dayofweek"] = markers.year;
            } else if (k < yearly + monthly) {
                flag = "M";
                v["dayofmonth"] = start.toString("dd");
                if (chance(15))
                    v["dayofweek"] = markers.month;
            } else {
                flag = "W";
                const DayPieces p = DayPieces::of(start);
                v["dayofweek"] = p.dddd;
                v["dayindex"] = p.dayIndex;
                if (chance(30))
                    v["dayofmonth"] = markers.week;
            }
        }
        v["flag"] = flag;
        v["id"] = QStringLiteral("Impegno %1").arg(i);
        v["datefull"] = Query::isoDate(start);
        const bool done = start < Today && chance(60);
        v["fatto"] = Query::isoDate(done ? start : start.addDays(-150000));
        v["flagfatto"] = done ? "Y" : "N";
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            q.bindValue(":" + it.key(), it.value());
        if (!q.exec())
            throw DbError(q.lastError().text());
    }
    db.commit();
}

struct Timing {
    double ms = 0;
    int rows = 0;
};

// Runs fn in five batches of at least 100 ms (and one run) each; ms per run
// of the best batch, so that other work on the machine weighs less.
Timing timeIt(const std::function<int()> &fn)
{
    Timing best{1e300, 0};
    for (int batch = 0; batch < 5; ++batch) {
        QElapsedTimer t;
        t.start();
        int runs = 0;
        do {
            best.rows = fn();
            ++runs;
        } while (t.elapsed() < 100);
        best.ms = qMin(best.ms, double(t.nsecsElapsed()) / 1e6 / runs);
    }
    return best;
}

int runFilter(Database &db, const DayFilter &f, const QDate &d)
{
    Query q(db);
    f.prepare(q, d);
    q.open();
    return q.rowCount();
}

int lookAhead(Database &db, bool bypass, int days)
{
    int rows = 0;
    DayFilter f = DayFilter::lookAhead();
    f.bypassIndexes(bypass);
    for (int k = days; k >= 1; --k)
        rows += runFilter(db, f, Today.addDays(k));
    return rows;
}

int busyMonth(Database &db, bool bypass)
{
    Query q(db);
    DayFilter f = DayFilter::busy(DayFilter::AllKinds, false);
    f.bypassIndexes(bypass);
    BusyDays::prepareMonth(q, Today.year(), Today.month(), f);
    q.open();
    return q.rowCount();
}

int dayAgendasOfMonth(Database &db)
{
    int rows = 0;
    const QDate first(Today.year(), Today.month(), 1);
    for (int i = 0; i < first.daysInMonth(); ++i)
        rows += runFilter(db, DayFilter::agenda(false), first.addDays(i));
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int total = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    Database db(QStringLiteral("BENCH"));
    // A second argument keeps the generated archive at that path.
    const QString keep = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (!keep.isEmpty())
        QFile::remove(keep);
    db.setFilePath(keep.isEmpty() ? dir.filePath(QStringLiteral("vkarc.abs")) : keep);
    try {
        db.open();
        Query create(db);
        create.setSql(schema::createStatement(schema::table(QStringLiteral("VLarc66"))));
        create.exec();
        QElapsedTimer t;
        t.start();
        generate(db, total);
        const qint64 genMs = t.elapsed();
        t.restart();
        AgendaIndexes::ensure(db);
        out << total << " appointments generated in " << genMs << " ms, indexes built in " << t.elapsed()
            << " ms; today is " << Today.toString(Qt::ISODate) << "\n\n";

        struct Case {
            QString name;
            std::function<int(bool)> run;
        };
        const QList<Case> cases = {
            {"agenda of one day", [&](bool b) { return runFilter(db, DayFilter::agenda(false).bypassIndexes(b), Today); }},
            {"agenda with suspended", [&](bool b) { return runFilter(db, DayFilter::agenda(true).bypassIndexes(b), Today); }},
            {"alarm list", [&](bool b) { return runFilter(db, DayFilter::alarms().bypassIndexes(b), Today); }},
            {"start-up check", [&](bool b) { return runFilter(db, DayFilter::startupCheck().bypassIndexes(b), Today); }},
            {"look-ahead 30 days", [&](bool b) { return lookAhead(db, b, 30); }},
            {"busy days of a month", [&](bool b) { return busyMonth(db, b); }},
        };
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg("variant", -24).arg("indexed ms", 11).arg("full scan ms", 13).arg("ratio", 8).arg("rows", 6);
        bool goal = true;
        for (const Case &c : cases) {
            const Timing fast = timeIt([&] { return c.run(false); });
            const Timing slow = timeIt([&] { return c.run(true); });
            if (fast.rows != slow.rows)
                throw DbError(c.name + ": indexed and full-scan results differ");
            const double ratio = slow.ms / fast.ms;
            goal = goal && ratio >= 20;
            out << QStringLiteral("%1 %2 %3 %4 %5\n")
                       .arg(c.name, -24)
                       .arg(fast.ms, 11, 'f', 3)
                       .arg(slow.ms, 13, 'f', 3)
                       .arg(QStringLiteral("%1x").arg(ratio, 0, 'f', 1), 8)
                       .arg(fast.rows, 6);
        }
        const Timing month = timeIt([&] { return busyMonth(db, false); });
        const Timing agendas = timeIt([&] { return dayAgendasOfMonth(db); });
        const bool monthGoal = month.ms < agendas.ms;
        out << "\nbusy days of a month: " << QString::number(month.ms, 'f', 3) << " ms; 31 day agendas: "
            << QString::number(agendas.ms, 'f', 3) << " ms ("
            << QString::number(agendas.ms / month.ms, 'f', 1) << "x)\n";
        out << "goal (every variant >= 20x, month under 31 agendas): "
            << (goal && monthGoal ? "met" : "NOT met") << "\n";
        return goal && monthGoal ? 0 : 1;
    } catch (const DbError &e) {
        QTextStream(stderr) << "bench_daymatch: " << e.message() << "\n";
        return 2;
    }
}
