#include "cli/AgendaListing.h"
#include "platform/Clock.h"
#include "cli/Command.h"
#include "cli/Printable.h"
#include "cli/SyncCommand.h"
#include "platform/ProcessHandover.h"
#include "platform/Regional.h"
#include "store/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace vk::cli {

QList<CommandInfo> &commands()
{
    static QList<CommandInfo> list;
    return list;
}

Registrar::Registrar(const char *name, const char *usage, CommandFn fn, AppFactory makeApp)
{
    commands().append({QString::fromUtf8(name), QString::fromUtf8(usage), fn, makeApp});
}

int fail(Context &ctx, const QString &message, int code)
{
    // Each line escaped, the lines kept apart.
    ctx.err << "velmora: " << printableLines(message) << Qt::endl;
    return code;
}

namespace {
void printUsage(QTextStream &s)
{
    s << "Uso: velmora [--workdir CARTELLA] [--today AAAA-MM-GG] [--json] COMANDO [argomenti]\n\nComandi:\n";
    for (const CommandInfo &c : commands())
        s << "  " << c.usage << "\n";
    s << "\nUn ripristino in attesa (restore.abs nella cartella di lavoro) lo fa solo l'organizer al suo avvio:\n"
         "velmora lo segnala e lavora sull'archivio in uso.\n";
    s.flush();
}

// The commands that draw live in a program of their own, velmora-docs, which
// knows every command: velmora hands it what it does not know itself (and
// the list of commands), so that it never loads the graphics libraries.
// The sync, likewise, runs in velmora-sync, so that no other command loads
// the HTTP, keyring and D-Bus libraries. Both sit beside velmora in a build
// folder and under libexec once installed.
#ifdef VELMORA_HELPERS_FROM_BIN
char **originalArgv = nullptr;

void handOverTo(const char *helper)
{
    const QDir here(QCoreApplication::applicationDirPath());
    const QString name = QString::fromLatin1(helper);
    for (const QString &program : {here.filePath(name),
                                   here.filePath(QStringLiteral(VELMORA_HELPERS_FROM_BIN "/") + name)})
        if (QFileInfo(program).isExecutable())
            vk::process::handOver(program, originalArgv);
}
#endif

void handOverToDocs()
{
#ifdef VELMORA_HELPERS_FROM_BIN
    handOverTo("velmora-docs");
#endif
}

// The application the command of the command line runs under, chosen
// before any exists (the global options are skipped as main reads them).
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    int i = 1;
    while (i < argc && qstrncmp(argv[i], "--", 2) == 0)
        i += qstrcmp(argv[i], "--workdir") == 0 || qstrcmp(argv[i], "--today") == 0 ? 2 : 1;
    if (i < argc) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        for (const CommandInfo &c : commands())
            if (c.name == name && c.makeApp)
                return c.makeApp(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}
} // namespace

#ifdef VELMORA_HELPERS_FROM_BIN
int runSyncCommand(Context &ctx)
{
    handOverTo("velmora-sync");
    return fail(ctx, QStringLiteral("manca il programma velmora-sync"), 1);
}
#endif

} // namespace vk::cli

int main(int argc, char **argv)
{
    using namespace vk::cli;
#ifdef VELMORA_HELPERS_FROM_BIN
    originalArgv = argv;
#endif
    vk::SystemClock::settleZoneForRun();
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora Organizer"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    Context ctx{QString(), false, vk::SystemClock::instance().today(), {}, out, err, vk::Regional::system(),
                vk::SystemClock::instance()};

    QStringList args = QCoreApplication::arguments().mid(1);
    while (!args.isEmpty() && args.front().startsWith(QLatin1String("--"))) {
        const QString opt = args.takeFirst();
        if (opt == QLatin1String("--json")) {
            ctx.json = true;
        } else if (opt == QLatin1String("--workdir") || opt == QLatin1String("--today")) {
            if (args.isEmpty())
                return fail(ctx, QStringLiteral("manca il valore di %1").arg(opt));
            const QString v = args.takeFirst();
            if (opt == QLatin1String("--workdir")) {
                if (v.trimmed().isEmpty())
                    return fail(ctx, QStringLiteral("--workdir vuole il nome di una cartella"));
                ctx.workdir = v;
            } else {
                ctx.today = parseIsoDate(v);
                if (!ctx.today.isValid())
                    return fail(ctx, QStringLiteral("data non valida: %1 (usa AAAA-MM-GG)").arg(v));
            }
        } else if (opt == QLatin1String("--help")) {
            handOverToDocs();
            printUsage(out);
            return 0;
        } else {
            return fail(ctx, QStringLiteral("opzione sconosciuta: %1").arg(opt));
        }
    }
    if (args.isEmpty() || args.front() == QLatin1String("help")) {
        handOverToDocs();
        printUsage(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    ctx.args = args;
    for (const CommandInfo &c : commands()) {
        if (c.name == name) {
            try {
                return c.run(ctx);
            } catch (const vk::DbError &e) {
                return fail(ctx, e.plainMessage(), 1);
            }
        }
    }
    handOverToDocs();
    return fail(ctx, QStringLiteral("comando sconosciuto: %1").arg(name));
}
