// The day agenda's refresh on the generated archive of 100 000
// appointments: moving from day to day reruns the agenda query, fills the
// grid and marks the busy days of the side calendar. The baseline is the
// bare agenda query of one day, measured in the same run.
//
//   LC_ALL=it_IT.UTF-8 QT_QPA_PLATFORM=offscreen build/bench/bench_agendarefresh [appointments]

#include "AppointmentGenerator.h"
#include "StandaloneShell.h"
#include "agenda/AgendaIndexes.h"
#include "agenda/AgendaModel.h"
#include "agenda/DayFilter.h"
#include "agenda/ui/TodaySection.h"
#include "shell/AppState.h"
#include "store/Archive.h"
#include "store/ArchiveUi.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

using namespace vk;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int total = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    try {
        bench::SilentArchiveUi ui;
        test::StandaloneShell shell;
        AppState &state = shell.state();
        auto archive = std::make_unique<Archive>(ui);
        archive->openIn(dir.path(), dir.path());
        bench::generate(archive->database(), total);
        AgendaIndexes::ensure(archive->database());
        state.setArchive(std::move(archive));
        state.readSettings();

        TodaySection tab(shell);
        tab.settingsLoaded();
        tab.resize(900, 620);
        tab.show();
        tab.goToDate(bench::Today);
        QApplication::processEvents();

        // Baseline: the bare agenda query of one day.
        const bench::Timing query = bench::timeIt([&] {
            Query q(*state.database());
            DayFilter::agenda(false).prepare(q, bench::Today);
            q.open();
            return q.rowCount();
        });
        // One step forward: agenda query, grid, counter, buttons, day
        // information, then the busy-day marking of the month and the
        // repaint of grid and calendar. The walk starts again at today
        // after a year.
        int offset = 0;
        auto step = [&](int days) -> int {
            offset = (offset + days) % 366;
            tab.goToDate(bench::Today.addDays(offset));
            tab.markBusyDays();
            tab.grid()->viewport()->repaint();
            tab.repaint();
            return tab.model()->rowCount();
        };
        const bench::Timing dayStep = bench::timeIt([&] { return step(1); });
        const bench::Timing monthStep = bench::timeIt([&] { return step(31); });
        const bench::Timing marking = bench::timeIt([&] {
            tab.markBusyDays();
            return 0;
        });
        out << total << " appointments; agenda of " << bench::Today.toString(Qt::ISODate) << ": "
            << query.rows << " rows\n"
            << "bare agenda query:                 " << QString::number(query.ms, 'f', 3) << " ms\n"
            << "busy-day marking of the month:     " << QString::number(marking.ms, 'f', 3) << " ms\n"
            << "next day (refresh + marking):      " << QString::number(dayStep.ms, 'f', 3) << " ms ("
            << QString::number(dayStep.ms / query.ms, 'f', 1) << "x the bare query)\n"
            << "next month (refresh + marking):    " << QString::number(monthStep.ms, 'f', 3) << " ms\n";
        const bool goal = dayStep.ms < 100;
        out << "goal (a day step under 100 ms): " << (goal ? "met" : "NOT met") << "\n";
        return goal ? 0 : 1;
    } catch (const DbError &e) {
        QTextStream(stderr) << "bench_agendarefresh: " << e.message() << "\n";
        return 2;
    }
}
