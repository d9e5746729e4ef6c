#include "cli/CommandArgs.h"

#include "store/Query.h"

#include <QRegularExpression>

namespace vk::cli {

bool parseArgs(Context &ctx, const QStringList &switchNames, const QStringList &valueNames, Args &args,
               int &code)
{
    for (int i = 0; i < ctx.args.size(); ++i) {
        const QString a = ctx.args.at(i);
        if (a == QLatin1String("--json")) {
            ctx.json = true;
        } else if (switchNames.contains(a)) {
            args.switches.insert(a);
        } else if (valueNames.contains(a)) {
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
    if (args.positional.size() <= max)
        return false;
    code = fail(ctx, QStringLiteral("troppi argomenti: velmora %1").arg(QLatin1String(usage)));
    return true;
}

std::unique_ptr<CliArchive> openArchive(Context &ctx, int &code)
{
    // CliArchive refuses a --workdir that does not exist (exit code 2).
    auto archive = std::make_unique<CliArchive>(ctx);
    if (!archive->open()) {
        code = archive->exitCode();
        return nullptr;
    }
    return archive;
}

qint64 strictNumber(const QString &text, bool &ok)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
    ok = digits.match(text).hasMatch();
    return ok ? text.toLongLong() : 0;
}

bool rowCode(Context &ctx, const QString &text, const QString &what, qint64 *key, int &code)
{
    bool ok = false;
    *key = strictNumber(text, ok);
    if (ok && *key > 0)
        return true;
    code = fail(ctx, QStringLiteral("codice di %1 non valido: %2").arg(what, text));
    return false;
}

QJsonObject tableRow(Database &db, const QString &table, const QString &keyColumn, qint64 key)
{
    Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = :key").arg(table, keyColumn));
    q.setInt(QStringLiteral("key"), key);
    q.open();
    return q.isEmpty() ? QJsonObject() : rowJson(q.fieldNames(), q.rowValues(0));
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
