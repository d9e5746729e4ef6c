// "velmora backup FILE": the copy of the archive the options' "Backup" writes
// (compacted, whole or not at all), to a file named on the command line.

#include "cli/CommandArgs.h"
#include "cli/Printable.h"
#include "store/BackupRestore.h"

#include <QFileInfo>
#include <QJsonObject>

namespace vk::cli {

namespace {

int runBackup(Context &ctx)
{
    Args args;
    int code = 0;
    const QString force = QStringLiteral("--force");
    if (!parseArgs(ctx, {force}, {}, args, code))
        return code;
    if (args.positional.size() != 1)
        return fail(ctx, QStringLiteral("uso: velmora backup FILE [--force]"));
    const QString target = args.positional.first();
    const QFileInfo info(target);
    // The menu asks before it writes over a file; a script says so with --force.
    if (info.exists() && !info.isFile())
        return fail(ctx, QStringLiteral("\"%1\" non è un file").arg(target));
    if (info.exists() && !args.switches.contains(force))
        return fail(ctx, QStringLiteral("\"%1\" esiste già: aggiungi --force per sovrascriverlo").arg(target));
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    const QString problem = backup::targetProblem(archive->database(), target);
    if (!problem.isEmpty())
        return fail(ctx, problem);
    backup::write(archive->database(), target);
    const QString written = QFileInfo(target).absoluteFilePath();
    if (ctx.json)
        printJson(ctx, QJsonDocument(QJsonObject{{QStringLiteral("file"), written},
                                                 {QStringLiteral("bytes"), QFileInfo(target).size()}}));
    else
        ctx.out << QStringLiteral("Backup scritto in %1.").arg(printable(written)) << Qt::endl;
    return 0;
}

} // namespace

VELMORA_COMMAND("backup", "backup FILE [--force]                         una copia dell'archivio, come \"Backup\"", runBackup);

} // namespace vk::cli
