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

// The usage printed when the list gets more than one free argument.
const char *const ListUsage = "todo [TESTO] [--field description|note] [--state all|done|open] [--group G] "
                              "[--order priority|percent|name|insertion] [--asc|--desc]";

// Returns the number, or "-" when the value is null or not numeric; a null priority prints as -.
QString numberText(const QVariant &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && !v.isNull() ? QString::number(d) : QStringLiteral("-");
}

void printItem(QTextStream &out, const TodoItem &t)
{
    // The code takes six columns, the priority two and the percent three, followed by the done box
    // and the escaped description.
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
    // Reads the row back by code. Every caller passes a code that was just inserted or was found,
    // so row 0 is expected to exist.
    q.setSql(QStringLiteral("SELECT * FROM VLtod63 WHERE codtod = :codtod"));
    q.setInt(QStringLiteral("codtod"), codtod);
    q.open();
    // JSON mode prints the whole stored row; the text mode prints only the message.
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
    // At most one free argument is allowed, the search text.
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
        // Each JSON row carries the list's fields paired with that row's values.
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

// A number option within the store's rule; false after printing.
bool numberOption(Context &ctx, const Args &args, const QString &name, int *to, int &code)
{
    // An absent option leaves *to unchanged.
    if (!args.values.contains(name))
        return true;
    bool ok = false;
    const QString text = args.values.value(name);
    const qint64 n = strictNumber(text, ok);
    if (!ok || n > 1000) {
        code = fail(ctx, QStringLiteral("numero non valido per %1: %2").arg(name, text));
        return false;
    }
    *to = int(n);
    return true;
}

// The options over a draft, checked as the dialogs check it.
bool applyOptions(Context &ctx, const Args &args, TodoDraft &d, int &code)
{
    // A text option replaces a field only when it is given, so set keeps every field the options
    // do not name.
    const auto text = [&](const char *name, QString &to) {
        if (args.values.contains(QLatin1String(name)))
            to = args.values.value(QLatin1String(name));
    };
    text("--description", d.description);
    text("--note", d.note);
    text("--group", d.group);
    if (!numberOption(ctx, args, QStringLiteral("--priority"), &d.priority, code))
        return false;
    // done follows the percent only when --percent is given: 100 ticks it, 0 to 99 clears it.
    if (args.values.contains(QStringLiteral("--percent"))) {
        if (!numberOption(ctx, args, QStringLiteral("--percent"), &d.percent, code))
            return false;
        d.done = d.percent > 99; // as the dialog's slider ticks "Svolto"
    }
    // The store's check runs on the whole draft after all options are applied, and its message,
    // when there is one, is the error printed.
    const QString problem = TodoStore::problem(d);
    if (!problem.isEmpty()) {
        code = fail(ctx, problem);
        return false;
    }
    return true;
}

// The value options shared by add and set; add refuses --description and --percent among them.
const QStringList WriteOptions{QStringLiteral("--description"), QStringLiteral("--priority"), QStringLiteral("--group"),
                               QStringLiteral("--note"), QStringLiteral("--percent")};

int runAdd(Context &ctx)
{
    Args args;
    int code = 0;
    if (!parseArgs(ctx, {}, WriteOptions, args, code))
        return code;
    const char *usage = "uso: velmora todo add DESCRIZIONE [--priority N] [--group G] [--note T]";
    // Exactly the action word and the description must be given, the description as a positional.
    // A new item cannot be given a percent.
    if (args.positional.size() != 2 || args.values.contains(QStringLiteral("--description"))
        || args.values.contains(QStringLiteral("--percent")))
        return fail(ctx, QString::fromUtf8(usage));
    TodoDraft d;
    d.description = args.positional.at(1);
    if (!applyOptions(ctx, args, d, code))
        return code;
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    const qint64 codtod = TodoStore(archive->database()).insert(d);
    // The message shows the description as the store would write it.
    return printRow(ctx, archive->database(), codtod,
                    QStringLiteral("Compito %1 \"%2\" inserito.").arg(codtod).arg(TodoStore::descriptionToStore(d.description)));
}

// The modify dialog's fields as the stored item gives them.
TodoDraft draftOf(const TodoItem &t)
{
    // Every field of the stored item is copied, attachment and search included, so the update
    // writes back whatever the options leave alone.
    TodoDraft d;
    d.description = t.id;
    d.note = t.note;
    d.priority = t.priorityValue();
    d.group = t.gruppo;
    d.attachment = t.allegato;
    d.search = t.ricerca;
    d.done = t.done();
    d.percent = t.percent();
    return d;
}

int runSet(Context &ctx)
{
    Args args;
    int code = 0;
    qint64 codtod = 0;
    if (!parseArgs(ctx, {}, WriteOptions, args, code))
        return code;
    if (args.positional.size() != 2)
        return fail(ctx, QStringLiteral("uso: velmora todo set CODTOD [--description T] [--priority N] [--group G] "
                                        "[--note T] [--percent 0-100]"));
    // rowCode checks the code text and prints its own error.
    if (!rowCode(ctx, args.positional.at(1), QStringLiteral("compito"), &codtod, code))
        return code;
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    TodoStore store(archive->database());
    const std::optional<TodoItem> item = store.find(codtod);
    if (!item)
        return fail(ctx, QStringLiteral("compito inesistente: %1").arg(codtod));
    TodoDraft d = draftOf(*item);
    if (!applyOptions(ctx, args, d, code))
        return code;
    // The update writes the whole draft back under the same code.
    store.update(codtod, d);
    return printRow(ctx, archive->database(), codtod,
                    QStringLiteral("Compito %1 \"%2\" modificato.").arg(codtod).arg(TodoStore::descriptionToStore(d.description)));
}

int runDelete(Context &ctx)
{
    Args args;
    int code = 0;
    // delete and done accept no options.
    if (!parseArgs(ctx, {}, {}, args, code))
        return code;
    return runRowDelete(ctx, args,
                        {QStringLiteral("uso: velmora todo delete CODTOD"), QStringLiteral("compito"),
                         QStringLiteral("VLtod63"), QStringLiteral("codtod"), QStringLiteral("compito inesistente: %1"),
                         QStringLiteral("Compito %1 \"%2\" eliminato"), QStringLiteral("id"),
                         [](Database &db, qint64 key) { TodoStore(db).remove(key); }});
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
    // Zero, negative numbers and non-numbers are refused before the archive opens.
    const qint64 codtod = args.positional.at(1).toLongLong(&ok);
    if (!ok || codtod <= 0)
        return fail(ctx, QStringLiteral("codice di compito non valido: %1").arg(args.positional.at(1)));
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    // toggleDone gives the new state, or nothing when no item has that code.
    const auto done = TodoStore(archive->database()).toggleDone(codtod);
    if (!done)
        return fail(ctx, QStringLiteral("compito inesistente: %1").arg(codtod));
    return printRow(ctx, archive->database(), codtod,
                    QStringLiteral("Compito %1: %2.").arg(codtod).arg(*done ? QStringLiteral("svolto al 100%")
                                                                            : QStringLiteral("da svolgere, 0%")));
}

// "add", "set", "delete" and "done" as the first word are the actions; any
// other first word is the search text.
int runTodo(Context &ctx)
{
    const QString first = ctx.args.value(0);
    if (first == QLatin1String("add"))
        return runAdd(ctx);
    if (first == QLatin1String("done"))
        return runDone(ctx);
    if (first == QLatin1String("set"))
        return runSet(ctx);
    if (first == QLatin1String("delete"))
        return runDelete(ctx);
    return runList(ctx);
}

} // namespace

VELMORA_COMMAND("todo",
                "todo [TESTO] [--field description|note] [--state all|done|open] [--group G]\n"
                "       [--order priority|percent|name|insertion] [--asc|--desc]   la lista delle cose da fare\n"
                "  todo add DESCRIZIONE [--priority 1-99] [--group G] [--note T]     un nuovo compito\n"
                "  todo set CODTOD [--description T] [--priority 1-99] [--group G] [--note T] [--percent 0-100]\n"
                "                                               cambia solo quel che si indica\n"
                "  todo delete CODTOD                           elimina un compito\n"
                "  todo done CODTOD                             compito svolto si/no",
                runTodo);

} // namespace vk::cli
