// The address book from a terminal: "contacts" lists the contacts exactly
// as the "Contatti" tab would, with the same query builder; "contacts
// export" writes that list to a file, "contacts import" reads one.

#include "cli/CommandArgs.h"
#include "cli/ContactWrite.h"
#include "cli/Printable.h"
#include "contacts/Contact.h"
#include "contacts/ContactCsv.h"
#include "contacts/ContactFile.h"
#include "contacts/ContactFilter.h"
#include "contacts/ContactLinks.h"
#include "contacts/ContactText.h"
#include "contacts/ContactVCard.h"
#include "store/Query.h"

#include <QSaveFile>
#include <QJsonArray>
#include <QJsonObject>

namespace vk::cli {

namespace {

// Given to tooMany, so a second positional word prints this line after "troppi argomenti".
const char *const ListUsage =
    "contacts [TESTO] [--field CAMPO] [--group GRUPPO] [--order name|insertion] [--desc]  rubrica come la scheda Contatti";

const char *const ExportUsage = "contacts export FILE [TESTO] [--layout full|split|vcard] [filtri come contacts]";
const char *const ImportUsage =
    "contacts import FILE [--mode ignore|update|create|merge] [--separator C] [--skip-header] [--group G]\n"
    "       [--delete-all] [--map COLONNA=N[+N[+N]] ...]";

// These options are shared by the listing and the export, so both select contacts in the same way.
const QStringList FilterValues{QStringLiteral("--field"), QStringLiteral("--group"), QStringLiteral("--order")};
const QStringList FilterSwitches{QStringLiteral("--desc")};

// The list filters of the command line; false after printing what is wrong.
bool readFilter(Context &ctx, const Args &args, const QString &text, ContactFilter &f, int &code)
{
    // The search text and the group are taken verbatim, and an absent --group gives an empty
    // group. A field is looked up by its option name; when the name is unknown, every accepted
    // name is listed in the message.
    f.text = text;
    f.group = args.values.value(QStringLiteral("--group"));
    f.descending = args.switches.contains(QStringLiteral("--desc"));
    if (args.values.contains(QStringLiteral("--field"))) {
        const ContactFieldInfo *field = contactFieldByName(args.values.value(QStringLiteral("--field")));
        if (!field) {
            QStringList names;
            for (const ContactFieldInfo &i : contactFields())
                names << i.option;
            code = fail(ctx, QStringLiteral("campo sconosciuto: %1 (usa %2)")
                                 .arg(args.values.value(QStringLiteral("--field")), names.join(QLatin1Char('|'))));
            return false;
        }
        f.field = field->field;
    }
    // Without --order the list is sorted by name.
    const QString order = args.values.value(QStringLiteral("--order"), QStringLiteral("name"));
    if (order == QLatin1String("name")) {
        f.order = ContactFilter::Order::Name;
    } else if (order == QLatin1String("insertion")) {
        f.order = ContactFilter::Order::Insertion;
    } else {
        code = fail(ctx, QStringLiteral("ordine sconosciuto: %1 (usa name|insertion)").arg(order));
        return false;
    }
    return true;
}

// Takes one optional positional word as the search text. It runs the SQL that ContactQuery builds
// for the filter, and loads every linked birthday once into a hash keyed by contact code.
int runList(Context &ctx)
{
    Args args;
    int code = 0;
    if (!parseArgs(ctx, FilterSwitches, FilterValues, args, code) || tooMany(ctx, args, 1, ListUsage, code))
        return code;
    ContactFilter filter;
    if (!readFilter(ctx, args, args.positional.value(0), filter, code))
        return code;
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    Database &db = archive->database();
    const ContactQuery cq(filter);
    Query q(db);
    q.setSql(cq.selectSql());
    cq.bind(q);
    q.open();
    const QHash<qint64, LinkedBirthday> birthdays = ContactStore(db).allBirthdays();
    if (ctx.json) {
        QJsonArray list;
        for (int r = 0; r < q.rowCount(); ++r) {
            QJsonObject o;
            for (int c = 0; c < q.fieldNames().size(); ++c) {
                const QVariant v = q.valueAt(r, c);
                // JSON keys are the column names in lower case, and NULL columns become JSON null.
                o.insert(q.fieldNames().at(c).toLower(), v.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue::fromVariant(v));
            }
            // A contact with no linked birthday, or with an invalid date, gets "birthday": null.
            // Otherwise the date is written in ISO form.
            const auto b = birthdays.constFind(q.valueAt(r, QStringLiteral("codcon")).toLongLong());
            o.insert(QStringLiteral("birthday"), b == birthdays.constEnd() || !b->date.isValid()
                                                     ? QJsonValue(QJsonValue::Null)
                                                     : QJsonValue(b->date.toString(Qt::ISODate)));
            list.append(o);
        }
        printJson(ctx, QJsonDocument(list));
        return 0;
    }
    for (int r = 0; r < q.rowCount(); ++r) {
        QStringList cells;
        // Text output has fixed columns separated by tabs. simplified() turns each inner run of
        // whitespace, line breaks and tabs included, into one space, so each contact stays on one
        // line.
        for (const char *c : {"codcon", "ragsoc", "company", "gruppo", "tel", "mobile", "email"})
            cells << printable(Query::toText(q.valueAt(r, QString::fromLatin1(c))).simplified());
        ctx.out << cells.join(QLatin1Char('\t')) << "\n";
    }
    ctx.out.flush();
    return 0;
}

int runExport(Context &ctx)
{
    Args args;
    int code = 0;
    // The positional words are "export", FILE and an optional search text, and --layout is added
    // to the filter options.
    if (!parseArgs(ctx, FilterSwitches, FilterValues + QStringList{QStringLiteral("--layout")}, args, code) ||
        tooMany(ctx, args, 3, ExportUsage, code))
        return code;
    const QString path = args.positional.value(1);
    if (path.isEmpty())
        return fail(ctx, QStringLiteral("manca il file: velmora %1").arg(QLatin1String(ExportUsage)));
    ContactFilter filter;
    if (!readFilter(ctx, args, args.positional.value(2), filter, code))
        return code;
    const QString layout = args.values.value(QStringLiteral("--layout"), QStringLiteral("full"));
    if (layout != QLatin1String("full") && layout != QLatin1String("split") && layout != QLatin1String("vcard"))
        return fail(ctx, QStringLiteral("formato sconosciuto: %1 (usa full|split|vcard)").arg(layout));
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    // contactcsv::listed takes the same filter as the listing, so the file holds the contacts the
    // listing would show.
    const QVector<Contact> list = contactcsv::listed(archive->database(), filter);
    contacttext::Encoding encoding = contacttext::Encoding::Utf8;
    QByteArray bytes;
    // A vCard file is always UTF-8. The other layouts let encode choose, and the encoding it
    // reports back is named in the answer.
    if (layout == QLatin1String("vcard"))
        bytes = vcard::write(list, vcard::birthdayDates(archive->database()), vcard::uidsFor(archive->database(), list))
                    .toUtf8();
    else
        bytes = contacttext::encode(contactcsv::text(list, layout == QLatin1String("full") ? contactcsv::Layout::Full
                                                                                            : contactcsv::Layout::Split),
                                    &encoding);
    QSaveFile f(path); // a failed write leaves an older file as it was
    // Failing to open, a short write or a failed commit ends with exit code 1 and the file's error
    // text.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return fail(ctx, QStringLiteral("non riesco a scrivere %1: %2").arg(path, f.errorString()), 1);
    const QString enc = encoding == contacttext::Encoding::Utf8 ? QStringLiteral("utf-8") : QStringLiteral("cp1252");
    if (ctx.json) {
        printJson(ctx, QJsonDocument(QJsonObject{{QStringLiteral("exported"), int(list.size())},
                                                 {QStringLiteral("encoding"), enc}}));
    } else {
        ctx.out << list.size() << " contatti esportati (" << enc << ")\n";
        ctx.out.flush();
    }
    return 0;
}

// "--map ragsoc=1+2": the column's slots on the file's 1-based positions.
bool readMap(Context &ctx, const QString &spec, contactcsv::Mapping &m, int &code)
{
    // Without "=", eq is -1: left(-1) gives the whole text as the column and the position list
    // stays empty, so the spec is refused. For example, "ragsoc=1+2" gives slot 0 = position 0 and
    // slot 1 = position 1.
    const qsizetype eq = spec.indexOf(QLatin1Char('='));
    const QString column = spec.left(eq).trimmed().toLower();
    const QStringList positions = eq < 0 ? QStringList() : spec.mid(eq + 1).split(QLatin1Char('+'));
    // The column must be one of the import columns and take one to three positions, each at least
    // 1.
    bool good = contactcsv::importColumns().contains(column) && !positions.isEmpty() && positions.size() <= 3;
    for (int s = 0; good && s < positions.size(); ++s) {
        bool ok = false;
        const int n = positions.at(s).toInt(&ok);
        good = ok && n >= 1;
        if (good)
            m.at(column, s) = n - 1;
    }
    if (!good)
        code = fail(ctx, QStringLiteral("--map non valido: %1 (COLONNA=N[+N[+N]], colonne: %2)")
                             .arg(spec, contactcsv::importColumns().join(QLatin1Char(','))));
    return good;
}

int report(Context &ctx, const contactimport::ImportResult &r, const contactimport::ImportOptions &options);

int runImport(Context &ctx)
{
    // --map may be repeated: taken out before the other options.
    QStringList maps;
    QStringList rest;
    // Every "--map V" pair is pulled out before parseArgs, which would keep only the last value of
    // a repeated option. A trailing "--map" with no value stays in and is refused there as
    // unknown.
    for (int i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args.at(i) == QLatin1String("--map") && i + 1 < ctx.args.size())
            maps << ctx.args.at(++i);
        else
            rest << ctx.args.at(i);
    }
    ctx.args = rest;
    Args args;
    int code = 0;
    // The positional words are "import" and FILE.
    if (!parseArgs(ctx, {QStringLiteral("--skip-header"), QStringLiteral("--delete-all")},
                   {QStringLiteral("--mode"), QStringLiteral("--separator"), QStringLiteral("--group")}, args, code) ||
        tooMany(ctx, args, 2, ImportUsage, code))
        return code;
    const QString path = args.positional.value(1);
    if (path.isEmpty())
        return fail(ctx, QStringLiteral("manca il file: velmora %1").arg(QLatin1String(ImportUsage)));
    contactcsv::ImportOptions options;
    options.today = ctx.today;
    const QStringList modes{QStringLiteral("ignore"), QStringLiteral("update"), QStringLiteral("create"),
                            QStringLiteral("merge")};
    // The default is "ignore". The mode is cast from its position in this list: ignore 0, update
    // 1, create 2, merge 3.
    const QString mode = args.values.value(QStringLiteral("--mode"), modes.first());
    if (!modes.contains(mode))
        return fail(ctx, QStringLiteral("modalità sconosciuta: %1 (usa %2)").arg(mode, modes.join(QLatin1Char('|'))));
    options.mode = contactcsv::Mode(modes.indexOf(mode));
    options.skipFirstLine = args.switches.contains(QStringLiteral("--skip-header"));
    options.deleteAll = args.switches.contains(QStringLiteral("--delete-all"));
    options.addGroup = args.values.value(QStringLiteral("--group"));
    const QString sep = args.values.value(QStringLiteral("--separator"), QStringLiteral(";"));
    // The separator must be exactly one character, so ";;" is refused with exit code 2.
    if (sep.size() != 1)
        return fail(ctx, QStringLiteral("il separatore è un solo carattere: %1").arg(sep));
    contactcsv::Mapping mapping;
    // Every --map is checked before the file is read, so a bad spec fails without touching the
    // file.
    for (const QString &spec : maps)
        if (!readMap(ctx, spec, mapping, code))
            return code;

