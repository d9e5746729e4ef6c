// The to-do list from a terminal: "todo" lists it with the query of the
// "Lista" tab, "todo add" stores an item as the add dialog does, "todo done"
// is the tab's done switch.

#include "cli/CommandArgs.h"
#include "cli/ListFilters.h"
#include "cli/Printable.h"
#include "store/Query.h"
#include "todo/TodoList.h"
#include "todo/TodoStore.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vk::cli {

namespace {

const char *const ListUsage = "todo [TESTO] [--field description|note] [--state all|done|open] [--group G] "
                              "[--order priority|percent|name|insertion] [--asc|--desc]";

QString numberText(const QVariant &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && !v.isNull() ? QString::number(d) : QStringLiteral("-");
}

void printItem(QTextStream &out, const TodoItem &t)
{
    out << QStringLiteral("  %1  P %2  %3%  %4 %5")
               .arg(t.codtod, 6)
               .arg(numberText(t.priority), 2)
               .arg(numberText(t.percento), 3)
               .arg(t.done() ? QStringLiteral("[X]") : QStringLiteral("[ ]"), printable(t.id));
    if (!t.gruppo.isEmpty())
        out << QStringLiteral("  [%1]").arg(printable(t.gruppo));
    out << "\n";
}

int printRow(Context &ctx, Database &db, qint64 codtod, const QString &message)
{
    Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM VLtod63 WHERE codtod = :codtod"));
    q.setInt(QStringLiteral("codtod"), codtod);
    q.open();
    if (ctx.json)
        printJson(ctx, QJsonDocument(rowJson(q.fieldNames(), q.rowValues(0))));
    else
        ctx.out << printable(message) << Qt::endl;
    return 0;
}

int runList(Context &ctx)
{
    Args args;
    int code = 0;
    const FilterOptions options = todoFilterOptions();
    if (!parseArgs(ctx, options.switches, options.values, args, code) || tooMany(ctx, args, 1, ListUsage, code))
        return code;
    TodoFilter f;
    if (!todoFilterFrom(ctx, args, args.positional.value(0), &f, code))
        return code;
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    TodoList list;
    list.reload(archive->database(), f);
    if (ctx.json) {
        QJsonArray rows;
        for (int r = 0; r < list.count(); ++r)
            rows.append(rowJson(list.fieldNames(), list.values(r)));
        printJson(ctx, QJsonDocument(rows));
        return 0;
    }
    ctx.out << QStringLiteral("Lista: %1").arg(list.count() == list.total()
                                                  ? QString::number(list.count())
                                                  : QStringLiteral("%1 / %2").arg(list.count()).arg(list.total()))
            << "\n";
    for (int r = 0; r < list.count(); ++r)
        printItem(ctx.out, list.item(r));
    ctx.out.flush();
    return 0;
}

int runAdd(Context &ctx)
{
    Args args;
    int code = 0;
    const QString priority = QStringLiteral("--priority"), group = QStringLiteral("--group"),
                  note = QStringLiteral("--note");
    if (!parseArgs(ctx, {}, {priority, group, note}, args, code))
        return code;
    const char *usage = "uso: velmora todo add DESCRIZIONE [--priority N] [--group G] [--note T]";
    if (args.positional.size() != 2)
        return fail(ctx, QString::fromUtf8(usage));
    TodoDraft d;
    d.description = args.positional.at(1);
    d.note = args.values.value(note);
    d.group = args.values.value(group);
    if (d.description.trimmed().isEmpty())
        return fail(ctx, QStringLiteral("la descrizione del compito è vuota"));
    if (d.description.size() > TodoStore::DescriptionMax)
        return fail(ctx, QStringLiteral("la descrizione supera %1 caratteri").arg(TodoStore::DescriptionMax));
    if (d.group.size() > TodoStore::GroupMax)
        return fail(ctx, QStringLiteral("il gruppo supera %1 caratteri").arg(TodoStore::GroupMax));
    if (args.values.contains(priority)) {
        bool ok = false;
        d.priority = args.values.value(priority).toInt(&ok);
        if (!ok || d.priority < TodoStore::PriorityMin || d.priority > TodoStore::PriorityMax)
            return fail(ctx, QStringLiteral("priorità non valida: %1 (da %2 a %3)")
                                 .arg(args.values.value(priority))
                                 .arg(TodoStore::PriorityMin)
                                 .arg(TodoStore::PriorityMax));
    }
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    const qint64 codtod = TodoStore(archive->database()).insert(d);
    return printRow(ctx, archive->database(), codtod,
                    QStringLiteral("Compito %1 \"%2\" inserito.").arg(codtod).arg(TodoStore::descriptionToStore(d.description)));
}

int runDone(Context &ctx)
{
    Args args;
    int code = 0;
    if (!parseArgs(ctx, {}, {}, args, code))
        return code;
    if (args.positional.size() != 2)
        return fail(ctx, QStringLiteral("uso: velmora todo done CODTOD"));
    bool ok = false;
    const qint64 codtod = args.positional.at(1).toLongLong(&ok);
    if (!ok || codtod <= 0)
        return fail(ctx, QStringLiteral("codice di compito non valido: %1").arg(args.positional.at(1)));
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    const auto done = TodoStore(archive->database()).toggleDone(codtod);
    if (!done)
        return fail(ctx, QStringLiteral("compito inesistente: %1").arg(codtod));
    return printRow(ctx, archive->database(), codtod,
                    QStringLiteral("Compito %1: %2.").arg(codtod).arg(*done ? QStringLiteral("svolto al 100%")
                                                                            : QStringLiteral("da svolgere, 0%")));
}

// "add" and "done" as the first word are the two actions; any other first
// word is the search text.
int runTodo(Context &ctx)
{
    const QString first = ctx.args.value(0);
    if (first == QLatin1String("add"))
        return runAdd(ctx);
    if (first == QLatin1String("done"))
        return runDone(ctx);
    return runList(ctx);
}

} // namespace

VELMORA_COMMAND("todo",
                "todo [TESTO] [--field description|note] [--state all|done|open] [--group G]\n"
                "       [--order priority|percent|name|insertion] [--asc|--desc]   la lista delle cose da fare\n"
                "  todo add DESCRIZIONE [--priority 1-99] [--group G] [--note T]     un nuovo compito\n"
                "  todo done CODTOD                             compito svolto si/no",
                runTodo);

} // namespace vk::cli
