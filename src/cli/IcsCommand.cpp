// Calendars in and out from a terminal: "ics export" writes the appointments
// as an iCalendar file, "ics import" reads one, with the same code as the
// organizer's menus.

#include "cli/CommandArgs.h"
#include "cli/Printable.h"
#include "interchange/CalendarExport.h"
#include "interchange/CalendarImport.h"
#include "store/Settings.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vk::cli {

namespace {

// Runs the ics command: runIcs takes the subcommand off the arguments and hands the rest to
// runExport or runImport, each of which parses its own flags, needs one FILE and opens the
// archive. Export fills CalendarExportOptions from the flags, the context's today and the stored
// futuroDays setting, then CalendarExport writes the file and the event count and skipped lines
// are reported. Import builds CalendarImportOptions, runs CalendarImport on the file and prints
// its report as JSON or text, and a refused import exits with 2. outcomeName and toJson serve only
// the JSON answer of import.
const char *const ExportUsage = "ics export FILE [--kinds oneshot,yearly,monthly,weekly] [--no-suspended]";
const char *const ImportUsage = "ics import FILE [--dry-run]";
// Cache size in KiB that the database uses for the length of an export.
constexpr int ExportCacheKiB = 256;

int runExport(Context &ctx)
{
    Args args;
    int code = 0;
    // At most one positional is allowed; none at all is caught just after, with its own message.
    if (!parseArgs(ctx, {QStringLiteral("--no-suspended")}, {QStringLiteral("--kinds")}, args, code)
        || tooMany(ctx, args, 1, ExportUsage, code))
        return code;
    if (args.positional.isEmpty())
        return fail(ctx, QStringLiteral("manca il file: velmora %1").arg(QLatin1String(ExportUsage)));
    CalendarExportOptions options;
    options.today = ctx.today;
    // Suspended appointments are exported unless --no-suspended is given.
    options.includeSuspended = !args.switches.contains(QStringLiteral("--no-suspended"));
    // Without --kinds, options.kinds keeps its default; a list that parseKinds refuses ends the
    // command before the archive is opened.
    if (args.values.contains(QStringLiteral("--kinds"))
        && !CalendarExport::parseKinds(args.values.value(QStringLiteral("--kinds")), &options.kinds))
        return fail(ctx, QStringLiteral("tipi non validi: %1 (usa oneshot,yearly,monthly,weekly)")
                             .arg(args.values.value(QStringLiteral("--kinds"))));
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    // The stored futuroDays setting becomes advanceDays, so the archive must be open before the
    // exporter is built.
    options.advanceDays = SettingsStore(archive->database()).load().futuroDays;
    // The export reads the appointments once, in order of key: a few pages
    // at a time serve as well as a cache the size of the archive.
    archive->database().setCacheKiB(ExportCacheKiB);
    CalendarExport exporter(archive->database(), ctx.clock, options);
    CalendarExportResult result;
    QString error;
    const QString path = args.positional.first();
    // A write failure exits with 1 and the exporter's error text.
    if (!exporter.writeFile(path, &result, &error))
        return fail(ctx, error, 1);
    if (ctx.json) {
        printJson(ctx, QJsonDocument(QJsonObject{{QStringLiteral("file"), path},
                                                 {QStringLiteral("events"), result.events},
                                                 {QStringLiteral("skipped"), QJsonArray::fromStringList(result.skipped)}}));
        return 0;
    }
    // The whole line, path included, goes through printable, and each skipped entry follows on its
    // own indented line.
    ctx.out << printable(QStringLiteral("Esportati %1 impegni in %2").arg(result.events).arg(path)) << "\n";
    for (const QString &line : result.skipped)
        ctx.out << "  " << printable(line) << "\n";
    ctx.out.flush();
    return 0;
}

QString outcomeName(ImportedEvent::Outcome o)
{
    // Names used in the JSON answer; the return after the switch covers a value outside the four
    // enumerators and gives an empty string.
    switch (o) {
    case ImportedEvent::Outcome::Imported: return QStringLiteral("imported");
    case ImportedEvent::Outcome::Updated: return QStringLiteral("updated");
    case ImportedEvent::Outcome::Expanded: return QStringLiteral("expanded");
    case ImportedEvent::Outcome::Skipped: return QStringLiteral("skipped");
    }
    return {};
}

QJsonObject toJson(const CalendarImportReport &r)
{
    QJsonArray events;
    for (const ImportedEvent &e : r.events) {
        // Each event carries a list of appointment codes rather than a single one, copied from its
        // codimps.
        QJsonArray codes;
        for (qint64 c : e.codimps)
            codes.append(c);
        events.append(QJsonObject{{QStringLiteral("uid"), e.uid},
                                  {QStringLiteral("summary"), e.summary},
                                  {QStringLiteral("outcome"), outcomeName(e.outcome)},
                                  {QStringLiteral("codimp"), codes},
                                  {QStringLiteral("remark"), e.remark}});
    }
    QJsonObject o{{QStringLiteral("refused"), r.refused},
                  {QStringLiteral("dryRun"), r.dryRun},
                  {QStringLiteral("imported"), r.imported},
                  {QStringLiteral("updated"), r.updated},
                  {QStringLiteral("expanded"), r.expanded},
                  {QStringLiteral("expandedAppointments"), r.expandedAppointments},
                  {QStringLiteral("skipped"), r.skipped},
                  {QStringLiteral("events"), events}};
    // refusal is added only when refused is true, so a JSON reader finds it only then.
    if (r.refused)
        o.insert(QStringLiteral("refusal"), r.refusal);
    return o;
}

int runImport(Context &ctx)
{
    Args args;
    int code = 0;
    if (!parseArgs(ctx, {QStringLiteral("--dry-run")}, {}, args, code) || tooMany(ctx, args, 1, ImportUsage, code))
        return code;
    if (args.positional.isEmpty())
        return fail(ctx, QStringLiteral("manca il file: velmora %1").arg(QLatin1String(ImportUsage)));
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    CalendarImportOptions options;
    options.today = ctx.today;
    options.dryRun = args.switches.contains(QStringLiteral("--dry-run"));
    options.listEvents = ctx.json; // the text shows only the remarks
    const CalendarImportReport report =
        CalendarImport(archive->database(), ctx.clock, options).importFile(args.positional.first());
    // In JSON mode even a refused report goes to standard output; in text mode a refusal goes to
    // standard error with the velmora prefix.
    if (ctx.json)
        printJson(ctx, QJsonDocument(toJson(report)));
    else if (report.refused)
        ctx.err << "velmora: " << printableLines(report.text()) << Qt::endl;
    else
        ctx.out << printableLines(report.text()) << Qt::endl;
    // A refusal exits with 2 whether or not --dry-run was given; skipped events alone still give
    // 0.
    return report.refused ? 2 : 0;
}

int runIcs(Context &ctx)
{
    if (ctx.args.isEmpty())
        return fail(ctx, QStringLiteral("manca export o import: velmora %1 | velmora %2")
                             .arg(QLatin1String(ExportUsage), QLatin1String(ImportUsage)));
    // takeFirst removes the subcommand, so the runner's parseArgs sees only the FILE and the
    // flags.
    const QString what = ctx.args.takeFirst();
    if (what == QLatin1String("export"))
        return runExport(ctx);
    if (what == QLatin1String("import"))
        return runImport(ctx);
    return fail(ctx, QStringLiteral("comando ics sconosciuto: %1 (export o import)").arg(what));
}

} // namespace

VELMORA_COMMAND("ics",
                "ics export FILE [--kinds oneshot,yearly,monthly,weekly] [--no-suspended] | ics import FILE [--dry-run]"
                "  calendari iCalendar (.ics)",
                runIcs);

} // namespace vk::cli
