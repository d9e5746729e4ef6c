// The comparison with calcurse and remind (from Debian): one generated
// workload written into the archive, a calcurse data file and a remind
// file; on a sample of days the three must list the same appointments;
// then the three programs are timed whole-process, interleaved, for the
// agenda of one day, the busy days of a month and the 30-day look-ahead,
// on an empty calendar and at 10 000 and 100 000 appointments (1 000 000
// with --large or VELMORA_BENCH_LARGE=1); then velmora and calcurse write
// their calendars as iCalendar files and read them back (time and peak
// memory, 10 000 and 100 000). A program that is not installed is skipped
// with a message.
//
//   LC_ALL=it_IT.UTF-8 build-release/bench/bench_compare [--large] [--rounds N] [--calendars] [appointments ...]
//                                             --calendars: the calendar files only
//   bench_compare --write-archive FOLDER N    only writes the archive of N
//                                             appointments in FOLDER
//   bench_compare --write-generated FOLDER N  the same with the other
//                                             benchmarks' archive (every kind,
//                                             mode and marker)

#include "ThreeCalendars.h"

#include "app/OrganizerArchive.h"
#include "store/Archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>

// posix_spawn hands this process's environment to each child, so LC_ALL and the other variables of
// the run reach all three programs alike.
extern char **environ;

using namespace vk;
using namespace vk::bench;

