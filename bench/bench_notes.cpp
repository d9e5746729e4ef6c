// The notes on a generated archive of 10 000 notes (most short, some long,
// about 19 MB of text): what one search of the "Note" tab costs (list query
// with its total), by text and by title, against reading the whole list of
// titles; and what one keystroke costs in the editor holding a note of 5 MB,
// with wrap on and with very long lines and wrap off, against the same in a
// bare editor. Times are processor time of the measuring thread.
//
//   LC_ALL=it_IT.UTF-8 QT_QPA_PLATFORM=offscreen build/bench/bench_notes [notes]

#include "AppointmentGenerator.h"
#include "StandaloneShell.h"
#include "notes/NoteIndexes.h"
#include "notes/NoteList.h"
#include "notes/NoteListModel.h"
#include "notes/NoteStore.h"
#include "notes/NoteTextIndex.h"
#include "notes/ui/NotesSection.h"
#include "platform/ui/Messages.h"
#include "shell/AppState.h"
#include "store/Archive.h"
#include "store/ArchiveUi.h"
#include "store/Database.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTextStream>

#include <ctime>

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

// The processor time of this thread: on a machine shared with other work
// the wall clock says more about the neighbours than about the program.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs fn in five batches of at least 100 ms of processor time each; ms of
// processor time per run of the best batch.
bench::Timing cpuTimeIt(const std::function<int()> &fn)
{
    bench::Timing best{1e300, 0};
    for (int batch = 0; batch < 5; ++batch) {
        const double start = cpuMs();
        int runs = 0;
        do {
            best.rows = fn();
            ++runs;
        } while (cpuMs() - start < 100);
        best.ms = qMin(best.ms, (cpuMs() - start) / runs);
    }
    return best;
}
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
        NoteIndexes::ensure(archive->database());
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
        // The tab keeps its copy of the texts from one search to the next;
        // reading it (once, at the first search by text) is timed apart.
        NoteTextIndex texts(db);
        const double firstStart = cpuMs();
        texts.matching(QStringLiteral("x"));
        const double copyMs = cpuMs() - firstStart;
        // The baseline reads the list afresh (a new group, an order, a note
        // written); a search keeps the list the tab holds and reads the texts'
        // copy only.
        const bench::Timing whole = cpuTimeIt([&] {
            NoteList fresh;
            fresh.reload(db, NoteFilter(), &texts);
            return fresh.count();
        });
        NoteList kept;
        auto search = [&](const QString &text, NoteFilter::Field field) {
            NoteFilter f;
            f.text = text;
            f.field = field;
            return cpuTimeIt([&] {
                kept.reload(db, f, &texts);
                return kept.count();
            });
        };
        out << "whole list of titles (baseline):   " << ms(whole.ms) << " (" << whole.rows << " rows)\n"
            << "copy of the texts, read once:      " << ms(copyMs) << "\n";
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
        // Baseline: the same keystroke in a bare editor of the same size and
        // font, holding the same text.
        auto bare = [&](const QString &text, bool wrap) {
            QPlainTextEdit e;
            e.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            e.setFont(tab.editor()->font());
            e.resize(tab.editor()->size());
            e.show();
            const double loadStart = cpuMs();
            e.setPlainText(text);
            e.repaint();
            const double loadMs = cpuMs() - loadStart;
            QApplication::processEvents();
            QTextCursor c = e.textCursor();
            c.setPosition(2'500'000);
            e.setTextCursor(c);
            e.ensureCursorVisible();
            int n = 0;
            const bench::Timing key1 = cpuTimeIt([&] {
                const bool type = ++n % 2;
                QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                                type ? QStringLiteral("a") : QString());
                QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, press.text());
                QApplication::sendEvent(&e, &press);
                QApplication::sendEvent(&e, &release);
                e.repaint();
                return 0;
            });
            return std::pair{loadMs, key1.ms};
        };
        const auto [bareLoadWrapped, bareKeyWrapped] = bare(lines, true);
        const auto [bareLoadWide, bareKeyWide] = bare(longLines, false);
        const auto [bareLoadWideWrapped, bareKeyWideWrapped] = bare(longLines, true);

        auto keystrokes = [&](qint64 key, bool wrap) {
            Settings s = state.settings();
            s.breakline = wrap;
            state.settingsStore().saveSettings(s);
            shell.reloadSettings();
            const double loadStart = cpuMs();
            tab.selectRow(tab.model()->list().rowOfKey(key));
            tab.editor()->repaint();
            const double loadMs = cpuMs() - loadStart;
            QTextCursor c = tab.editor()->textCursor();
            c.setPosition(2'500'000);
            tab.editor()->setTextCursor(c);
            tab.editor()->setFocus();
            int n = 0;
            const bench::Timing key1 = cpuTimeIt([&] {
                const bool type = ++n % 2;
                QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                                type ? QStringLiteral("a") : QString());
                QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, press.text());
                QApplication::sendEvent(tab.editor(), &press);
                QApplication::sendEvent(tab.editor(), &release);
                tab.editor()->repaint();
                return 0;
            });
            // The typing is dropped, not saved: the next note loads at once.
            Messages::setResponder([](const Messages::Request &) { return Messages::Answer{false, {}}; });
            tab.askSaveNote();
            Messages::setResponder(nullptr);
            return std::pair{loadMs, key1.ms};
        };
        const auto [loadWrapped, keyWrapped] = keystrokes(big, true);
        const auto [loadWide, keyWide] = keystrokes(wide, false);
        const auto [loadWideWrapped, keyWideWrapped] = keystrokes(wide, true);
        auto editorLine = [&](const char *label, double load, double key, double bareLoad, double bareKey) {
            out << QString::fromUtf8(label).leftJustified(28) << " load " << ms(load) << ", keystroke " << ms(key)
                << " (bare editor: load " << ms(bareLoad) << ", keystroke " << ms(bareKey) << ")\n";
        };
        editorLine("5 MB note, wrap on:", loadWrapped, keyWrapped, bareLoadWrapped, bareKeyWrapped);
        editorLine("5 MB in 50 lines, wrap off:", loadWide, keyWide, bareLoadWide, bareKeyWide);
        editorLine("5 MB in 50 lines, wrap on:", loadWideWrapped, keyWideWrapped, bareLoadWideWrapped, bareKeyWideWrapped);

        // What the tab adds to a keystroke must stay small beside what the
        // editor itself costs; the lines of 100 000 characters cost the
        // editor's own layout, whatever the tab does.
        const bool goal = worstAscii < 16.7 && keyWrapped < 16.7 && keyWide < bareKeyWide * 1.25 + 1
            && keyWideWrapped < bareKeyWideWrapped * 1.25 + 1;
        out << "goal (search by text and a keystroke in 5 MB under a frame, 16.7 ms; long lines within 1.25x the bare "
               "editor): "
            << (goal ? "met" : "NOT met") << "\n";
        return goal ? 0 : 1;
    } catch (const DbError &e) {
        QTextStream(stderr) << "bench_notes: " << e.message() << "\n";
        return 2;
    }
}
