// Section list benchmark: the reload of a section list (list query, the
// three counters and the first screen of rows, as the grid asks for them)
// on the 100 000-appointment archive, against the plain way of reading the
// whole list into one result set, in the same run on the same file. First
// the first page of each tab alone (the statement every reload of a tab
// starts with, built by the tab's own SectionQuery), with its plan, and the
// other tabs' plans without the weekly tab's index.
//
//   LC_ALL=it_IT.UTF-8 build-release/bench/bench_sections [appointments] [archive to keep] [pages]
//
// A third argument "pages" stops after the first pages; any other stops
// after writing the archive.

#include "platform/Regional.h"
#include "AppointmentGenerator.h"
#include "agenda/AgendaIndexes.h"
#include "agenda/SectionList.h"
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

// The plan of a tab's first page, one line per step.
QString planOf(Database &db, Kind kind)
{
    const SectionQuery sq(kind, SectionFilter::startFor(kind));
    Query q(db);
    q.setSql(QStringLiteral("EXPLAIN QUERY PLAN ") + sq.pageSql(SectionList::PageSize));
    sq.bind(q);
    q.open();
    QStringList plan;
    for (int r = 0; r < q.rowCount(); ++r)
        plan << q.valueAt(r, QStringLiteral("detail")).toString();
    return plan.join(QStringLiteral("; "));
}

// Each tab's first page as it opens (the filter of its start), timed, with
// its plan; then whether the other tabs plan alike without the weekly
// tab's own index (dropped inside a transaction that is rolled back).
void firstPages(Database &db, QTextStream &out)
{
    const QList<QPair<QString, Kind>> tabs = {{QStringLiteral("one-shot"), Kind::OneShot},
                                              {QStringLiteral("yearly"), Kind::Yearly},
                                              {QStringLiteral("monthly"), Kind::Monthly},
                                              {QStringLiteral("weekly"), Kind::Weekly}};
    out << QStringLiteral("%1 %2  %3\n").arg("first page", -12).arg("ms", 8).arg("plan");
    QStringList withIndex;
    for (const auto &[name, kind] : tabs) {
        const SectionQuery sq(kind, SectionFilter::startFor(kind));
        const Timing page = timeIt([&] {
            Query q(db);
            q.setSql(sq.pageSql(SectionList::PageSize));
            sq.bind(q);
            q.open();
            return q.rowCount();
        });
        withIndex << planOf(db, kind);
        out << QStringLiteral("%1 %2  %3\n").arg(name, -12).arg(page.ms, 8, 'f', 2).arg(withIndex.last());
    }
    db.begin();
    Query drop(db);
    drop.setSql(QStringLiteral("DROP INDEX VLarc66_weeklist"));
    drop.exec();
    bool same = true;
    for (int i = 0; i < tabs.size() - 1; ++i)
        same = same && planOf(db, tabs[i].second) == withIndex[i];
    const QString weeklyWithout = planOf(db, Kind::Weekly);
    db.rollback();
    out << "other tabs' plans without the weekly index: " << (same ? "the same" : "DIFFERENT") << "\n"
        << "weekly without it: " << weeklyWithout << "\n\n";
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
        const bool pagesOnly = argc > 3 && qstrcmp(argv[3], "pages") == 0;
        if (argc > 3 && !pagesOnly)
            return 0; // only the archive
        firstPages(db, out);
        if (pagesOnly)
            return 0;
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
