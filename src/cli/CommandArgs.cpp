/*
 * Shared helpers for the commands' arguments and answers. parseArgs splits the words after the
 * command name into positional words, switches and options with a value. runWriteAction parses
 * with a section's option lists and dispatches on the first positional word; its delete path goes
 * through runRowDelete. rowCode and strictNumber check row codes. openArchive passes on the exit
 * code CliArchive chose. tableRow and rowJson turn one row into the JSON the commands print, and
 * runRowDelete uses them to read a row before it removes it.
 */
#include "cli/CommandArgs.h"

#include "cli/Printable.h"
#include "store/Query.h"

#include <QRegularExpression>

namespace vk::cli {

bool parseArgs(Context &ctx, const QStringList &switchNames, const QStringList &valueNames, Args &args,
               int &code)
{
    for (int i = 0; i < ctx.args.size(); ++i) {
        const QString a = ctx.args.at(i);
        // --json is taken anywhere after the command name, whether or not the command lists it,
        // and sets the global flag for the whole run.
        if (a == QLatin1String("--json")) {
            ctx.json = true;
        } else if (switchNames.contains(a)) {
            args.switches.insert(a);
        } else if (valueNames.contains(a)) {
            // A valued option as the last word has no value, so this is exit code 2. Otherwise the
            // next word is taken verbatim, even one starting with "--". A repeated option keeps
            // its last value, because QMap::insert replaces.
            if (i + 1 >= ctx.args.size()) {
                code = fail(ctx, QStringLiteral("manca il valore di %1").arg(a));
                return false;
            }
            args.values.insert(a, ctx.args.at(++i));
        } else if (a.startsWith(QLatin1String("--"))) {
            code = fail(ctx, QStringLiteral("opzione sconosciuta: %1").arg(a));
            return false;
        } else {
            args.positional << a;
        }
    }
    return true;
}

bool tooMany(Context &ctx, const Args &args, int max, const char *usage, int &code)
{
    // The sense is the reverse of parseArgs: true means too many were given and the message has
    // already been printed.
    if (args.positional.size() <= max)
        return false;
    code = fail(ctx, QStringLiteral("troppi argomenti: velmora %1").arg(QLatin1String(usage)));
    return true;
}

std::unique_ptr<CliArchive> openArchive(Context &ctx, int &code, bool onlyReads)
{
    // CliArchive refuses a --workdir that does not exist (exit code 2).
    auto archive = std::make_unique<CliArchive>(ctx);
    if (!archive->open(onlyReads)) {
        code = archive->exitCode();
        return nullptr;
    }
    return archive;
}

qint64 strictNumber(const QString &text, bool &ok)
{
    // With at most 18 digits the value always fits a qint64. Leading zeros pass, so "007" reads as
    // 7.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
    ok = digits.match(text).hasMatch();
    return ok ? text.toLongLong() : 0;
}

bool rowCode(Context &ctx, const QString &text, const QString &what, qint64 *key, int &code)
{
    bool ok = false;
    *key = strictNumber(text, ok);
    // "0" matches the pattern but is refused here, because codes start at 1.
    if (ok && *key > 0)
        return true;
    code = fail(ctx, QStringLiteral("codice di %1 non valido: %2").arg(what, text));
    return false;
}

QJsonObject tableRow(Database &db, const QString &table, const QString &keyColumn, qint64 key)
{
    Query q(db);
    // The table and key column are spliced into the SQL text, and only the key is bound as a
    // parameter.
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = :key").arg(table, keyColumn));
    q.setInt(QStringLiteral("key"), key);
    q.open();
    return q.isEmpty() ? QJsonObject() : rowJson(q.fieldNames(), q.rowValues(0));
}

bool isWriteAction(const QString &firstWord)
{
    return firstWord == QLatin1String("add") || firstWord == QLatin1String("set")
           || firstWord == QLatin1String("delete");
}

int runWriteAction(Context &ctx, const WriteActions &actions)
{
    Args args;
    int code = 0;
    if (!parseArgs(ctx, actions.switches, actions.values, args, code))
        return code;
    // value(0) gives an empty string when there are no positional words. Any word other than add
    // or set goes to remove.
    const QString action = args.positional.value(0);
    if (action == QLatin1String("add"))
        return actions.add(ctx, args);
    if (action == QLatin1String("set"))
        return actions.set(ctx, args);
    return actions.remove(ctx, args);
}

int runRowDelete(Context &ctx, const Args &args, const RowDelete &d)
{
    int code = 0;
    qint64 key = 0;
    // delete takes exactly the action word and the code, with no options at all, even though the
    // section's option lists were accepted by parseArgs.
    if (args.positional.size() != 2 || !args.values.isEmpty() || !args.switches.isEmpty())
        return fail(ctx, d.usage);
    if (!rowCode(ctx, args.positional.at(1), d.what, &key, code))
        return code;
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    Database &db = archive->database();
    QJsonObject row = tableRow(db, d.table, d.key, key);
    if (row.isEmpty())
        return fail(ctx, d.missing.arg(key));
    QString tail;
    const QString title = row.value(d.title).toString();
    // extra runs before the removal, so it can still read what the removal takes away. It can also
    // add to the JSON answer and to the text tail.
    if (d.extra)
        d.extra(db, key, row, tail);
    d.remove(db, key);
    if (ctx.json)
        printJson(ctx, QJsonDocument(row));
    else
        ctx.out << d.done.arg(key).arg(printable(title)) << tail << "." << Qt::endl;
    return 0;
}

void printJson(Context &ctx, const QJsonDocument &doc)
{
    ctx.out << QString::fromUtf8(doc.toJson(QJsonDocument::Compact)) << Qt::endl;
}

namespace {
QJsonValue jsonValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    // Integers become JSON numbers through long long. Every other type, dates included, becomes
    // text.
    case QMetaType::ULongLong: return v.toLongLong();
    default: return v.toString();
    }
}
} // namespace

QJsonObject rowJson(const QStringList &fields, const QVector<QVariant> &values)
{
    QJsonObject o;
    for (int i = 0; i < fields.size(); ++i)
        o.insert(fields.at(i), jsonValue(values.value(i)));
    return o;
}

} // namespace vk::cli
