// Texts of any size and shape in the organizer: the day agenda holds ten
// appointments whose notes are single lines of a megabyte (and one whose
// description is), against the same agenda with short notes, in the same
// run. Timed: the agenda refresh, the selection of a row (grid, notes box,
// repaint), opening the modify dialog on such notes and one keystroke in
// its notes editor.
//
//   LC_ALL=it_IT.UTF-8 QT_QPA_PLATFORM=offscreen build-release/bench/bench_longnotes [megabytes]

#include "AppointmentGenerator.h"
#include "StandaloneShell.h"
#include "agenda/AgendaIndexes.h"
#include "agenda/AgendaModel.h"
#include "agenda/ui/AppointmentDialog.h"
#include "agenda/ui/AppointmentFields.h"
#include "agenda/ui/AppointmentDialog.h"
#include "agenda/ui/TodaySection.h"
#include "platform/ui/NotesEdit.h"
#include "shell/AppState.h"
#include "store/Archive.h"
#include "store/ArchiveUi.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

using namespace vk;

namespace {
struct SilentArchiveUi : ArchiveUi {
    bool question(const QString &) override { return true; }
    void information(const QString &) override {}
    void warning(const QString &) override {}
};

constexpr int Rows = 10;

// One archive: Rows appointments on the benchmark's day, notes of the
// given text; the first one's description is the text too when long.
struct Agenda {
    QTemporaryDir dir;
    SilentArchiveUi ui;
    test::StandaloneShell shell;
    std::unique_ptr<TodaySection> tab;

    explicit Agenda(const QString &notes, bool longDescription)
    {
        auto archive = std::make_unique<Archive>(ui);
        archive->openIn(dir.path(), dir.path());
        AgendaIndexes::ensure(archive->database());
        Query q(archive->database());
        q.add(QStringLiteral("INSERT INTO VLarc66 (flag, id, note, datefull, orario, orario2, fatto, flagfatto)"))
            .add(QStringLiteral("VALUES ('O', :id, :note, :d, :t, '  :  ', '1616-01-01', 'N')"));
        for (int i = 0; i < Rows; ++i) {
            q.setText(QStringLiteral("id"), i == 0 && longDescription ? notes : QStringLiteral("Impegno %1").arg(i));
            q.setText(QStringLiteral("note"), notes);
            q.setDate(QStringLiteral("d"), bench::Today);
            q.setText(QStringLiteral("t"), QStringLiteral("%1:00").arg(8 + i, 2, 10, QLatin1Char('0')));
            q.exec();
        }
        shell.state().setArchive(std::move(archive));
        shell.state().readSettings();
        tab = std::make_unique<TodaySection>(shell);
        tab->settingsLoaded();
        tab->resize(900, 620);
        tab->show();
        tab->goToDate(bench::Today);
        QApplication::processEvents();
    }

    bench::Timing refresh()
    {
        return bench::timeIt([&] {
            tab->refreshAgenda();
            tab->repaint();
            return tab->model()->rowCount();
        });
    }

    bench::Timing selectRows()
    {
        int row = 0;
        return bench::timeIt([&] {
            row = (row + 1) % Rows;
            tab->selectRow(row);
            tab->repaint();
            return row;
        });
    }

    // The modify dialog of the first appointment: built, filled, shown and
    // painted; then one key typed at the end of its notes, repainted.
    bench::Timing openDialog()
    {
        const qint64 key = tab->model()->key(0);
        return bench::timeIt([&] {
            DialogContext c = DialogContext::fromState(shell.state(), Kind::OneShot);
            std::unique_ptr<AppointmentDialog> d(
                new AppointmentDialog(Kind::OneShot, AppointmentDialog::Mode::Modify, c, key));
            d->show();
            d->repaint();
            return int(d->fields()->notes()->document()->characterCount());
        });
    }

    bench::Timing keystroke()
    {
        DialogContext c = DialogContext::fromState(shell.state(), Kind::OneShot);
        std::unique_ptr<AppointmentDialog> d(
            new AppointmentDialog(Kind::OneShot, AppointmentDialog::Mode::Modify, c, tab->model()->key(0)));
        d->show();
        NotesEdit *notes = d->fields()->notes();
        notes->setFocus();
        notes->moveCursor(QTextCursor::End);
        return bench::timeIt([&] {
            QTest::keyClick(notes, Qt::Key_X);
            notes->repaint();
            QTest::keyClick(notes, Qt::Key_Backspace);
            notes->repaint();
            return 2;
        });
    }
};

QString ms(double v) { return QString::number(v, 'f', 3).rightJustified(10); }
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int megabytes = bench::megabytesArgument(argc, argv);
    const QString line = bench::blanklessLine(megabytes);
    try {
        Agenda plain(QStringLiteral("Portare i documenti e la ricevuta."), false);
        Agenda heavy(line, true);
        struct Step {
            const char *name;
            bench::Timing (Agenda::*run)();
        };
        const Step steps[] = {{"agenda refresh + repaint", &Agenda::refresh},
                              {"row selection + repaint", &Agenda::selectRows},
                              {"modify dialog opened", &Agenda::openDialog},
                              {"key typed and erased", &Agenda::keystroke}};
        out << Rows << " appointments a day; notes of " << megabytes << " MB on one line against short notes\n";
        out << QStringLiteral("%1 %2 %3  ratio\n").arg(QString().leftJustified(28), QStringLiteral("short ms").rightJustified(10),
                                                       QStringLiteral("long ms").rightJustified(10));
        double worst = 0;
        for (const Step &s : steps) {
            const bench::Timing a = (plain.*s.run)();
            const bench::Timing b = (heavy.*s.run)();
            worst = qMax(worst, b.ms);
            out << QString::fromLatin1(s.name).leftJustified(28) << " " << ms(a.ms) << " " << ms(b.ms) << "  "
                << QString::number(b.ms / a.ms, 'f', 1) << "x\n";
            out.flush();
        }
        // What a keystroke or a click may cost before it is felt.
        const bool goal = worst < 100;
        out << "goal (every step with megabyte lines under 100 ms): " << (goal ? "met" : "NOT met") << "\n";
        return goal ? 0 : 1;
    } catch (const DbError &e) {
        QTextStream(stderr) << "bench_longnotes: " << e.message() << "\n";
        return 2;
    }
}
