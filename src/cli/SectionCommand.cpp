// "velmora appointments": the list of one appointment section (one-shot,
// yearly, monthly, weekly) as its tab shows it, with the tab's search and
// filters, read by the same list builder.

#include "agenda/AppointmentKind.h"
#include "agenda/SectionList.h"
#include "cli/AgendaListing.h"
#include "cli/AppointmentWrite.h"
#include "cli/CommandArgs.h"
#include "cli/ListFilters.h"
#include "cli/Printable.h"
#include "platform/Regional.h"
#include "printing/TextDocuments.h"
#include "store/Query.h"
#include "store/Settings.h"

#include <QJsonArray>

namespace vk::cli {

namespace {

// The usage printed when the section name is missing or unknown, or when there are too many free
// arguments.
const char *const Usage = "appointments oneshot|yearly|monthly|weekly [TESTO] [--field description|notes] "
                          "[--from D --to D] [--month 1-12] [--weekday NOME] [--asc|--desc]  la lista di una sezione";

// Writes one text row: the date in the list's pattern, the times column, the escaped description
// and #key. It adds a mark for each of the suspended and done columns that holds "Y".
void printRow(QTextStream &out, SectionList &list, int r, const QString &pattern, const Regional &regional)
{
    // The date is read from the datefull column and formatted through the regional pattern.
    const QDate date = Query::toDate(list.value(r, QStringLiteral("datefull")));
    out << "  " << regional.format(pattern, date) << "  "
        << timesColumn(list.text(r, QStringLiteral("orario")), list.text(r, QStringLiteral("orario2"))) << "  "
        << printable(list.text(r, QStringLiteral("id"))) << "  #" << list.key(r);
    if (list.text(r, QStringLiteral("sospeso")) == QLatin1String("Y"))
        out << "  (sospeso)";
    if (list.text(r, QStringLiteral("flagfatto")) == QLatin1String("Y"))
        out << "  (svolto)";
    out << "\n";
}

int runList(Context &ctx)
{
    Args args;
    int code = 0;
    const FilterOptions options = sectionFilterOptions();
    // At most two free arguments are allowed: the section name and the search text.
    if (!parseArgs(ctx, options.switches, options.values, args, code) || tooMany(ctx, args, 2, Usage, code))
        return code;
    Kind kind = Kind::OneShot;
    // A missing or unknown section name prints the usage.
    if (args.positional.isEmpty() || !kindFromName(args.positional.front(), &kind))
        return fail(ctx, QStringLiteral("uso: velmora ") + QString::fromUtf8(Usage));
    SectionFilter filter;
    // The second free argument is the search text, empty when it is absent.
    if (!sectionFilterFrom(ctx, kind, args, args.positional.value(1), &filter, code))
        return code;
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    SectionList list(archive->database(), kind);
    // The filter must be set before reload, which builds the rows from it.
    list.setFilter(filter);
    list.reload();
    if (ctx.json) {
        QJsonArray rows;
        // Each JSON row carries every field of the list, read by column position and paired with
        // the names by rowJson.
        const QStringList fields = list.fieldNames();
        for (int r = 0; r < list.count(); ++r) {
            QVector<QVariant> values;
            values.reserve(fields.size());
            for (int c = 0; c < fields.size(); ++c)
                values.append(list.value(r, c));
            rows.append(rowJson(fields, values));
        }
        printJson(ctx, QJsonDocument(rows));
        return 0;
    }
    // The date pattern comes from the stored settings and depends on the section kind.
    const Settings settings = SettingsStore(archive->database()).load();
    const QString pattern = documents::listDatePattern(kind, documents::patternsOf(settings));
    // The count follows the same rule as the other lists: "shown / total" only when the filter
    // leaves rows out.
    ctx.out << kindInfo(kind).sectionCaption << QStringLiteral(": ")
            << (list.count() == list.total() ? QString::number(list.count())
                                             : QStringLiteral("%1 / %2").arg(list.count()).arg(list.total()))
            << "\n";
    for (int r = 0; r < list.count(); ++r)
        printRow(ctx.out, list, r, pattern, ctx.regional);
    ctx.out.flush();
    return 0;
}

// "add", "set" and "delete" as the first word write; any other first word
// is the section to list.
int runAppointments(Context &ctx)
{
    return isWriteAction(ctx.args.value(0)) ? runAppointmentWrite(ctx) : runList(ctx);
}

} // namespace

VELMORA_COMMAND("appointments",
                "appointments oneshot|yearly|monthly|weekly [TESTO] [--field description|notes]\n"
                "       [--from D --to D] [--month 1-12] [--weekday NOME] [--asc|--desc]   la lista di una sezione\n"
                "  appointments add oneshot|yearly|monthly|weekly DESCRIZIONE --date D [--from HH:MM] [--to HH:MM]\n"
                "       [--every-other] [--until D] [--advance] [--note T] [--mode normal|torment|delete-after]\n"
                "                                               un nuovo impegno, come la finestra \"Nuovo\"\n"
                "  appointments set CODIMP [--description T] [le stesse opzioni] [--no-every-other] [--no-advance]\n"
                "       [--until none]                          cambia solo quel che si indica\n"
                "  appointments delete CODIMP                   elimina un impegno",
                runAppointments);

} // namespace vk::cli
