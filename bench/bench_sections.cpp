// Section list benchmark: the reload of a section list (list query, the
// three counters and the first screen of rows, as the grid asks for them)
// on the 100 000-appointment archive, against the plain way of reading the
// whole list into one result set, in the same run on the same file.
//
//   LC_ALL=it_IT.UTF-8 build-release/bench/bench_sections [appointments]

#include "platform/Regional.h"
#include "AppointmentGenerator.h"
#include "agenda/AgendaIndexes.h"
#include "agenda/SectionModel.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

using namespace vk;

namespace {

constexpr int ScreenRows = 30;      // rows of a maximised grid
constexpr double FrameMs = 1000.0 / 60;

using bench::timeIt;
using bench::Timing;

// What the section does on each keystroke: reload (the totals of the kind
// do not change with the search text), then paint one screen.
int reload(SectionModel &m)
{
    m.reload(false);
    const int rows = qMin(ScreenRows, m.rowCount());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            m.data(m.index(r, c));
    return m.rowCount();
}

// The plain way: the whole list read into one result set, counted after.
int wholeList(Database &db, Kind kind, const SectionFilter &f)
{
    const SectionQuery sq(kind, f);
    Query q(db);
    q.setSql(sq.selectSql());
    sq.bind(q);
    q.open();
    Query total(db);
    total.setSql(SectionQuery::totalSql(kind));
    total.open();
    return q.rowCount();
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
        for (const char *table : {"VLarc66", "VLshot80"}) {
            Query create(db);
            create.setSql(schema::createStatement(schema::table(QString::fromLatin1(table))));
            create.exec();
        }
        bench::generate(db, total);
        AgendaIndexes::ensure(db);
        out << total << " appointments generated\n\n";
        if (argc > 3)
            return 0; // only the archive
        struct Case {
            QString name;
            Kind kind;
            std::function<void(SectionFilter &)> set;
        };
        const QList<Case> cases = {
            {"one-shot, no search", Kind::OneShot, [](SectionFilter &) {}},
            {"one-shot, typing 'i'", Kind::OneShot, [](SectionFilter &f) { f.text = "i"; }},
            {"one-shot, 'impegno 4'", Kind::OneShot, [](SectionFilter &f) { f.text = "impegno 4"; }},
            {"one-shot, 'impegno 4711'", Kind::OneShot, [](SectionFilter &f) { f.text = "impegno 4711"; }},
            {"one-shot, no match", Kind::OneShot, [](SectionFilter &f) { f.text = "dentista"; }},
            {"one-shot, notes search", Kind::OneShot,
             [](SectionFilter &f) { f.text = "x"; f.field = SectionFilter::Field::Notes; }},
            {"one-shot, ten years", Kind::OneShot,
             [](SectionFilter &f) { f.period = true; f.from = QDate(2026, 5, 14); f.to = QDate(2016, 5, 14); }},
            {"one-shot, one month", Kind::OneShot,
             [](SectionFilter &f) { f.period = true; f.from = QDate(2026, 4, 1); f.to = QDate(2026, 4, 30); }},
            {"yearly, no search", Kind::Yearly, [](SectionFilter &) {}},
            {"yearly, March", Kind::Yearly, [](SectionFilter &f) { f.month = 3; }},
            {"monthly, no search", Kind::Monthly, [](SectionFilter &) {}},
            {"weekly, monday", Kind::Weekly, [](SectionFilter &f) { f.weekday = QStringLiteral("lunedì"); }},
        };
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg("list", -26).arg("reload ms", 10).arg("whole ms", 10).arg("ratio", 8).arg("rows", 7);
        double worstTypical = 0;
        for (const Case &c : cases) {
            SectionModel model(db, c.kind, Regional::system());
            SectionFilter f = SectionFilter::startFor(c.kind);
            c.set(f);
            model.list().setFilter(f);
            model.reload(); // the totals, once
            const Timing fast = timeIt([&] { return reload(model); });
            const Timing slow = timeIt([&] { return wholeList(db, c.kind, f); });
            if (fast.rows != slow.rows)
                throw DbError(c.name + ": the two reads disagree on the rows");
            if (c.name.startsWith(QLatin1String("one-shot")))
                worstTypical = qMax(worstTypical, fast.ms);
            out << QStringLiteral("%1 %2 %3 %4 %5\n")
                       .arg(c.name, -26)
                       .arg(fast.ms, 10, 'f', 2)
                       .arg(slow.ms, 10, 'f', 2)
                       .arg(QStringLiteral("%1x").arg(slow.ms / fast.ms, 0, 'f', 1), 8)
                       .arg(fast.rows, 7);
        }
        out << "\nslowest one-shot reload: " << QString::number(worstTypical, 'f', 2) << " ms (frame "
            << QString::number(FrameMs, 'f', 1) << " ms)\n";
        return 0;
    } catch (const DbError &e) {
        QTextStream(stderr) << "bench_sections: " << e.message() << "\n";
        return 2;
    }
}
