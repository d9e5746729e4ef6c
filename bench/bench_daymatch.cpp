// Day-matching benchmark: 100 000 generated appointments; every day-filter
// variant is timed with the agenda indexes and with the same statement
// reading VLarc66 "NOT INDEXED", in the same run, on the same file.
//
//   LC_ALL=it_IT.UTF-8 build-release/bench/bench_daymatch [appointments]

#include "AppointmentGenerator.h"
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
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

using namespace vk;

using vk::bench::Today;
using vk::bench::generate;
using vk::bench::timeIt;
using vk::bench::Timing;

namespace {

// The filter writes its SQL and binds `d` into `q`. The result is the number of rows opened.
int runFilter(Database &db, const DayFilter &f, const QDate &d)
{
    Query q(db);
    f.prepare(q, d);
    q.open();
    return q.rowCount();
}

// Runs one query per day from `days` down to 1, so today is left out. With 30 days it sums 30
// separate results.
int lookAhead(Database &db, bool bypass, int days)
{
    int rows = 0;
    DayFilter f = DayFilter::lookAhead();
    f.bypassIndexes(bypass);
    for (int k = days; k >= 1; --k)
        rows += runFilter(db, f, Today.addDays(k));
    return rows;
}

// One query covers every busy day of today's month, reading all appointment kinds.
int busyMonth(Database &db, bool bypass)
{
    Query q(db);
    DayFilter f = DayFilter::busy(DayFilter::AllKinds, false);
    f.bypassIndexes(bypass);
    BusyDays::prepareMonth(q, Today.year(), Today.month(), f);
    q.open();
    return q.rowCount();
}

// Always uses the indexes. It runs one agenda query per day of today's month, for example 28
// queries in a 28-day February.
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
    db.setFilePath(bench::archivePath(argc, argv, dir)); // a second argument keeps it
    try {
        db.open();
        Query create(db);
        // The table must exist before `generate` fills it.
        create.setSql(schema::createStatement(schema::table(QStringLiteral("VLarc66"))));
        create.exec();
        QElapsedTimer t;
        t.start();
        generate(db, total);
        const qint64 genMs = t.elapsed();
        t.restart();
        // The indexes are built after the rows are inserted, and that step is timed apart from
        // generation.
        AgendaIndexes::ensure(db);
        out << total << " appointments generated in " << genMs << " ms, indexes built in " << t.elapsed()
            << " ms; today is " << Today.toString(Qt::ISODate) << "\n\n";

        // `run` takes the bypass flag: false reads through the indexes, true reads the same
        // statement as a full scan.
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
            // Both paths must return the same row count. Otherwise the run stops with DbError, and
            // the program exits with 2.
            if (fast.rows != slow.rows)
                throw DbError(c.name + ": indexed and full-scan results differ");
            // For example, 12 ms for the full scan against 0.4 ms indexed gives 30x, which passes.
            // A single variant under 20x fails the whole goal.
            const double ratio = slow.ms / fast.ms;
            goal = goal && ratio >= 20;
            out << QStringLiteral("%1 %2 %3 %4 %5\n")
                       .arg(c.name, -24)
                       .arg(fast.ms, 11, 'f', 3)
                       .arg(slow.ms, 13, 'f', 3)
                       .arg(QStringLiteral("%1x").arg(ratio, 0, 'f', 1), 8)
                       .arg(fast.rows, 6);
        }
        // Both sides use the indexes, so this compares one month query against a day-by-day walk
        // over the same month.
        const Timing month = timeIt([&] { return busyMonth(db, false); });
        const Timing agendas = timeIt([&] { return dayAgendasOfMonth(db); });
        const bool monthGoal = month.ms < agendas.ms;
        out << "\nbusy days of a month: " << QString::number(month.ms, 'f', 3) << " ms; 31 day agendas: "
            << QString::number(agendas.ms, 'f', 3) << " ms ("
            << QString::number(agendas.ms / month.ms, 'f', 1) << "x)\n";
        out << "goal (every variant >= 20x, month under 31 agendas): "
            << (goal && monthGoal ? "met" : "NOT met") << "\n";
        // Exits 0 only when both goals hold, otherwise 1. A database error exits with 2.
        return goal && monthGoal ? 0 : 1;
    } catch (const DbError &e) {
        QTextStream(stderr) << "bench_daymatch: " << e.message() << "\n";
        return 2;
    }
}
