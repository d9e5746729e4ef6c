// "velmora print": the printed list of a section written as a PDF file,
// read with that section's list filters and drawn by the code of the
// organizer's print menu.

#include "appearance/SectionColours.h"
#include "platform/Clock.h"
#include "cli/AgendaListing.h"
#include "cli/Printable.h"
#include "cli/CommandArgs.h"
#include "cli/ListFilters.h"
#include "printing/Report.h"
#include "printing/gui/ReportPainter.h"
#include "store/Settings.h"

#include <QGuiApplication>
#include <QJsonObject>

namespace vk::cli {

namespace {

// Usage is the one-line summary that main's usage listing prints for this command. Help is the
// full text shown when the report name is missing, when --pdf is missing or empty, or when there
// are too many arguments.
const char *const Usage = "print REPORT --pdf FILE [TESTO] [filtri della lista]  stampa di una lista in un file PDF";
const char *const Help =
    "uso: velmora print REPORT --pdf FILE [opzioni]\n"
    "  agenda --pdf FILE [--date D] [--suspended]\n"
    "  oneshot|yearly|monthly|weekly --pdf FILE [TESTO] [--field description|notes] [--from D --to D]\n"
    "          [--month N] [--weekday NOME] [--asc|--desc]\n"
    "  contacts --pdf FILE [TESTO] [--field CAMPO] [--group G] [--order name|insertion] [--desc]\n"
    "  todo --pdf FILE [TESTO] [--field description|note] [--state all|done|open] [--group G]\n"
    "          [--order priority|percent|name|insertion] [--asc|--desc]";

// These option names are declared to the parser by optionsOf and read back from Args by build and
// runPrint, so changing one changes the command-line spelling in all three places.
const QString Pdf = QStringLiteral("--pdf"), Date = QStringLiteral("--date"), Suspended = QStringLiteral("--suspended");

// Nothing is ever shown: unless a platform is asked for, the drawing runs
// without a display.
std::unique_ptr<QCoreApplication> drawingApplication(int &argc, char **argv)
{
    // A QT_QPA_PLATFORM set by the caller is kept as it is; only when it is unset is offscreen
    // forced, so a run without a display still gets a QGuiApplication that can paint the PDF.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The options of one report: its list filters and --pdf.
FilterOptions optionsOf(ReportKind kind)
{
    FilterOptions o;
    switch (kind) {
    case ReportKind::Agenda: o = {{Suspended}, {Date}}; break;
    case ReportKind::Contacts: o = contactFilterOptions(); break;
    case ReportKind::Todo: o = todoFilterOptions(); break;
    default: o = sectionFilterOptions(); break;
    }
    // --pdf is added to every report's values, so parseArgs accepts --pdf FILE whatever the
    // report.
    o.values << Pdf;
    return o;
}

Kind appointmentKind(ReportKind kind)
{
    // Finds the appointment Kind whose report is the given kind by scanning AllKinds; if none
    // matches, OneShot is returned.
    for (const Kind k : AllKinds)
        if (reports::ofKind(k) == kind)
            return k;
    return Kind::OneShot;
}

// The report as the section's list shows it; false after printing the reason.
bool build(Context &ctx, ReportKind kind, const Args &args, Database &db, const Settings &settings, Report *report,
           int &code)
{
    // runPrint rejects more than one positional argument, so this is either the search text or
    // empty.
    const QString text = args.positional.value(0);
    // --today moves the day the agenda and "Oggi:" speak of.
    const QDateTime now(ctx.today, SystemClock::instance().now().time());
    switch (kind) {
    case ReportKind::Agenda: {
        // The agenda has no search text, so any positional argument fails instead of being
        // ignored.
        if (!text.isEmpty()) {
            code = fail(ctx, QStringLiteral("agenda non vuole un testo di ricerca"));
            return false;
        }
        // Without --date the agenda is for ctx.today; a --date that parseIsoDate cannot turn into
        // a valid date fails just below.
        const QDate date = args.values.contains(Date) ? parseIsoDate(args.values.value(Date)) : ctx.today;
        if (!date.isValid()) {
            code = fail(ctx, QStringLiteral("data non valida: %1 (usa AAAA-MM-GG)").arg(args.values.value(Date)));
            return false;
        }
        *report = reports::agenda(db, date, args.switches.contains(Suspended), now, ctx.regional);
        break;
    }
    case ReportKind::Contacts: {
        ContactFilter filter;
        // On failure the filter helpers print their own message and set code, so build only passes
        // false upward.
        if (!contactFilterFrom(ctx, args, text, &filter, code))
            return false;
        *report = reports::contacts(db, filter, now, ctx.regional);
        break;
    }
    case ReportKind::Todo: {
        TodoFilter filter;
        if (!todoFilterFrom(ctx, args, text, &filter, code))
            return false;
        *report = reports::todo(db, filter, now, ctx.regional);
        break;
    }
    default: {
        const Kind k = appointmentKind(kind);
        SectionFilter filter;
        if (!sectionFilterFrom(ctx, k, args, text, &filter, code))
            return false;
        *report = reports::appointments(db, k, filter, settings.dataYear, now, ctx.regional);
        break;
    }
    }
    // The title box in the section's colour, as the options keep it.
    SectionColours colours = SectionColours::standard();
    sectioncolours::readFromSettings(settings, colours);
    report->titleBackground = colours.color(reports::colourIndex(kind)).rgba();
    return true;
}

int runPrint(Context &ctx)
{
    ReportKind kind{};
    const QString name = ctx.args.value(0);
    if (name.isEmpty())
        return fail(ctx, QString::fromUtf8(Help));
    if (!reportKindFromName(name, &kind))
        return fail(ctx, QStringLiteral("stampa sconosciuta: %1 (usa %2)").arg(name, reportNames()));
    // The report name is dropped from ctx.args, so parseArgs sees only options and the search
    // text.
    ctx.args = ctx.args.mid(1);
    const FilterOptions options = optionsOf(kind);
    Args args;
    int code = 0;
    if (!parseArgs(ctx, options.switches, options.values, args, code))
        return code;
    // An empty --pdf value counts the same as a missing one.
    if (!args.values.contains(Pdf) || args.values.value(Pdf).isEmpty())
        return fail(ctx, QStringLiteral("manca --pdf FILE\n") + QString::fromUtf8(Help));
    if (args.positional.size() > 1)
        return fail(ctx, QStringLiteral("troppi argomenti\n") + QString::fromUtf8(Help));

    // The archive is opened only after every argument check, so a bad command line never opens it.
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    const Settings settings = SettingsStore(archive->database()).load();
    Report report;
    if (!build(ctx, kind, args, archive->database(), settings, &report, code))
        return code;
    const QString path = args.values.value(Pdf);
    QString error;
    // writePdf reports its reason through error, which is printed with exit code 1.
    if (!ReportPainter(report).writePdf(path, &error))
        return fail(ctx, error, 1);
    if (ctx.json)
        printJson(ctx, QJsonDocument(QJsonObject{{QStringLiteral("file"), path}, {QStringLiteral("rows"), report.count()}}));
    else
        ctx.out << QStringLiteral("Scritto %1 (%2 righe).").arg(printable(path)).arg(report.count()) << Qt::endl;
    return 0;
}

} // namespace

// drawingApplication is the factory here, so main's makeApplication builds the QGuiApplication
// before runPrint runs.
VELMORA_APP_COMMAND("print", Usage, runPrint, drawingApplication);

} // namespace vk::cli
