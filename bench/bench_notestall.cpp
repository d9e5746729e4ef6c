// The "Note" tab on a note of one line of a megabyte without blanks, as a
// user meets it: the tab opened on it, the note clicked again after another
// one, the line pasted into a short note, the editor scrolled (page down,
// to the end, the scroll bar dragged, back to the start), a key typed in
// the middle and a note added from outside while the tab is open. A timer
// ticking every millisecond measures the event loop: the longest wait
// between two ticks is the longest time the window could not answer. The
// same steps on a note of short lines, in the same run, are the baseline.
//
//   LC_ALL=it_IT.UTF-8 QT_QPA_PLATFORM=offscreen build/bench/bench_notestall [megabytes]

#include "AppointmentGenerator.h"
#include "StandaloneShell.h"
#include "notes/NoteIndexes.h"
#include "notes/NoteListModel.h"
#include "notes/NoteStore.h"
#include "notes/gui/NoteEditTracker.h"
#include "notes/ui/NotesSection.h"
#include "platform/ui/Messages.h"
#include "shell/AppState.h"
#include "store/Archive.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <memory>

using namespace vk;

namespace {

// The longest wait of the event loop between two ticks while a step runs.
class StallMeter : public QObject {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_worst = qMax(m_worst, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    // Runs the step from the event loop, then lets the loop turn (paints
    // and layouts included) for a while; the longest stall in ms.
    double measure(const std::function<void()> &step)
    {
        settle(30);
        m_last = m_clock.nsecsElapsed();
        m_worst = 0;
        QTimer::singleShot(0, this, step);
        settle(150);
        return double(m_worst) / 1e6;
    }
    static void settle(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

// An archive with the note under test (first in title order) and a few
// short ones; the tab is built when the first step opens it.
struct NotesTab {
    QTemporaryDir dir;
    bench::SilentArchiveUi ui;
    test::StandaloneShell shell;
    std::unique_ptr<NotesSection> tab;
    QString text;

    explicit NotesTab(const QString &noteText) : text(noteText)
    {
        auto archive = std::make_unique<Archive>(ui);
        archive->openIn(dir.path(), dir.path());
        NoteIndexes::ensure(archive->database());
        NoteStore store(archive->database());
        store.insert(QStringLiteral("A nota in prova"), text);
        for (int i = 0; i < 5; ++i)
            store.insert(QStringLiteral("Breve %1").arg(i), QStringLiteral("Comprare il pane.\nTelefonare a Luca."));
        shell.state().setArchive(std::move(archive));
        shell.state().readSettings();
    }
    NoteStore store() { return NoteStore(*shell.state().database()); }

    void open()
    {
        tab = std::make_unique<NotesSection>(shell);
        shell.hooked = {tab.get()};
        for (StartupStep s : {StartupStep::GroupLists, StartupStep::UpgradeSettings})
            tab->startupStep(s);
        tab->settingsLoaded();
        tab->resize(1000, 700);
        tab->show();
        tab->startupStep(StartupStep::ReadLists);
    }
    void clickRow(int row)
    {
        QTableView *grid = tab->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(tab->model()->index(row, 0)).center());
    }
    void paste()
    {
        clickRow(2);
        QApplication::clipboard()->setText(text);
        tab->editor()->setFocus();
        tab->editor()->moveCursor(QTextCursor::End);
        QTest::keyClick(tab->editor(), Qt::Key_V, Qt::ControlModifier);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        tab->editor()->setFocus();
        QTest::keyClick(tab->editor(), k, m);
    }
    void typeInTheMiddle()
    {
        QTextCursor c = tab->editor()->textCursor();
        c.setPosition(tab->editor()->document()->characterCount() / 2);
        tab->editor()->setTextCursor(c);
        key(Qt::Key_X);
    }
    void dragScrollBar()
    {
        QScrollBar *bar = tab->editor()->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
    }
    void addedOutside()
    {
        store().insert(QStringLiteral("Z aggiunta da fuori"), QStringLiteral("riga"));
        tab->refreshKeepingPlace();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString page;
    for (int i = 0; i < 200; ++i)
        page += QStringLiteral("Riga %1 di una nota qualunque, con parole e spazi.\n").arg(i);
    const int megabytes = bench::megabytesArgument(argc, argv);
    const QString line = bench::blanklessLine(megabytes);
    QTextStream out(stdout);
    auto ms = [](double v) { return QString::number(v, 'f', 1).rightJustified(9); };
    try {
        NotesTab plain(page);
        NotesTab heavy(line);
        // A box would stop the run: every one is noted and answered No.
        QStringList boxes;
        Messages::setResponder([&](const Messages::Request &r) {
            boxes << r.text;
            return Messages::Answer{false, {}};
        });
        StallMeter meter;
        struct Step {
            const char *name;
            std::function<void(NotesTab &)> run;
        };
        const std::vector<Step> steps = {
            {"tab opened on the note", [](NotesTab &t) { t.open(); }},
            {"another note clicked", [](NotesTab &t) { t.clickRow(1); }},
            {"the note clicked again", [](NotesTab &t) { t.clickRow(0); }},
            {"page down", [](NotesTab &t) { t.key(Qt::Key_PageDown); }},
            {"to the end (Ctrl+End)", [](NotesTab &t) { t.key(Qt::Key_End, Qt::ControlModifier); }},
            {"scroll bar to the middle", [](NotesTab &t) { t.dragScrollBar(); }},
            {"to the start (Ctrl+Home)", [](NotesTab &t) { t.key(Qt::Key_Home, Qt::ControlModifier); }},
            {"key typed in the middle", [](NotesTab &t) { t.typeInTheMiddle(); }},
            {"note added from outside", [](NotesTab &t) { t.addedOutside(); }},
            {"pasted into a short note", [](NotesTab &t) { t.paste(); }},
            {"page down after the paste", [](NotesTab &t) { t.key(Qt::Key_PageDown); }},
        };
        out << "Longest stall of the event loop, ms: a note of " << megabytes
            << " MB on one line without blanks against 200 short lines\n";
        out << QString().leftJustified(28) << QStringLiteral("short").rightJustified(9)
            << QStringLiteral("long").rightJustified(9) << "\n";
        out.flush();
        double worst = 0;
        bool shown = false;
        for (const Step &s : steps) {
            if (QByteArray(s.name) == "key typed in the middle")
                shown = NoteEditTracker::plainText(heavy.tab->editor()->document()) == line;
            const double a = meter.measure([&] { s.run(plain); });
            const double b = meter.measure([&] { s.run(heavy); });
            worst = qMax(worst, b);
            out << QString::fromLatin1(s.name).leftJustified(28) << ms(a) << ms(b) << "\n";
            out.flush();
            out.flush();
        }
        Messages::setResponder(nullptr);
        for (const QString &b : boxes)
            out << "message shown: " << b << "\n";
        const bool goal = worst < 100;
        out << "the editor gives back the line unchanged: " << (shown ? "yes" : "NO") << "\n";
        out << "goal (no stall of 100 ms or more): " << (goal ? "met" : "NOT met") << " (longest "
            << QString::number(worst, 'f', 1) << " ms)\n";
        return goal && shown ? 0 : 1;
    } catch (const DbError &e) {
        QTextStream(stderr) << "bench_notestall: " << e.message() << "\n";
        return 2;
    }
}
