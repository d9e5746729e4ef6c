// "velmora document": the five text lists of the document tabs written to
// a file, RTF or plain text by the file's extension, with the tabs' options
// as flags and the sections' list filters.

#include "cli/AgendaListing.h"
#include "cli/CommandArgs.h"
#include "cli/Printable.h"
#include "cli/ListFilters.h"
#include "printing/DocumentBuffer.h"
#include "printing/TextDocuments.h"
#include "store/Settings.h"

namespace vk::cli {

namespace {

// Writes one of five text documents to a file for the document command: runDocument takes the kind
// off the arguments, parses the rest against the union of every kind's options, picks RTF or plain
// text, opens the archive and loads its settings. Then write fills a DocumentBuffer for that kind
// and the buffer is saved to the path. Each branch of write turns the flags into that kind's
// options struct and calls the matching documents function. Every argument error goes through
// usageError, which adds the whole help. The first positional is the file and the optional second
// is the search text.
const char *const Usage =
    "document agenda|section|week|contacts|todo FILE [opzioni] [--rtf|--txt]  documento di testo (RTF o TXT)";
// Printed after every usage error, and when the kind or the file is missing, so it lists the
// options of all five kinds at once.
const char *const Help =
    "uso: velmora document KIND FILE [--rtf|--txt]\n"
    "  agenda FILE --from D --to D [--free] [--notes] [--done] [--suspended] [--kinds OYMW]\n"
    "  section FILE --kind oneshot|yearly|monthly|weekly [TESTO] [--done] [--notes] [--suspended]\n"
    "          [--field description|notes] [--from D --to D] [--month N] [--weekday NOME] [--asc|--desc]\n"
    "  week FILE [--date D] [--days lun,mar,mer,gio,ven,sab,dom] [--notes]\n"
    "  contacts FILE [TESTO] [--fields company,tel,mobile,skype,fax,email,web,address,group,note]\n"
    "          [--field CAMPO] [--group G] [--order name|insertion] [--desc]\n"
    "  todo FILE [TESTO] [--done] [--notes] [--priority] [--percent] [filtri come todo]";

// Switches shared by several kinds, named once so the parser's list and the branches of write use
// the same spelling.
const QString Rtf = QStringLiteral("--rtf"), Txt = QStringLiteral("--txt"), Notes = QStringLiteral("--notes"),
              Done = QStringLiteral("--done"), Suspended = QStringLiteral("--suspended");

// Always returns false, so a branch of write can return it directly; code takes fail's exit code,
// and the message is followed by the full help.
bool usageError(Context &ctx, int &code, const QString &message)
{
    code = fail(ctx, message + QStringLiteral("\n") + QString::fromUtf8(Help));
    return false;
}

// The document of kind into out; false after printing the reason.
bool write(Context &ctx, const QString &kind, const Args &args, Database &db, const Settings &settings,
           DocumentBuffer &out, int &code)
{
    // Positional 1 is the optional search text, and value() gives an empty string when it is
    // absent; an agenda never reaches here with one.
    const QString text = args.positional.value(1);
    if (kind == QLatin1String("agenda")) {
        documents::AgendaRange o;
        o.from = parseIsoDate(args.values.value(QStringLiteral("--from")));
        o.to = parseIsoDate(args.values.value(QStringLiteral("--to")));
        // Both bounds are required: a missing option reads as an empty string, which gives an
        // invalid date and this error. Equal dates pass, as only to before from is refused.
        if (!o.from.isValid() || !o.to.isValid())
            return usageError(ctx, code, QStringLiteral("agenda vuole --from e --to (AAAA-MM-GG)"));
        if (o.to < o.from)
            return usageError(ctx, code, QStringLiteral("--to viene prima di --from"));
        o.freeDays = args.switches.contains(QStringLiteral("--free"));
        o.notes = args.switches.contains(Notes);
        o.done = args.switches.contains(Done);
        o.suspended = args.switches.contains(Suspended);
        if (args.values.contains(QStringLiteral("--kinds"))) {
            // Upper-cased so lower-case letters are accepted; letters may repeat or come in any
            // order.
            const QString kinds = args.values.value(QStringLiteral("--kinds")).toUpper();
            for (const QChar c : kinds)
                if (!QStringLiteral("OYMW").contains(c))
                    return usageError(ctx, code, QStringLiteral("--kinds vuole lettere tra O, Y, M e W"));
            // Each letter of OYMW sets its own slot in that order, so --kinds ym becomes YM and
            // the slots false, true, true, false. Without --kinds the slots keep AgendaRange's own
            // values.
            for (int i = 0; i < 4; ++i)
                o.kinds[size_t(i)] = kinds.contains(QLatin1Char("OYMW"[i]));
        }
        documents::agendaRange(db, o, documents::patternsOf(settings), out, ctx.regional);
    } else if (kind == QLatin1String("section")) {
        documents::SectionDocument o;
        if (!kindFromName(args.values.value(QStringLiteral("--kind")), &o.kind))
            return usageError(ctx, code, QStringLiteral("section vuole --kind oneshot|yearly|monthly|weekly"));
        // On false the filter reader has already printed its message, so write returns false
        // without printing a second one.
        if (!sectionFilterFrom(ctx, o.kind, args, text, &o.filter, code))
            return false;
        o.done = args.switches.contains(Done);
        o.notes = args.switches.contains(Notes);
        o.suspended = args.switches.contains(Suspended);
        documents::section(db, o, documents::patternsOf(settings), out, ctx.regional);
    } else if (kind == QLatin1String("week")) {
        documents::WeekDocument o;
        // No --date means today; a --date that does not parse gives an invalid date and the error
        // below.
        o.date = args.values.contains(QStringLiteral("--date")) ? parseIsoDate(args.values.value(QStringLiteral("--date")))
                                                               : ctx.today;
        if (!o.date.isValid())
            return usageError(ctx, code, QStringLiteral("data non valida (usa AAAA-MM-GG)"));
        if (args.values.contains(QStringLiteral("--days"))) {
            static const char *const names[] = {"lun", "mar", "mer", "gio", "ven", "sab", "dom"};
            // With --days only the named days stay on, because all seven are cleared first: --days
            // lun,sab sets slots 0 and 5 only.
            o.days.fill(false);
            for (const QString &d : args.values.value(QStringLiteral("--days")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                int at = -1;
                for (int i = 0; i < 7; ++i)
                    if (d.trimmed().compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
                        at = i;
                if (at < 0)
                    return usageError(ctx, code, QStringLiteral("giorno non valido: %1").arg(d));
                o.days[size_t(at)] = true;
            }
        }
        o.notes = args.switches.contains(Notes);
        documents::week(db, o, out, ctx.regional);
    } else if (kind == QLatin1String("contacts")) {
        documents::ContactsDocument o;
        if (!contactFilterFrom(ctx, args, text, &o.filter, code))
            return false;
        o.today = ctx.today;
        static const char *const names[] = {"company", "tel", "mobile", "skype", "fax",
                                            "email",   "web", "address", "group", "note"};
        // Unlike --days, the listed fields are set on top of the ContactsDocument's own flags
        // without clearing them first. With no --fields the empty value splits to nothing and the
        // loop does not run. Indexes follow the names, so email sets slot 5.
        for (const QString &f : args.values.value(QStringLiteral("--fields")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            int at = -1;
            for (int i = 0; i < 10; ++i)
                if (f.trimmed().compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
                    at = i;
            if (at < 0)
                return usageError(ctx, code, QStringLiteral("campo non valido: %1").arg(f));
            o.fields[size_t(at)] = true;
        }
        documents::contacts(db, o, out, ctx.regional);
    } else if (kind == QLatin1String("todo")) {
        documents::TodoDocument o;
        if (!todoFilterFrom(ctx, args, text, &o.filter, code))
            return false;
        o.today = ctx.today;
        o.done = args.switches.contains(Done);
        o.notes = args.switches.contains(Notes);
        o.priority = args.switches.contains(QStringLiteral("--priority"));
        o.percent = args.switches.contains(QStringLiteral("--percent"));
        documents::todo(db, o, out, ctx.regional);
    } else {
        return usageError(ctx, code, QStringLiteral("documento sconosciuto: %1").arg(kind));
    }
    return true;
}

int runDocument(Context &ctx)
{
    // The kind is taken off before parsing, so positional 0 is the FILE and positional 1 the
    // search text.
    const QString kind = ctx.args.value(0);
    ctx.args = ctx.args.mid(1);
    // Every kind's options are known to the parser; a kind ignores the
    // others' (the filters are read only where they apply).
    FilterOptions options = sectionFilterOptions();
    for (const FilterOptions &o : {contactFilterOptions(), todoFilterOptions()}) {
        for (const QString &s : o.switches)
            if (!options.switches.contains(s))
                options.switches << s;
        for (const QString &v : o.values)
            if (!options.values.contains(v))
                options.values << v;
    }
    // The document's own flags; the values are deduplicated afterwards in case a filter list
    // already holds one of these names.
    options.switches << Rtf << Txt << Notes << Done << Suspended << QStringLiteral("--free")
                     << QStringLiteral("--priority") << QStringLiteral("--percent");
    options.values << QStringLiteral("--kinds") << QStringLiteral("--kind") << QStringLiteral("--date")
                   << QStringLiteral("--days") << QStringLiteral("--fields");
    options.values.removeDuplicates();
    Args args;
    int code = 0;
    if (!parseArgs(ctx, options.switches, options.values, args, code))
        return code;
    // Without a kind or a FILE only the help is printed.
    if (kind.isEmpty() || args.positional.isEmpty())
        return fail(ctx, QString::fromUtf8(Help));
    if (args.positional.size() > 2)
        return fail(ctx, QStringLiteral("troppi argomenti\n") + QString::fromUtf8(Help));
    // Refused together, so that at most one of the two overrides below applies.
    if (args.switches.contains(Rtf) && args.switches.contains(Txt))
        return fail(ctx, QStringLiteral("--rtf e --txt insieme"));
    const QString path = args.positional.value(0);
    // The extension picks the format first, and --rtf or --txt then overrides it: out.txt with
    // --rtf is written as RTF.
    DocumentBuffer::Format format = DocumentBuffer::formatOf(path);
    if (args.switches.contains(Rtf))
        format = DocumentBuffer::Format::Rtf;
    if (args.switches.contains(Txt))
        format = DocumentBuffer::Format::Text;

    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    // Settings are loaded for every kind, though only agenda and section read them, through
    // patternsOf.
    const Settings settings = SettingsStore(archive->database()).load();
    DocumentBuffer out;
    // Agenda takes no search text; this check comes before write, so the agenda branch can ignore
    // positional 1.
    if (kind == QLatin1String("agenda") && args.positional.size() > 1)
        return fail(ctx, QStringLiteral("agenda non vuole un testo di ricerca"));
    if (!write(ctx, kind, args, archive->database(), settings, out, code))
        return code;
    QString error;
    // A failed save exits with 1 and the save's own error text; the document was already built in
    // memory.
    if (!out.save(path, format, &error))
        return fail(ctx, error, 1);
    // The count is of the buffer's lines, in either format.
    ctx.out << QStringLiteral("Scritto %1 (%2 righe).").arg(printable(path)).arg(out.lines().size()) << Qt::endl;
    return 0;
}

} // namespace

// Registers the runner under "document" with its one-line usage.
VELMORA_COMMAND("document", Usage, runDocument);

} // namespace vk::cli
