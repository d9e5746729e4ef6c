// Two-way sync with a CalDAV/CardDAV server from a terminal: "sync setup"
// records the account and the collections, "sync" runs one sync, "sync
// status" tells what is recorded. The password never touches the archive.

#include "cli/CommandArgs.h"
#include "cli/SyncCommand.h"
#include "cli/Printable.h"
#include "contacts/ContactLinks.h"
#include "platform/Clock.h"
#include "store/Settings.h"
#include "sync/DavServer.h"
#include "sync/SyncEngine.h"
#include "sync/SyncPassword.h"
#include "sync/SyncSetup.h"
#include "sync/SyncState.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>

namespace vk::cli {

namespace {

// SetupUsage also appears in the "no account" errors of sync and sync status, pointing the user to
// setup.
const char *const SetupUsage = "sync setup URL --user USER [--calendar NAME] [--tasks NAME] [--addressbook NAME] "
                               "[--trust SHA256] [--allow-http] [--password-stdin]";
// A plain sync takes no positional argument; setup and status are chosen by the first word before
// options are parsed.
const char *const SyncUsage = "sync [--dry-run] [--password-stdin] | sync status";

// The password: from standard input when asked, else the environment, else
// the keyring.
bool findPassword(Context &ctx, const Args &args, const sync::Account &account, QString *password)
{
    // --password-stdin reads one line from standard input without its line end, and even an empty
    // line is returned as the password.
    if (args.switches.contains(QStringLiteral("--password-stdin"))) {
        QTextStream in(stdin);
        *password = in.readLine();
        return true;
    }
    // The first source that yields a password wins: the stdin switch, then the environment
    // variable, then the keyring for this server and user.
    if (sync::password::fromEnvironment(password))
        return true;
    QString why;
    if (sync::password::fromKeyring(account.server, account.user, password, &why))
        return true;
    // The message is printed here because this function has no code out-parameter; callers return
    // 1 themselves.
    ctx.err << "velmora: "
            << printable(QStringLiteral("manca la password: impostala nel portachiavi dalle opzioni, in %1 o con "
                                        "--password-stdin")
                             .arg(QLatin1String(sync::password::EnvironmentVariable)))
            << Qt::endl;
    return false;
}

// A DavError raised while building the client, while choosing collections or during the sync ends
// here, with its message on stderr and exit code 1.
int failSync(Context &ctx, const sync::DavError &e)
{
    ctx.err << "velmora: " << printable(e.message()) << Qt::endl;
    return 1;
}

int runSetup(Context &ctx)
{
    Args args;
    int code = 0;
    const QStringList values{QStringLiteral("--user"), QStringLiteral("--calendar"), QStringLiteral("--tasks"),
                             QStringLiteral("--addressbook"), QStringLiteral("--trust")};
    // tooMany with 1 allows only the server URL as a positional argument.
    if (!parseArgs(ctx, {QStringLiteral("--allow-http"), QStringLiteral("--password-stdin")}, values, args, code)
        || tooMany(ctx, args, 1, SetupUsage, code))
        return code;
    // StrictMode parsing plus the checks below accept only http or https with a host, so
    // "example.org/dav", having no scheme, is refused.
    const QUrl url(args.positional.value(0), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        || url.host().isEmpty())
        return fail(ctx, QStringLiteral("indirizzo del server non valido: velmora %1").arg(QLatin1String(SetupUsage)));
    // An empty --user value counts the same as a missing one.
    if (args.values.value(QStringLiteral("--user")).isEmpty())
        return fail(ctx, QStringLiteral("manca --user: velmora %1").arg(QLatin1String(SetupUsage)));
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    sync::SyncState state(archive->database());
    // The stored account is kept only when both server and user are unchanged; otherwise a fresh
    // Account drops the old fingerprint and plainHttp, so trust given to one server does not carry
    // over to another.
    sync::Account account = state.account().value_or(sync::Account{});
    if (account.server != url.toString() || account.user != args.values.value(QStringLiteral("--user")))
        account = sync::Account{};
    account.server = url.toString();
    account.user = args.values.value(QStringLiteral("--user"));
    if (args.values.contains(QStringLiteral("--trust")))
        account.fingerprint = args.values.value(QStringLiteral("--trust")).toLower().remove(QLatin1Char(':'));
    // plainHttp can only turn on here: once allowed, a later setup for the same server and user
    // without --allow-http keeps it.
    account.plainHttp = account.plainHttp || args.switches.contains(QStringLiteral("--allow-http"));
    QString password;
    // Setup needs the password to reach the server; it goes only to DavClient, and no SyncState
    // call receives it.
    if (!findPassword(ctx, args, account, &password))
        return 1;

    QList<sync::Collection> chosen;
    try {
        // Discovery and the choice of collections sit inside the try, so any DavError stops setup
        // before anything is saved.
        sync::DavClient client({account.user, password}, {account.fingerprint, account.plainHttp});
        sync::DavServer server(client, url);
        chosen = sync::chooseCollections(server, {args.values.value(QStringLiteral("--calendar")),
                                                  args.values.value(QStringLiteral("--tasks")),
                                                  args.values.value(QStringLiteral("--addressbook"))});
    } catch (const sync::DavError &e) {
        return failSync(ctx, e);
    }
    // Account and collections are saved only after chooseCollections returned, so a failed setup
    // leaves what was recorded before untouched.
    state.saveAccount(account);
    state.saveCollections(chosen);
    // The JSON keys are the Italian words the other sync outputs use, one object per chosen
    // collection.
    if (ctx.json) {
        QJsonArray list;
        for (const sync::Collection &c : chosen)
            list.append(QJsonObject{{QStringLiteral("url"), c.url}, {QStringLiteral("nome"), c.name},
                                    {QStringLiteral("sezioni"), c.sections}});
        printJson(ctx, QJsonDocument(QJsonObject{{QStringLiteral("server"), account.server},
                                                 {QStringLiteral("utente"), account.user},
                                                 {QStringLiteral("raccolte"), list}}));
        return 0;
    }
    ctx.out << printable(QStringLiteral("Conto registrato: %1 su %2").arg(account.user, account.server)) << "\n";
    for (const sync::Collection &c : chosen)
        ctx.out << printable(QStringLiteral("  %1: %2 (%3)").arg(c.sections, c.name, c.url)) << "\n";
    ctx.out.flush();
    return 0;
}

int runStatus(Context &ctx)
{
    int code = 0;
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    sync::SyncState state(archive->database());
    const std::optional<sync::Account> account = state.account();
    if (!account)
        return fail(ctx, QStringLiteral("nessun conto di sincronizzazione: velmora %1").arg(QLatin1String(SetupUsage)), 1);
    QJsonArray list;
    QStringList lines{QStringLiteral("Server: %1").arg(account->server), QStringLiteral("Utente: %1").arg(account->user)};
    for (const sync::Collection &c : state.collections()) {
        // Counts the records that state holds for this collection's code.
        const int objects = int(state.records(c.code).size());
        list.append(QJsonObject{{QStringLiteral("url"), c.url}, {QStringLiteral("nome"), c.name},
                                {QStringLiteral("sezioni"), c.sections}, {QStringLiteral("oggetti"), objects}});
        lines << QStringLiteral("  %1: %2, %3 oggetti sincronizzati").arg(c.sections, c.name).arg(objects);
    }
    // An empty lastTime means no sync was ever recorded, and "mai" is shown instead.
    lines << QStringLiteral("Ultima sincronizzazione: %1").arg(account->lastTime.isEmpty() ? QStringLiteral("mai") : account->lastTime);
    // lastResult is the text saved by the last real sync; it is omitted from the text output when
    // empty but always present in the JSON.
    if (!account->lastResult.isEmpty())
        lines << account->lastResult;
    if (ctx.json) {
        printJson(ctx, QJsonDocument(QJsonObject{{QStringLiteral("server"), account->server},
                                                 {QStringLiteral("utente"), account->user},
                                                 {QStringLiteral("raccolte"), list},
                                                 {QStringLiteral("esito"), account->lastResult},
                                                 {QStringLiteral("quando"), account->lastTime}}));
        return 0;
    }
    ctx.out << printableLines(lines.join(QLatin1Char('\n'))) << Qt::endl;
    return 0;
}

} // namespace

int runSyncCommand(Context &ctx)
{
    // Each subcommand word is removed from ctx.args before its handler parses the rest.
    if (!ctx.args.isEmpty() && ctx.args.first() == QLatin1String("setup")) {
        ctx.args.removeFirst();
        return runSetup(ctx);
    }
    if (!ctx.args.isEmpty() && ctx.args.first() == QLatin1String("status")) {
        ctx.args.removeFirst();
        return runStatus(ctx);
    }
    Args args;
    int code = 0;
    if (!parseArgs(ctx, {QStringLiteral("--dry-run"), QStringLiteral("--password-stdin")}, {}, args, code)
        || tooMany(ctx, args, 0, SyncUsage, code))
        return code;
    auto archive = openArchive(ctx, code);
    if (!archive)
        return code;
    Database &db = archive->database();
    sync::SyncState state(db);
    const std::optional<sync::Account> account = state.account();
    if (!account)
        return fail(ctx, QStringLiteral("nessun conto di sincronizzazione: velmora %1").arg(QLatin1String(SetupUsage)), 1);
    const bool dryRun = args.switches.contains(QStringLiteral("--dry-run"));
    const Settings settings = SettingsStore(db).load();
    // When settings.solalettura is set, only --dry-run may go on; a real sync fails here before
    // any password is asked for.
    if (settings.solalettura && !dryRun)
        return fail(ctx, QStringLiteral("archivio in sola lettura: nessuna sincronizzazione"), 1);
    QString password;
    if (!findPassword(ctx, args, *account, &password))
        return 1;
    // today follows --today, advanceDays comes from settings.futuroDays, and the pictures folder
    // is found from the archive's program folder.
    sync::SyncOptions options;
    options.dryRun = dryRun;
    options.today = ctx.today;
    options.advanceDays = settings.futuroDays;
    options.picsFolder = contactlinks::picsFolder(archive->programFolder());
    sync::SyncResult result;
    try {
        sync::DavClient client({account->user, password}, {account->fingerprint, account->plainHttp});
        result = sync::SyncEngine(db, client, options).run();
    } catch (const sync::DavError &e) {
        return failSync(ctx, e);
    }
    // Only a real sync records its result, with the local time as "yyyy-MM-dd hh:mm:ss"; a dry run
    // leaves the last recorded result and time as they were.
    if (!dryRun)
        state.saveResult(result.text(), SystemClock::instance().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    if (ctx.json)
        printJson(ctx, QJsonDocument(result.json()));
    else
        ctx.out << printableLines(result.text()) << Qt::endl;
    return 0;
}

} // namespace vk::cli