namespace {

// The velmora path comes from VELMORA_BIN at build time. The other two are looked up in PATH, and
// an empty string, meaning not found, is what every later step checks to skip that program.
struct Programs {
    QString velmora = QStringLiteral(VELMORA_BIN);
    QString calcurse = QStandardPaths::findExecutable(QStringLiteral("calcurse"));
    QString remind = QStandardPaths::findExecutable(QStringLiteral("remind"));
};

// The calendars of one size, in one folder.
struct Calendars {
    QString workdir;  // the archive's work folder
    QString calcurse; // calcurse's data folder
    QString remind;   // the remind file
};

QString iso(const QDate &d) { return d.toString(Qt::ISODate); }

// Every velmora run gets the work folder and a today fixed to the generator's, so its "today"
// matches the generated data.
QStringList velmoraArgs(const Calendars &c, const QStringList &command)
{
    return QStringList{QStringLiteral("--workdir"), c.workdir, QStringLiteral("--today"), iso(Today)} + command;
}

// The range arguments follow the fixed ones.
QStringList calcurseArgs(const Calendars &c, const QStringList &range)
{
    return QStringList{QStringLiteral("-D"), c.calcurse, QStringLiteral("--input-datefmt"), QStringLiteral("4"),
                       QStringLiteral("-Q")} + range;
}

// Runs the program to the end with no timeout and returns its non-empty output lines. Standard
// error and the exit code are not looked at.
QStringList lines(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// What each program lists on one day, as a set of descriptions.
QSet<QString> velmoraDay(const Programs &p, const Calendars &c, const QDate &d)
{
    // Asks velmora for the day as JSON and takes the "id" of each object, which holds "Impegno
    // <number>" like the other two files. Output that is not a JSON array gives an empty set.
    QProcess proc;
    proc.start(p.velmora, velmoraArgs(c, {QStringLiteral("--json"), QStringLiteral("agenda"), iso(d)}));
    proc.waitForFinished(-1);
    QSet<QString> names;
    for (const QJsonValue &v : QJsonDocument::fromJson(proc.readAllStandardOutput()).array())
        names.insert(v.toObject().value(QStringLiteral("id")).toString());
    return names;
}

QSet<QString> calcurseDay(const Programs &p, const Calendars &c, const QDate &d)
{
    // Each of calcurse's four item kinds is printed as its description alone, one per line.
    QStringList args = calcurseArgs(c, {QStringLiteral("--from"), iso(d)});
    for (const char *f : {"--format-apt", "--format-recur-apt", "--format-event", "--format-recur-event"})
        args << QString::fromLatin1(f) << QStringLiteral("%m\\n");
    QSet<QString> names;
    // Lines ending in ':' are calcurse's day headings, not appointments.
    for (const QString &l : lines(p.calcurse, args))
        if (!l.endsWith(QLatin1Char(':')))
            names.insert(l);
    return names;
}

QSet<QString> remindDay(const Programs &p, const Calendars &c, const QDate &d)
{
    QSet<QString> names;
    // What is left after remind's heading and its empty-day line are dropped is the MSG text, i.e.
    // the names.
    for (const QString &l : lines(p.remind, {QStringLiteral("-q"), c.remind, iso(d)}))
        if (!l.startsWith(QLatin1String("Reminders for")) && l != QLatin1String("No reminders."))
            names.insert(l);
    return names;
}

// Whether the three list the same appointments on the sample days.
bool sameLists(const Programs &p, const Calendars &c)
{
    // Days before and after today, up to about nine years back, so one-shot, expiring and
    // alternate-period appointments are all sampled.
    const QList<QDate> days = {Today, Today.addDays(1), Today.addDays(9), Today.addDays(30), Today.addDays(-1),
                               Today.addDays(-45), Today.addDays(-400), Today.addDays(-1111), Today.addDays(-2500),
                               Today.addDays(-3333), Today.addDays(200), Today.addDays(-800)};
    bool same = true;
    for (const QDate &d : days) {
        const QSet<QString> v = velmoraDay(p, c, d);
        // velmora's set is the reference. A mismatch prints at most three names from each side of
        // the difference and clears same, without stopping the loop.
        auto compare = [&](const QString &program, const QSet<QString> &other) {
            if (other == v)
                return;
            same = false;
            std::printf("  %s, %s: velmora %lld, %s %lld appointments; only in velmora: %s; only in %s: %s\n",
                        qPrintable(iso(d)), qPrintable(program), qlonglong(v.size()), qPrintable(program),
                        qlonglong(other.size()), qPrintable(QStringList((v - other).values()).mid(0, 3).join(", ")),
                        qPrintable(program), qPrintable(QStringList((other - v).values()).mid(0, 3).join(", ")));
        };
        if (!p.calcurse.isEmpty())
            compare(QStringLiteral("calcurse"), calcurseDay(p, c, d));
        if (!p.remind.isEmpty())
            compare(QStringLiteral("remind"), remindDay(p, c, d));
    }
    std::printf("  same appointments on %lld sample days: %s\n", qlonglong(days.size()), same ? "yes" : "NO");
    return same;
}

// One whole run of a program, output discarded; wall time in ms.
double runOnce(const QString &program, const QStringList &args)
{
    // The byte arrays in bytes hold the argument strings; argv points into them, so bytes must not
    // change until the spawn is done.
    QList<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString &a : args)
        bytes << a.toUtf8();
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and error of the child go to /dev/null, so no terminal output is in the
    // timing.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The timer starts before the spawn, so the process creation is in the time.
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    int status = 0;
    // posix_spawn does not search PATH, so program must be a path; findExecutable returns full
    // ones. When the spawn fails nothing is waited for, and the time covers only the attempt.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    posix_spawn_file_actions_destroy(&actions);
    return ms;
}

// One whole run of a program, output discarded: wall time in ms and the
// peak of its resident memory in KB, as GNU time reports it (a child
// spawned from this process would count this process's memory up to its
// exec); without /usr/bin/time the memory is 0.
struct Run {
    // Wall time in ms, including GNU time's own process when it is used.
    double ms = 0;
    double cpuMs = 0; // user and system
    long maxKb = 0;
};

// Runs program under GNU time, which writes the peak resident memory in KB and the user and system
// seconds to the report file rather than the child's output. Without /usr/bin/time only the wall
// time is filled.
Run runMeasured(const QString &program, const QStringList &args)
{
    // Looked up once per process and only in /usr/bin, so a shell's built-in time is never used.
    static const QString time = QStandardPaths::findExecutable(QStringLiteral("time"), {QStringLiteral("/usr/bin")});
    QTemporaryFile report;
    report.open();
    Run run;
    if (time.isEmpty()) {
        run.ms = runOnce(program, args);
        return run;
    }
    run.ms = runOnce(time, QStringList{QStringLiteral("-f"), QStringLiteral("%M %U %S"), QStringLiteral("-o"), report.fileName(),
                                       program}
                               + args);
    // The report was opened before the run and is still at its start, so readAll returns what time
    // wrote.
    const QStringList fields = QString::fromLatin1(report.readAll()).trimmed().split(QLatin1Char(' '));
    // Any other shape, for instance an empty report after a failed run, leaves memory and CPU at
    // 0.
    if (fields.size() == 3) {
        run.maxKb = fields.at(0).toLong();
        // Seconds to ms: "1.20 0.30" gives 1500.
        run.cpuMs = (fields.at(1).toDouble() + fields.at(2).toDouble()) * 1000;
    }
    return run;
}


// The upper middle value on an even count: {1, 2, 3, 4} gives 3. An empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// The same question in each program's own arguments.
struct Task {
    const char *name;
    QStringList velmora, calcurse, remind;
};

QString loadText()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    // The first three fields of /proc/loadavg, or "?" when it cannot be read.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QStringLiteral("?");
}

