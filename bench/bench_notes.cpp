// The notes on a generated archive of 10 000 notes (most short, some long,
// about 19 MB of text): what one search of the "Note" tab costs (list query
// with its total), by text and by title, against reading the whole list of
// titles; and what one keystroke costs in the editor holding a note of 5 MB,
// with wrap on and with very long lines and wrap off, against loading it.
//
//   LC_ALL=it_IT.UTF-8 QT_QPA_PLATFORM=offscreen build/bench/bench_notes [notes]

#include "AppointmentGenerator.h"
#include "StandaloneShell.h"
#include "notes/NoteList.h"
#include "notes/NoteListModel.h"
#include "notes/NoteStore.h"
#include "notes/ui/NotesSection.h"
#include "shell/AppState.h"
#include "store/Archive.h"
#include "store/ArchiveUi.h"
#include "store/Database.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace vk;

namespace {

const QStringList Words = {
    "casa",     "lavoro",  "riunione", "spesa",   "latte",    "pane",       "telefono", "medico",  "appuntamento",
    "progetto", "viaggio", "treno",    "albergo", "regalo",   "libro",      "film",     "musica",  "giardino",
    "macchina", "banca",   "bolletta", "scuola",  "figli",    "vacanza",    "mare",     "montagna", "città",
    "perché",   "però",    "idea",     "ricetta", "farina",   "zucchero",   "uova",     "forno",   "minuti"};

QString paragraph(QRandomGenerator &rng, int chars)
{
    QString text;
    text.reserve(chars + 16);
    int line = 0;
    while (text.size() < chars) {
        const QString &w = Words.at(rng.bounded(int(Words.size())));
        text += w;
        line += int(w.size()) + 1;
        if (line > 70) {
            text += QLatin1Char('\n');
            line = 0;
        } else {
            text += QLatin1Char(' ');
        }
    }
    return text;
}

// 70 % short notes, 25 % of one to four kilobytes, 5 % long ones; one note
// in twenty mentions "ospedale".
void generate(Database &db, int count)
{
    QRandomGenerator rng(20261213);
    NoteStore store(db);
    inTransaction(db, [&] {
        for (int i = 0; i < count; ++i) {
            const int kind = rng.bounded(100);
            const int chars = kind < 70 ? 100 + rng.bounded(500) : kind < 95 ? 1000 + rng.bounded(3000)
                                                                             : 10000 + rng.bounded(20000);
            QString text = paragraph(rng, chars);
            if (i % 20 == 7)
                text.insert(rng.bounded(int(text.size())), QStringLiteral(" ospedale "));
            store.insert(QStringLiteral("Nota %1 %2").arg(i).arg(Words.at(rng.bounded(int(Words.size())))), text,
                         i % 3 == 0 ? QStringLiteral("Lavoro") : QString());
        }
    });
}

QString ms(double v) { return QString::number(v, 'f', 3) + QStringLiteral(" ms"); }
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int total = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    try {
        bench::SilentArchiveUi ui;
        test::StandaloneShell shell;
        AppState &state = shell.state();
        auto archive = std::make_unique<Archive>(ui);
        archive->openIn(dir.path(), dir.path());
        generate(archive->database(), total);
        state.setArchive(std::move(archive));
        state.readSettings();
        Database &db = *state.database();
        {
            Query size(db);
            size.setSql(QStringLiteral("SELECT SUM(LENGTH(note)) FROM VLnot80"));
            size.open();
            out << total << " notes, " << QString::number(size.valueAt(0, 0).toDouble() / 1e6, 'f', 1)
                << " MB of text\n";
        }

        // Searches: the list query with its total, as one keystroke in the
        // search box runs it.
        auto search = [&](const QString &text, NoteFilter::Field field) {
            NoteFilter f;
            f.text = text;
            f.field = field;
            return bench::timeIt([&] {
                NoteList list;
                list.reload(db, f);
                return list.count();
            });
        };
        const bench::Timing whole = search(QString(), NoteFilter::Field::All);
        out << "whole list of titles (baseline):   " << ms(whole.ms) << " (" << whole.rows << " rows)\n";
        struct Case {
            const char *label;
            QString text;
            NoteFilter::Field field;
        } cases[] = {
            {"text, no match (\"zanzara\")", QStringLiteral("zanzara"), NoteFilter::Field::Text},
            {"text, 1 in 20 (\"ospedale\")", QStringLiteral("ospedale"), NoteFilter::Field::Text},
            {"all, 1 in 20 (\"ospedale\")", QStringLiteral("ospedale"), NoteFilter::Field::All},
            {"text, most notes (\"casa\")", QStringLiteral("casa"), NoteFilter::Field::Text},
            {"text, accented (\"perché\")", QStringLiteral("perché"), NoteFilter::Field::Text},
            {"text, one letter (\"z\")", QStringLiteral("z"), NoteFilter::Field::Text},
            {"title (\"nota 99\")", QStringLiteral("nota 99"), NoteFilter::Field::Title},
        };
        double worstAscii = 0;
        for (const Case &c : cases) {
            const bench::Timing t = search(c.text, c.field);
            if (c.text != QLatin1String("perché"))
                worstAscii = qMax(worstAscii, t.ms);
            out << QString::fromUtf8(c.label).leftJustified(34) << ' ' << ms(t.ms) << " (" << t.rows << " rows, "
                << QString::number(t.ms / whole.ms, 'f', 1) << "x the whole list)\n";
        }

        // The editor with a note of 5 MB: one keystroke (the edit, the
        // unsaved-state check, the buttons, the repaint), against loading it.
        QRandomGenerator rng(5);
        const QString lines = paragraph(rng, 5'000'000);
        QString longLines = lines;
        longLines.replace(QLatin1Char('\n'), QLatin1Char(' '));
        for (int i = 100'000; i < longLines.size(); i += 100'000)
            longLines[i] = QLatin1Char('\n'); // 50 lines of 100 000 characters
        NoteStore store(db);
        const qint64 big = store.insert(QStringLiteral("Grande"), lines);
        const qint64 wide = store.insert(QStringLiteral("Larga"), longLines);
        NotesSection tab(shell);
        shell.hooked = {&tab};
        tab.startupStep(StartupStep::ReadLists);
        tab.settingsLoaded();
        tab.resize(900, 620);
        tab.show();
        QApplication::processEvents();
        auto keystrokes = [&](qint64 key, bool wrap) {
            Settings s = state.settings();
            s.breakline = wrap;
            state.settingsStore().saveSettings(s);
            shell.reloadSettings();
            QElapsedTimer load;
            load.start();
            tab.selectRow(tab.model()->list().rowOfKey(key));
            tab.editor()->repaint();
            const double loadMs = double(load.nsecsElapsed()) / 1e6;
            QTextCursor c = tab.editor()->textCursor();
            c.setPosition(2'500'000);
            tab.editor()->setTextCursor(c);
            tab.editor()->setFocus();
            int n = 0;
            const bench::Timing key1 = bench::timeIt([&] {
                QTest::keyClick(tab.editor(), (++n % 2) ? Qt::Key_A : Qt::Key_Backspace);
                tab.editor()->repaint();
                return 0;
            });
            // Back to the saved text: nothing left pending.
            tab.askSaveNote();
            return std::pair{loadMs, key1.ms};
        };
        const auto [loadWrapped, keyWrapped] = keystrokes(big, true);
        const auto [loadWide, keyWide] = keystrokes(wide, false);
        out << "5 MB note, wrap on: load " << ms(loadWrapped) << ", keystroke " << ms(keyWrapped) << "\n"
            << "5 MB in 50 lines, wrap off: load " << ms(loadWide) << ", keystroke " << ms(keyWide) << "\n";

        const bool goal = worstAscii < 16.7 && keyWrapped < 16.7 && keyWide < 16.7;
        out << "goal (search by text and a keystroke under a frame, 16.7 ms): " << (goal ? "met" : "NOT met") << "\n";
        return goal ? 0 : 1;
    } catch (const DbError &e) {
        QTextStream(stderr) << "bench_notes: " << e.message() << "\n";
        return 2;
    }
}
