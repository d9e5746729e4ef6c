// The sync with a CalDAV/CardDAV server at size: a first sync of 10 000
// appointments, 2 000 contacts and 1 000 to-dos to an empty Radicale (run on
// a free loopback port for the benchmark), then a sync that finds nothing
// changed, against the plain listing of the collections' ETags (one
// PROPFIND each) in the same run. Prints time and requests of each.
//
//   bench_sync [appointments] [contacts] [to-dos]

#include "AppointmentGenerator.h"

#include "store/Archive.h"
#include "sync/DavServer.h"
#include "sync/SyncEngine.h"
#include "sync/SyncSetup.h"
#include "sync/SyncState.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

#include <cstdio>

using namespace vk;

namespace {

void fillRest(Database &db, int contacts, int todos)
{
    inTransaction(db, [&] {
        Query q(db);
        q.keepPrepared();
        for (int i = 0; i < contacts; ++i) {
            q.setSql(QStringLiteral("INSERT INTO VLcon63 (ragsoc, tel, email, gruppo) VALUES (:n, :t, :e, 'Amici')"));
            q.setText(QStringLiteral("n"), QStringLiteral("Contatto %1").arg(i));
            q.setText(QStringLiteral("t"), QStringLiteral("06 %1").arg(1000000 + i));
            q.setText(QStringLiteral("e"), QStringLiteral("c%1@example.org").arg(i));
            q.exec();
        }
        for (int i = 0; i < todos; ++i) {
            q.setSql(QStringLiteral("INSERT INTO VLtod63 (id, priority, flag, percento) VALUES (:n, :p, 'No', 0)"));
            q.setText(QStringLiteral("n"), QStringLiteral("Compito %1").arg(i));
            q.setInt(QStringLiteral("p"), 1 + i % 99);
            q.exec();
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int appointments = argc > 1 ? atoi(argv[1]) : 10000;
    const int contacts = argc > 2 ? atoi(argv[2]) : 2000;
    const int todos = argc > 3 ? atoi(argv[3]) : 1000;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString script = QStringLiteral(VELMORA_SOURCE_DIR "/tests/sync/radicale.sh");
    const QString serverDir = dir.filePath(QStringLiteral("radicale"));
    if (QProcess::execute(script, {QStringLiteral("start"), serverDir}) != 0)
        return 1;
    QFile urlFile(serverDir + QStringLiteral("/url"));
    urlFile.open(QIODevice::ReadOnly);
    const QString url = QString::fromUtf8(urlFile.readAll()).trimmed();

    bench::SilentArchiveUi ui;
    Archive archive(ui);
    QDir().mkpath(dir.filePath(QStringLiteral("prog")));
    archive.open(dir.filePath(QStringLiteral("prog")));
    Database &db = archive.database();
    bench::generate(db, appointments);
    fillRest(db, contacts, todos);

    const sync::Credentials who{QStringLiteral("anna"), QStringLiteral("segreta-1")};
    sync::SyncState state(db);
    state.saveAccount(sync::Account{url, who.user, {}, false, 0, false, false, {}, {}});
    {
        sync::DavClient client(who, {});
        sync::DavServer server(client, QUrl(url));
        state.saveCollections(sync::chooseCollections(server, {}));
    }
    sync::SyncOptions options;
    options.today = bench::Today;

    auto runSync = [&](const char *what) {
        sync::DavClient client(who, {});
        QElapsedTimer t;
        t.start();
        const sync::SyncResult r = sync::SyncEngine(db, client, options).run();
        const qint64 ms = t.elapsed();
        out << what << ": " << ms << " ms, " << r.requests << " richieste\n" << r.text() << "\n\n";
        out.flush();
        return ms;
    };
    runSync("Prima sincronizzazione");
    const qint64 again = runSync("Sincronizzazione senza cambiamenti");

    // The plain baseline: the ETags of every collection, one PROPFIND each.
    sync::DavClient client(who, {});
    QElapsedTimer t;
    t.start();
    for (const sync::Collection &c : state.collections())
        client.send("PROPFIND", QUrl(c.url),
                    QByteArrayLiteral("<propfind xmlns=\"DAV:\"><prop><getetag/></prop></propfind>"),
                    {{"Depth", "1"}});
    const qint64 listing = t.elapsed();
    out << "Elenco delle ETag (PROPFIND): " << listing << " ms, " << client.requestCount() << " richieste\n";
    out << "Rapporto sincronizzazione invariata / elenco: " << QString::number(double(again) / qMax<qint64>(1, listing), 'f', 2)
        << "\n";
    QProcess::execute(script, {QStringLiteral("stop"), serverDir});
    return 0;
}