// Each task is run rounds times with the three programs in turn, so a change in the machine's load
// falls on all of them alike. Each cell is a median, and ratios are the other program's median
// over velmora's.
void timeTasks(const Programs &p, const Calendars &c, int size, int rounds)
{
    // First day of today's month; the month's range below ends at first.addMonths(1).addDays(-1),
    // e.g. May 1 to May 31.
    const QDate first(Today.year(), Today.month(), 1);
    const QList<Task> tasks = {
        {"agenda of one day", velmoraArgs(c, {QStringLiteral("agenda"), iso(Today)}),
         calcurseArgs(c, {QStringLiteral("--from"), iso(Today)}), {QStringLiteral("-q"), c.remind, iso(Today)}},
        {"busy days of a month", velmoraArgs(c, {QStringLiteral("busy"), first.toString(QStringLiteral("yyyy-MM"))}),
         calcurseArgs(c, {QStringLiteral("--from"), iso(first), QStringLiteral("--to"), iso(first.addMonths(1).addDays(-1))}),
         {QStringLiteral("-s"), QStringLiteral("-q"), c.remind, iso(first)}},
        {"30-day look-ahead", velmoraArgs(c, {QStringLiteral("ahead"), QStringLiteral("--days"), QStringLiteral("30")}),
         calcurseArgs(c, {QStringLiteral("--from"), iso(Today.addDays(1)), QStringLiteral("--days"), QStringLiteral("30")}),
         {QStringLiteral("-q"), c.remind, iso(Today.addDays(1)), QStringLiteral("*30")}},
    };
    for (const Task &t : tasks) {
        QList<double> v, cc, r;
        for (int i = 0; i < rounds; ++i) {
            v << runOnce(p.velmora, t.velmora);
            if (!p.calcurse.isEmpty())
                cc << runOnce(p.calcurse, t.calcurse);
            if (!p.remind.isEmpty())
                r << runOnce(p.remind, t.remind);
        }
        const double mv = median(v), mc = median(cc), mr = median(r);
        auto cell = [](const QList<double> &xs, double m) { return xs.isEmpty() ? QStringLiteral("-") : QString::number(m, 'f', 1); };
        auto ratio = [&](const QList<double> &xs, double m) {
            // "-" for a skipped program, and when velmora's median is not above 0 so the ratio
            // would not be finite.
            return xs.isEmpty() || mv <= 0 ? QStringLiteral("-") : QString::number(m / mv, 'f', 1) + QLatin1Char('x');
        };
        std::printf("| %9d | %-20s | %8s | %8s | %8s | %8s | %8s | %s |\n", size, t.name, qPrintable(cell(v, mv)), qPrintable(cell(cc, mc)),
                    qPrintable(cell(r, mr)), qPrintable(ratio(cc, mc)), qPrintable(ratio(r, mr)), qPrintable(loadText()));
        // Flushed after each row, so results show during long runs.
        std::fflush(stdout);
    }
}

// Declared ahead of timeCalendars, which uses it to write the empty archive.
void writeArchiveIn(const QString &workdir, const QString &programFolder, const QList<CalendarItem> &items);

