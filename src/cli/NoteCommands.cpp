// The notes from a terminal: "notes" lists them with the query of the "Note"
// tab, "note" shows, adds, exports and imports one with the same code as
// the tab's buttons and dialogs.

#include "cli/CommandArgs.h"
#include "cli/Printable.h"
#include "platform/Clock.h"
#include "notes/NoteFile.h"
#include "notes/NoteList.h"
#include "notes/NoteStore.h"
#include "platform/InputFile.h"
#include "platform/TextCodec.h"
#include "store/Groups.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <optional>

namespace vk::cli {

namespace {

// The usage texts printed when the arguments do not fit the list or the single-note actions.
const char *const ListUsage = "notes [TESTO] [--field all|title|text] [--group G]";
const char *const NoteUsage = "note show CODNOT | note add --title T [--group G] < testo | "
                              "note export CODNOT FILE | note import FILE [--group G] | note delete CODNOT";

// A note's JSON object, keyed by the stored column names; show, add and import print it.
QJsonObject toJson(const Note &n)
{
    return {{QStringLiteral("codnot"), n.codnot},
            {QStringLiteral("id"), n.id},
            {QStringLiteral("note"), n.note},
            {QStringLiteral("gruppo"), n.gruppo}};
}

int runList(Context &ctx)
{
    Args args;
    int code = 0;
    // notes takes no switches, only --field and --group with values, and at most one free
    // argument, the search text.
    const QString field = QStringLiteral("--field"), group = QStringLiteral("--group");
    if (!parseArgs(ctx, {}, {field, group}, args, code) || tooMany(ctx, args, 1, ListUsage, code))
        return code;
    NoteFilter filter;
    // value(0) gives an empty text when no search word is given.
    filter.text = args.positional.value(0);
    filter.group = args.values.value(group);
    if (args.values.contains(field) && !NoteFilter::fieldFromText(args.values.value(field), &filter.field))
        return fail(ctx, QStringLiteral("campo di ricerca non valido: %1 (usa all, title o text)").arg(args.values.value(field)));
    // The archive opens only after the options are checked, so a bad option never touches it.
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    NoteList list;
    list.reload(archive->database(), filter);
    if (ctx.json) {
        // The JSON rows carry the code, title and group but not the note's text.
        QJsonArray rows;
        for (const NoteRow &r : list.rows())
            rows.append(QJsonObject{{QStringLiteral("codnot"), r.codnot},
                                    {QStringLiteral("id"), r.id},
                                    {QStringLiteral("gruppo"), r.gruppo}});
        printJson(ctx, QJsonDocument(rows));
        return 0;
    }
    // The count shows as "shown / total" only when the filter hides some notes, as in "Note: 3 /
    // 10".
    ctx.out << QStringLiteral("Note: %1").arg(list.count() == list.total()
                                                  ? QString::number(list.count())
                                                  : QStringLiteral("%1 / %2").arg(list.count()).arg(list.total()))
            << "\n";
    // The code is right-aligned in six columns. Title and group go through printable, so control
    // characters in them cannot break the row.
    for (const NoteRow &r : list.rows())
        ctx.out << QStringLiteral("  %1  %2").arg(r.codnot, 6).arg(printable(r.id))
                << (r.gruppo.isEmpty() ? QString() : QStringLiteral("  [%1]").arg(printable(r.gruppo))) << "\n";
    ctx.out.flush();
    return 0;
}

// The note named by the second argument ("note show CODNOT", "note export
// CODNOT FILE"); nullopt after printing why not (code: the exit code).
std::optional<Note> noteOfArgs(Context &ctx, const Args &args, int count, const char *usage, int &code)
{
    // count is the exact number of positionals, including the action word: 2 for show, 3 for
    // export.
    if (args.positional.size() != count) {
        code = fail(ctx, QStringLiteral("uso: velmora %1").arg(QLatin1String(usage)));
        return std::nullopt;
    }
    bool ok = false;
    // The code is the second positional; zero, negative numbers and non-numbers are refused before
    // the archive opens.
    const qint64 codnot = args.positional.at(1).toLongLong(&ok);
    if (!ok || codnot <= 0) {
        code = fail(ctx, QStringLiteral("codice di nota non valido: %1").arg(args.positional.at(1)));
        return std::nullopt;
    }
    auto archive = openArchive(ctx, code);
    if (!archive)
        return std::nullopt;
    auto note = NoteStore(archive->database()).find(codnot);
    // A missing note still comes back as nullopt, now with the exit code set by fail.
    if (!note)
        code = fail(ctx, QStringLiteral("nota inesistente: %1").arg(codnot));
    return note;
}

// A new note with the dialogs' rules: the title's first letter, the group
// added to the notes' groups.
qint64 addNote(Database &db, const QString &title, const QString &text, const QString &group)
{
    // The note is inserted first, then a non-empty group is registered among the notes' groups; an
    // empty group adds nothing.
    const qint64 codnot = NoteStore(db).insert(title, text, group);
    if (!group.isEmpty())
        groups::addGroupIfMissing(db, groups::Notes, group);
    return codnot;
}

int reportAdded(Context &ctx, Database &db, qint64 codnot)
{
    // Reads the stored row back, so the report shows the title as the store wrote it. The
    // dereference relies on the note just inserted being found.
    const Note n = *NoteStore(db).find(codnot);
    if (ctx.json)
        printJson(ctx, QJsonDocument(toJson(n)));
    else
        ctx.out << QStringLiteral("Nota %1 \"%2\" inserita.").arg(n.codnot).arg(printable(n.id)) << Qt::endl;
    return 0;
}

int runShow(Context &ctx, const Args &args)
{
    int code = 0;
    const auto note = noteOfArgs(ctx, args, 2, "note show CODNOT", code);
    if (!note)
        return code;
    if (ctx.json) {
        printJson(ctx, QJsonDocument(toJson(*note)));
        return 0;
    }
    // The note's own lines stay lines; everything else that could drive
    // the terminal is escaped.
    ctx.out << QStringLiteral("Titolo: %1\nGruppo: %2\n\n").arg(printable(note->id), printable(note->gruppo))
            << printableLines(note->note);
    // A closing line break is added only when the text lacks one, so the next output starts on its
    // own line.
    if (!note->note.endsWith(QLatin1Char('\n')))
        ctx.out << "\n";
    ctx.out.flush();
    return 0;
}

int runAdd(Context &ctx, const Args &args)
{
    int code = 0;
    // Only the action word may be positional and --title is required; the text itself comes from
    // standard input.
    if (args.positional.size() != 1 || !args.values.contains(QStringLiteral("--title")))
        return fail(ctx, QStringLiteral("uso: velmora note add --title T [--group G] < testo"));
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return fail(ctx, QStringLiteral("non riesco a leggere lo standard input"), 1);
    QByteArray bytes;
    // Each read error has its own message. A text that is too large names the size limit. Other
    // read failures return exit code 1 explicitly.
    switch (notefile::readText(in, bytes)) {
    case notefile::ReadError::None: break;
    case notefile::ReadError::TooLarge:
        return fail(ctx, QStringLiteral("il testo è troppo grande (più di %1)").arg(inputfile::sizeText(notefile::MaxFileBytes)));
    case notefile::ReadError::NotText:
        return fail(ctx, notefile::errorMessage(notefile::ReadError::NotText, QString()));
    default:
        return fail(ctx, QStringLiteral("non riesco a leggere lo standard input"), 1);
    }
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    // The title goes through the store's own rule, given the context's day joined with the current
    // clock time.
    const QString title = NoteStore::titleToStore(args.values.value(QStringLiteral("--title")),
                                                  QDateTime(ctx.today, SystemClock::instance().now().time()));
    // The standard-input bytes are decoded by textcodec, then turned into the editor's form before
    // they are stored.
    const QString text = NoteStore::toEditor(textcodec::decode(bytes).text);
    const qint64 codnot = addNote(archive->database(), title, text, args.values.value(QStringLiteral("--group")));
    return reportAdded(ctx, archive->database(), codnot);
}

int runExport(Context &ctx, const Args &args)
{
    int code = 0;
    const auto note = noteOfArgs(ctx, args, 3, "note export CODNOT FILE", code);
    if (!note)
        return code;
    const qint64 codnot = note->codnot;
    textcodec::Encoding used;
    const QString path = args.positional.at(2);
    // write reports the encoding it chose through used. An empty result means success; any other
    // text is the error, printed with exit code 1.
    const QString error = notefile::write(path, note->note, &used);
    if (!error.isEmpty())
        return fail(ctx, error, 1);
    // Only two names are reported: cp1252 for that encoding, utf-8 for every other.
    const QString encoding = used == textcodec::Encoding::Cp1252 ? QStringLiteral("cp1252") : QStringLiteral("utf-8");
    if (ctx.json)
        printJson(ctx, QJsonDocument(QJsonObject{{QStringLiteral("codnot"), codnot},
                                                 {QStringLiteral("file"), path},
                                                 {QStringLiteral("encoding"), encoding}}));
    else
        ctx.out << QStringLiteral("Nota %1 esportata in %2 (%3).").arg(codnot).arg(printable(path), encoding) << Qt::endl;
    return 0;
}

int runImport(Context &ctx, const Args &args)
{
    int code = 0;
    if (args.positional.size() != 2)
        return fail(ctx, QStringLiteral("uso: velmora note import FILE [--group G]"));
    const QString path = args.positional.at(1);
    // read gives title, text and error together; the archive opens only when the file was read
    // without error.
    const notefile::Imported file = notefile::read(path);
    if (file.error != notefile::ReadError::None)
        return fail(ctx, notefile::errorMessage(file.error, path));
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    // An imported note takes its title from the file and follows the same group rule as add.
    const qint64 codnot = addNote(archive->database(), file.title, file.text, args.values.value(QStringLiteral("--group")));
    return reportAdded(ctx, archive->database(), codnot);
}

int runDelete(Context &ctx, const Args &args)
{
    // Deletion goes through the shared row-delete routine with this action's usage, label and
    // message texts, and a lambda that does the removal.
    return runRowDelete(ctx, args,
                        {QStringLiteral("uso: velmora note delete CODNOT"), QStringLiteral("nota"), QStringLiteral("VLnot80"),
                         QStringLiteral("codnot"), QStringLiteral("nota inesistente: %1"),
                         QStringLiteral("Nota %1 \"%2\" eliminata"), QStringLiteral("id"),
                         [](Database &db, qint64 key) { NoteStore(db).remove(key); }});
}

int runNote(Context &ctx)
{
    Args args;
    int code = 0;
    // Both value options are accepted for every action, and each action checks only what it needs.
    // So --title given to show is parsed and then ignored.
    if (!parseArgs(ctx, {}, {QStringLiteral("--title"), QStringLiteral("--group")}, args, code))
        return code;
    const QString action = args.positional.value(0);
    if (action == QLatin1String("show"))
        return runShow(ctx, args);
    if (action == QLatin1String("add"))
        return runAdd(ctx, args);
    if (action == QLatin1String("export"))
        return runExport(ctx, args);
    if (action == QLatin1String("import"))
        return runImport(ctx, args);
    if (action == QLatin1String("delete"))
        return runDelete(ctx, args);
    // A missing or unknown action prints the full usage.
    return fail(ctx, QStringLiteral("uso: velmora %1").arg(QLatin1String(NoteUsage)));
}

} // namespace

VELMORA_COMMAND("notes", "notes [TESTO] [--field all|title|text] [--group G]   le note, come le elenca la scheda", runList);
VELMORA_COMMAND("note", "note show CODNOT | add --title T [--group G] < testo | export CODNOT FILE | import FILE [--group G]\n"
                        "       | delete CODNOT",
                runNote);

} // namespace vk::cli