    contactimport::ContactFile file;
    QString error;
    bool badInput = false;
    // readFile says whether the failure was bad input, giving exit code 2, or something else,
    // giving exit code 1.
    if (!contactimport::readFile(path, file, error, &badInput))
        return fail(ctx, error, badInput ? 2 : 1);
    // A delimited file without --map must be the program's own full export for this separator. The
    // full mapping is then used, and the header line is skipped whether or not --skip-header was
    // given.
    if (!file.vcard && maps.isEmpty()) {
        if (!file.isFullExport(sep.at(0)))
            return fail(ctx, QStringLiteral("il file non è un'esportazione completa: indica le colonne con --map"));
        mapping = contactcsv::Mapping::full();
        options.skipFirstLine = true;
    }
    // A vCard needs no mapping. A delimited file must map at least ragsoc.
    if (!file.vcard && !mapping.nameMapped())
        return fail(ctx, QStringLiteral("Devi associare almeno il campo \"Nome\" (--map ragsoc=N)."));
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    // Only a vCard import gets a pictures folder, taken from the program folder of the archive in
    // use.
    if (file.vcard)
        options.picsFolder = contactlinks::picsFolder(archive->programFolder());
    return report(ctx, contactimport::importFile(archive->database(), file, mapping, sep.at(0), options), options);
}

// JSON always carries every count. Text adds birthdays only when there are some, and deletions
// only when --delete-all was given.
int report(Context &ctx, const contactimport::ImportResult &r, const contactimport::ImportOptions &options)
{
    if (ctx.json) {
        printJson(ctx, QJsonDocument(QJsonObject{{QStringLiteral("inserted"), r.inserted},
                                                 {QStringLiteral("updated"), r.updated},
                                                 {QStringLiteral("skipped"), r.skipped},
                                                 {QStringLiteral("deleted"), r.deleted},
                                                 {QStringLiteral("birthdays"), r.birthdays},
                                                 {QStringLiteral("read"), r.linesRead}}));
    } else {
        ctx.out << "inseriti " << r.inserted << ", aggiornati " << r.updated << ", saltati " << r.skipped;
        if (r.birthdays)
            ctx.out << ", compleanni " << r.birthdays;
        if (options.deleteAll)
            ctx.out << ", eliminati prima " << r.deleted;
        ctx.out << "\n";
        ctx.out.flush();
    }
    return 0;
}

// "export" and "import" as the first word are the two file actions, "add",
// "set" and "delete" write one contact; any other first word is the search
// text.
int runContacts(Context &ctx)
{
    // The first word decides. Any other word, or none at all, runs the listing with that word as
    // its search text.
    const QString first = ctx.args.value(0);
    if (first == QLatin1String("export"))
        return runExport(ctx);
    if (first == QLatin1String("import"))
        return runImport(ctx);
    if (isWriteAction(first))
        return runContactWrite(ctx);
    return runList(ctx);
}

} // namespace

VELMORA_COMMAND("contacts",
                "contacts [TESTO] [--field CAMPO] [--group GRUPPO] [--order name|insertion] [--desc]  la rubrica\n"
                "  contacts export FILE [TESTO] [--layout full|split|vcard] [filtri come sopra]   esporta i contatti elencati\n"
                "  contacts import FILE [--mode ignore|update|create|merge] [--separator C] [--skip-header]\n"
                "       [--group G] [--delete-all] [--map COLONNA=N[+N[+N]] ...]   importa da testo delimitato o vCard\n"
                "  contacts add NOME [--company T] [--tel T] [--mobile T] [--skype T] [--fax T] [--email T] [--web T]\n"
                "       [--address T] [--group G] [--note T] [--birthday D]   un nuovo contatto (e il suo compleanno)\n"
                "  contacts set CODCON [--name T] [le opzioni di add] [--birthday D|none]   cambia solo quel che si indica\n"
                "  contacts delete CODCON                        elimina il contatto e il compleanno collegato",
                runContacts);

} // namespace vk::cli
