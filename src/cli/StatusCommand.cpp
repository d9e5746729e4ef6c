/*
 * Reports the archive's work folder, its creation report and the row count of each schema table,
 * either as text or as one compact JSON object. The archive is opened through CliArchive, and when
 * opening fails its exit code is returned.
 */
#include "cli/CliArchive.h"
#include "cli/Command.h"
#include "cli/Printable.h"
#include "store/Query.h"
#include "store/Schema.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vk::cli {

namespace {
int status(Context &ctx)
{
    if (!ctx.args.isEmpty())
        return fail(ctx, QStringLiteral("status non vuole argomenti"));
    CliArchive cli(ctx);
    if (!cli.open())
        return cli.exitCode();
    Archive &archive = cli.archive();

    // Runs one COUNT query per table, reusing a single Query with new SQL each time. The table
    // names come from the schema, not from the input.
    QList<QPair<QString, qint64>> counts;
    Query q(archive.database());
    for (const schema::TableDef &t : schema::tables()) {
        q.setSql(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(t.name));
        q.open();
        counts.append({t.name, q.integer(QStringLiteral("n"))});
    }
    const QString folder = QDir::toNativeSeparators(archive.workFolder());

    if (ctx.json) {
        QJsonObject tables;
        for (const auto &c : counts)
            tables.insert(c.first, c.second);
        QJsonObject o;
        o.insert(QStringLiteral("workdir"), folder);
        o.insert(QStringLiteral("report"), QJsonArray::fromStringList(archive.creationReport()));
        o.insert(QStringLiteral("tables"), tables);
        // The compact JSON is written on one line, with the table counts keyed by table name.
        ctx.out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << Qt::endl;
        return 0;
    }
    ctx.out << "Cartella di lavoro: " << printable(folder) << "\n";
    const QStringList report = archive.creationReport();
    // An empty report prints a line saying that no archive was created.
    if (report.isEmpty()) {
        ctx.out << "Rapporto archivi: nessun archivio creato\n";
    } else {
        ctx.out << "Rapporto archivi:\n";
        for (const QString &line : report)
            ctx.out << "  " << printable(line) << "\n";
    }
    ctx.out << "Righe per tabella:\n";
    for (const auto &c : counts)
        ctx.out << "  " << c.first.leftJustified(10) << c.second << "\n";
    ctx.out.flush();
    return 0;
}
} // namespace

VELMORA_COMMAND("status", "status                      cartella di lavoro, rapporto archivi, righe per tabella", status);

} // namespace vk::cli