// Calendar files out and in: velmora's "ics export" of the archive and
// calcurse's "--export=ical" of its data, then each program's import of its
// own export into an empty calendar (made afresh before each run, outside
// the timing): time and peak memory, and whether velmora's export reads
// back whole.
void timeCalendars(const Programs &p, const Calendars &c, int size, int rounds, const QString &folder)
{
    // The empty calendar has nothing to export or read back.
    if (size == 0)
        return;
    const QString ownFile = folder + QStringLiteral("/velmora.ics");
    const QString theirFile = folder + QStringLiteral("/calcurse.ics");
    const QString empty = folder + QStringLiteral("/empty");
    const QString target = folder + QStringLiteral("/target");
    const QString theirTarget = folder + QStringLiteral("/calcurse-target");
    QDir().mkpath(empty);
    // An archive with no rows, written once and copied into the target before each import.
    writeArchiveIn(empty, folder, {});
    const QStringList velmoraExport = velmoraArgs(c, {QStringLiteral("ics"), QStringLiteral("export"), ownFile});
    const QStringList calcurseExport{QStringLiteral("-D"), c.calcurse, QStringLiteral("--export=ical")};
    // The files the imports read, and the identities the export keeps.
    runOnce(p.velmora, velmoraExport);
    // calcurse's export goes to a file once, untimed, so its import reads calcurse's own output.
    if (!p.calcurse.isEmpty()) {
        QProcess proc;
        proc.setStandardOutputFile(theirFile);
        proc.start(p.calcurse, calcurseExport);
        proc.waitForFinished(-1);
    }
    // Removes and recreates both target folders and copies the empty archive in, so each import
    // starts from nothing. calcurse's target stays an empty folder.
    auto freshTargets = [&] {
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        QFile::copy(empty + QStringLiteral("/vkarc.abs"), target + QStringLiteral("/vkarc.abs"));
        QDir(theirTarget).removeRecursively();
        QDir().mkpath(theirTarget);
    };
    const QStringList velmoraImport{QStringLiteral("--workdir"), target, QStringLiteral("--today"), iso(Today),
                                    QStringLiteral("ics"), QStringLiteral("import"), ownFile};
    const QStringList calcurseImport{QStringLiteral("-D"), theirTarget, QStringLiteral("-q"), QStringLiteral("-i"), theirFile};

    struct Sample {
        QList<double> ms;
        QList<double> cpu;
        QList<double> mb;
    };
    Sample ve, ce, vi, ci;
    // Peak memory from KB to MB: 2048 KB gives 2.0.
    auto add = [](Sample &s, const Run &r) {
        s.ms << r.ms;
        s.cpu << r.cpuMs;
        s.mb << double(r.maxKb) / 1024;
    };
    // Exports and imports alternate between the programs in each round; freshTargets runs between
    // them, outside every measurement.
    for (int i = 0; i < rounds; ++i) {
        add(ve, runMeasured(p.velmora, velmoraExport));
        if (!p.calcurse.isEmpty())
            add(ce, runMeasured(p.calcurse, calcurseExport));
        freshTargets();
        add(vi, runMeasured(p.velmora, velmoraImport));
        if (!p.calcurse.isEmpty())
            add(ci, runMeasured(p.calcurse, calcurseImport));
    }
    auto row = [&](const char *task, const Sample &v, const Sample &cc) {
        auto cell = [](const QList<double> &xs) { return xs.isEmpty() ? QStringLiteral("-") : QString::number(median(xs), 'f', 1); };
        // The other program's median over velmora's, with "-" when a side is missing or velmora's
        // median is not above 0.
        auto ratio = [](const QList<double> &mine, const QList<double> &theirs) {
            return mine.isEmpty() || theirs.isEmpty() || median(mine) <= 0
                       ? QStringLiteral("-")
                       : QString::number(median(theirs) / median(mine), 'f', 2) + QLatin1Char('x');
        };
        std::printf("| %9d | %-20s | %8s ms (CPU %s), %5s MB | %8s ms (CPU %s), %5s MB | - | %s time, %s CPU, %s memory | - | %s |\n",
                    size, task, qPrintable(cell(v.ms)), qPrintable(cell(v.cpu)), qPrintable(cell(v.mb)),
                    qPrintable(cell(cc.ms)), qPrintable(cell(cc.cpu)), qPrintable(cell(cc.mb)), qPrintable(ratio(v.ms, cc.ms)),
                    qPrintable(ratio(v.cpu, cc.cpu)), qPrintable(ratio(v.mb, cc.mb)), qPrintable(loadText()));
    };
    row("ics export", ve, ce);
    row("ics import", vi, ci);
    // velmora's export reads back whole.
    freshTargets();
    // One more import of velmora's export into a fresh target, untimed; its first output line is
    // printed, or "nothing" when it writes none.
    const QStringList back = lines(p.velmora, velmoraImport);
    std::printf("|           | (its export read back: %s) | | | | | | |\n",
                qPrintable(back.isEmpty() ? QStringLiteral("nothing") : back.first()));
    std::fflush(stdout);
}

// Opens the archive in workdir with programFolder as the program's folder and writes items into it
// in one transaction.
void writeArchiveIn(const QString &workdir, const QString &programFolder, const QList<CalendarItem> &items)
{
    SilentArchiveUi ui;
    auto archive = organizer::makeArchive(ui);
    archive->openIn(workdir, programFolder);
    writeArchive(archive->database(), items);
}

