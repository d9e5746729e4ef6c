// To-do list benchmark: what one tick of the done switch costs (the switch,
// the list read again with its total, one screen of rows asked by the
// grid), and a keystroke in the search field, on lists of growing size.
//
//   LC_ALL=it_IT.UTF-8 build-release/bench/bench_todo

#include "AppointmentGenerator.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "todo/TodoModel.h"
#include "todo/TodoStore.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

using namespace vk;
using bench::timeIt;

namespace {

constexpr int ScreenRows = 30;
constexpr double FrameMs = 1000.0 / 60;

// Asks for every column of at most ScreenRows rows, as a grid showing one screen would, and
// returns the whole list's row count rather than the painted rows, so timeIt can report it.
int paintScreen(const TodoModel &m)
{
    const int rows = qMin(ScreenRows, m.rowCount());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            m.data(m.index(r, c));
    return m.rowCount();
}

void fill(Database &db, int items)
{
    static const char *words[] = {"comprare", "pagare", "telefonare", "scrivere", "preparare", "ritirare", "pane",
                                  "relazione", "bolletta", "idraulico", "patente", "regalo"};
    // A fixed seed builds the same lists on every run, so runs can be compared.
    QRandomGenerator rnd(16);
    // All inserts and toggles run in one transaction, committed after the loop.
    db.begin();
    TodoStore store(db);
    for (int i = 0; i < items; ++i) {
        TodoDraft d;
        d.description = QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(words[rnd.bounded(12)]),
                                                      QString::fromLatin1(words[rnd.bounded(12)]))
                            .arg(i);
        d.priority = 1 + rnd.bounded(99);
        // Every fifth item gets a note, every seventh one of 30 groups, and every third is marked
        // done; for example, item 21 gets "Gruppo 21" and is done, with no note.
        if (i % 5 == 0)
            d.note = QStringLiteral("nota %1").arg(i);
        if (i % 7 == 0)
            d.group = QStringLiteral("Gruppo %1").arg(i % 30);
        const qint64 key = store.insert(d);
        if (i % 3 == 0)
            store.toggleDone(key);
    }
    db.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg("items", 7).arg("tick ms", 10).arg("reload ms", 10).arg("search ms", 10).arg("listed", 8);
        // Each size gets its own directory and database, released when the iteration ends.
        for (int items : {200, 2000, 20000}) {
            QTemporaryDir dir;
            Database db(QStringLiteral("BENCH"));
            db.setFilePath(dir.filePath(QStringLiteral("vkarc.abs")));
            db.open();
            for (const char *table : {"VLtod63", "VLcat80"}) {
                Query create(db);
                create.setSql(schema::createStatement(schema::table(QString::fromLatin1(table))));
                create.exec();
            }
            Query group(db); // added to the to-do table by an upgrade
            group.setSql(QStringLiteral("ALTER TABLE VLtod63 ADD COLUMN gruppo VARCHAR(50)"));
            group.exec();
            fill(db, items);
            TodoModel model;
            TodoFilter f;
            model.reload(db, f);
            // Taken once, so every timed tick toggles this same item.
            const qint64 middle = model.list().key(model.rowCount() / 2);
            const auto tick = timeIt([&] {
                TodoStore(db).toggleDone(middle);
                model.reload(db, f);
                return paintScreen(model);
            });
            const auto reload = timeIt([&] {
                model.reload(db, f);
                return paintScreen(model);
            });
            TodoFilter typed = f;
            // "pane" is one of the fill words, so the search matches only part of the list.
            typed.text = QStringLiteral("pane");
            const auto search = timeIt([&] {
                model.reload(db, typed);
                return paintScreen(model);
            });
            out << QStringLiteral("%1 %2 %3 %4 %5\n")
                       .arg(items, 7)
                       .arg(tick.ms, 10, 'f', 2)
                       .arg(reload.ms, 10, 'f', 2)
                       .arg(search.ms, 10, 'f', 2)
                       .arg(search.rows, 8);
        }
        out << "(one frame: " << QString::number(FrameMs, 'f', 1) << " ms)\n";
        return 0;
    } catch (const DbError &e) {
        QTextStream(stderr) << "bench_todo: " << e.message() << "\n";
        return 2;
    }
}
