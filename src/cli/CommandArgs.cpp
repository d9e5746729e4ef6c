#include "cli/CommandArgs.h"

#include <QFileInfo>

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
    if (!ctx.workdir.isEmpty() && !QFileInfo(ctx.workdir).isDir()) {
        code = fail(ctx, QStringLiteral("la cartella di lavoro non esiste: %1").arg(ctx.workdir));
        return nullptr;
    }
    auto archive = std::make_unique<CliArchive>(ctx);
    if (!archive->open()) {
        code = archive->exitCode();
        return nullptr;
    }
    return archive;
}

void printJson(Context &ctx, const QJsonDocument &doc)
{
    ctx.out << QString::fromUtf8(doc.toJson(QJsonDocument::Compact)) << Qt::endl;
}

} // namespace vk::cli