bool prepare(const QString &folder, int size, Calendars &c)
{
    c.workdir = folder + QStringLiteral("/velmora");
    c.calcurse = folder + QStringLiteral("/calcurse");
    c.remind = folder + QStringLiteral("/calendar.rem");
    QDir().mkpath(c.workdir);
    QDir().mkpath(c.calcurse);
    const QList<CalendarItem> items = calendarWorkload(size);
    writeArchiveIn(c.workdir, folder, items);
    // && stops at the first failure, so the remind file is not written when calcurse's cannot be.
    return writeCalcurse(c.calcurse + QStringLiteral("/apts"), items) && writeRemind(c.remind, items);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    bool large = qEnvironmentVariableIntValue("VELMORA_BENCH_LARGE") == 1;
    int rounds = 0;
    bool calendarsOnly = false;
    const QStringList args = app.arguments().mid(1);
    // Exactly three arguments are needed; this mode returns before the other options are read, and
    // the archive's work and program folder is the one given.
    if (args.size() == 3 && args[0] == QLatin1String("--write-archive")) {
        writeArchiveIn(args[1], args[1], calendarWorkload(args[2].toInt()));
        return 0;
    }
    if (args.size() == 3 && args[0] == QLatin1String("--write-generated")) {
        SilentArchiveUi ui;
        auto archive = organizer::makeArchive(ui);
        archive->openIn(args[1], args[1]);
        generate(archive->database(), args[2].toInt());
        return 0;
    }
    // Any argument that is not an option is a size, and toInt gives 0 for a non-number, so it adds
    // the empty calendar. "--rounds" as the last argument counts as such a size too.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--large"))
            large = true;
        else if (args[i] == QLatin1String("--calendars"))
            calendarsOnly = true;
        else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = args[++i].toInt();
        else
            sizes << args[i].toInt();
    }
    if (sizes.isEmpty())
        sizes = {0, 10000, 100000};
    // --large adds one million only when it is not already among the sizes.
    if (large && !sizes.contains(1000000))
        sizes << 1000000;

    Programs p;
    if (p.calcurse.isEmpty())
        std::printf("calcurse is not installed (Debian package calcurse): its column is skipped\n");
    if (p.remind.isEmpty())
        std::printf("remind is not installed (Debian package remind): its column is skipped\n");
    std::printf("velmora %s, machine load at start %s\n\n", VELMORA_BIN, qPrintable(loadText()));

    bool allSame = true;
    QList<QPair<int, Calendars>> ready;
    // The temporary folders live on the heap so that every size's files stay until qDeleteAll at
    // the end removes them.
    QList<QTemporaryDir *> dirs;
    for (int size : sizes) {
        auto *dir = new QTemporaryDir;
        dirs << dir;
        Calendars c;
        QElapsedTimer t;
        t.start();
        if (!prepare(dir->path(), size, c)) {
            std::printf("cannot write the calendars of %d appointments\n", size);
            return 1;
        }
        std::printf("%d appointments written in %s s\n", size, qPrintable(QString::number(double(t.elapsed()) / 1000, 'f', 1)));
        // sameLists is called first, so it runs and prints for every size even after an earlier
        // mismatch.
        if (!calendarsOnly)
            allSame = sameLists(p, c) && allSame;
        ready.append({size, c});
    }
    std::printf("\nWhole process, median of interleaved runs, ms; ratios: the other program's time over velmora's.\n\n");
    std::printf("| appointments | task | velmora | calcurse | remind | calcurse/velmora | remind/velmora | load |\n");
    std::printf("|---:|---|---:|---:|---:|---:|---:|---|\n");
    // Timing starts only after every size is written. Rounds default to 15, or 5 at one million or
    // more.
    for (const auto &[size, c] : ready)
        if (!calendarsOnly)
            timeTasks(p, c, size, rounds > 0 ? rounds : size >= 1000000 ? 5 : 15);
    // Only sizes up to 100 000; the folder is the workdir's parent, the size's temporary folder,
    // and rounds default to 7.
    for (const auto &[size, c] : ready)
        if (size <= 100000)
            timeCalendars(p, c, size, rounds > 0 ? rounds : 7, QFileInfo(c.workdir).absolutePath());
    qDeleteAll(dirs);
    // Only a mismatch of the lists fails the run; the timings never do.
    return allSame ? 0 : 1;
}
