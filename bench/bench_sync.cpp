// The sync with a CalDAV/CardDAV server at size: 10 000 appointments,
// 2 000 contacts and 1 000 to-dos against a Radicale (run on a free
// loopback port for the benchmark), then a sync that finds nothing changed,
// against the plain listing of the collections' ETags (one PROPFIND each)
// in the same run. Prints time and requests of each.
//
// Radicale's cost per PUT grows with the collection, so by default the
// server's storage is seeded directly with exactly the objects the
// organizer sends (one file per object, named as the sync names it) and the
// first sync is the one of a second copy meeting every object under its UID
// (read, compared and linked; nothing written). --upload makes the first
// sync write every object itself instead (slow at full size).
//
// --server xandikos runs the same against a Xandikos instead (a git-backed
// server whose listings come from its git index, not from reading every
// object); its store is seeded the same way, the files committed into each
// collection's git repository.
//
//   bench_sync [--upload] [--server radicale|xandikos] [appointments] [contacts] [to-dos]

#include "AppointmentGenerator.h"

#include "store/Archive.h"
#include "sync/DavServer.h"
#include "sync/SyncEngine.h"
#include "sync/SyncObjects.h"
#include "sync/SyncSetup.h"
#include "sync/SyncState.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <memory>

#include <sys/resource.h>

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

// Where a server keeps a collection's files: Radicale under its storage
// folder's collection-root, Xandikos in a git work tree per collection.
struct Server {
    QString name;
    QString storage;
    bool git = false;

    QString folder(const QString &collectionUrl) const { return storage + QUrl(collectionUrl).path(); }
};

void commitAll(const QString &folder)
{
    const QStringList who{QStringLiteral("-c"), QStringLiteral("user.name=bench"), QStringLiteral("-c"),
                          QStringLiteral("user.email=bench@localhost"), QStringLiteral("-C"), folder};
    if (QProcess::execute(QStringLiteral("git"), who + QStringList{QStringLiteral("add"), QStringLiteral("-A")}) != 0
        || QProcess::execute(QStringLiteral("git"), who + QStringList{QStringLiteral("commit"), QStringLiteral("-q"),
                                                                      QStringLiteral("-m"), QStringLiteral("seed")})
               != 0)
        qFatal("cannot commit %s", qPrintable(folder));
}

// Writes what the organizer would send of every row straight into the
// collections' folders of the server's storage, and keeps the UIDs the rows
// went out under (as a sync does).
void seed(Database &db, const QList<sync::Collection> &collections, const Server &server)
{
    sync::SharedUids shared;
    const sync::KindOptions ko{bench::Today, 5, {}, &shared};
    inTransaction(db, [&] {
        for (const sync::Collection &c : collections) {
            const QString folder = server.folder(c.url);
            for (const QChar s : c.sections) {
                const std::unique_ptr<sync::ObjectKind> kind = sync::makeKind(s.toLatin1(), db, ko);
                const QList<qint64> codes = kind->fingerprints().keys();
                QHash<qint64, QString> uids;
                const QHash<qint64, QByteArray> objects = kind->objects(codes, &uids);
                for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
                    if (it->isEmpty())
                        continue;
                    const QString uid = uids.value(it.key());
                    kind->keepUid(db, it.key(), uid);
                    QFile f(folder + QLatin1Char('/') + uid + kind->suffix());
                    if (!f.open(QIODevice::WriteOnly) || f.write(*it) != it->size())
                        qFatal("cannot write %s", qPrintable(f.fileName()));
                }
            }
            if (server.git)
                commitAll(folder);
        }
    });
}

qint64 processorMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (qint64(u.ru_utime.tv_sec) + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool upload = args.removeAll(QStringLiteral("--upload")) > 0;
    QString serverName = QStringLiteral("radicale");
    if (const qsizetype at = args.indexOf(QStringLiteral("--server")); at >= 0 && at + 1 < args.size()) {
        serverName = args.takeAt(at + 1);
        args.removeAt(at);
    }
    if (serverName != QLatin1String("radicale") && serverName != QLatin1String("xandikos")) {
        std::fprintf(stderr, "--server: radicale o xandikos\n");
        return 2;
    }
    const int appointments = args.size() > 0 ? args[0].toInt() : 10000;
    const int contacts = args.size() > 1 ? args[1].toInt() : 2000;
    const int todos = args.size() > 2 ? args[2].toInt() : 1000;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString script = QStringLiteral(VELMORA_SOURCE_DIR "/tests/sync/") + serverName + QStringLiteral(".sh");
    const QString serverDir = dir.filePath(serverName);
    const bool xandikos = serverName == QLatin1String("xandikos");
    const Server server{serverName,
                        serverDir + (xandikos ? QStringLiteral("/root") : QStringLiteral("/collections/collection-root")),
                        xandikos};
    if (QProcess::execute(script, {QStringLiteral("start"), serverDir}) != 0)
        return 1;
    // The server stops however the run ends.
    const std::unique_ptr<void, std::function<void(void *)>> stop(
        &dir, [&](void *) { QProcess::execute(script, {QStringLiteral("stop"), serverDir}); });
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
    // Radicale reads a collection it has not seen yet (the seeded one) whole
    // before its first answer, and lists every object for each listing:
    // minutes at full size on a busy machine. The client's own waits hold
    // (a pause within an answer), only the wait for a listing to begin is
    // longer than the program's.
    const int listingTimeoutMs = 30 * 60 * 1000;
    sync::SyncState state(db);
    state.saveAccount(sync::Account{url, who.user, {}, false, 0, false, false, {}, {}});
    try {
        {
            sync::DavClient client(who, {});
            sync::DavServer dav(client, QUrl(url));
            state.saveCollections(sync::chooseCollections(dav, {}));
        }
        sync::SyncOptions options;
        options.today = bench::Today;

        // Wall time, and the processor time of this program alone (the rest
        // is the server's and the waiting for it).
        auto runSync = [&](const char *what) {
            sync::DavClient client(who, {});
            client.setListingTimeoutMs(listingTimeoutMs);
            QElapsedTimer t;
            t.start();
            const qint64 cpu = processorMs();
            const sync::SyncResult r = sync::SyncEngine(db, client, options).run();
            const qint64 ms = t.elapsed();
            out << what << ": " << ms << " ms (di cui questo programma " << processorMs() - cpu << " ms di processore), "
                << r.requests << " richieste\n"
                << r.text() << "\n\n";
            out.flush();
            return ms;
        };
        if (upload) {
            runSync("Prima sincronizzazione (ogni oggetto inviato)");
        } else {
            QElapsedTimer t;
            t.start();
            seed(db, state.collections(), server);
            out << "Oggetti scritti nella cartella del server (" << server.name << "): " << t.elapsed() << " ms\n";
            out.flush();
            runSync("Prima sincronizzazione (copia che ritrova gli stessi oggetti)");
        }
        qint64 again = 0;
        for (int i = 0; i < 3; ++i)
            again += runSync("Sincronizzazione senza cambiamenti");

        // The plain baseline: the ETags of every collection, one PROPFIND each.
        sync::DavClient client(who, {});
        client.setListingTimeoutMs(listingTimeoutMs);
        QElapsedTimer t;
        t.start();
        for (const sync::Collection &c : state.collections()) {
            // Xandikos refuses a body without its type (415).
            const sync::DavResponse r =
                client.send("PROPFIND", QUrl(c.url),
                            QByteArrayLiteral("<propfind xmlns=\"DAV:\"><prop><getetag/></prop></propfind>"),
                            {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}});
            if (!r.ok())
                out << "PROPFIND " << c.url << ": " << r.status << "\n";
        }
        const qint64 listing = t.elapsed();
        out << "Elenco delle ETag (PROPFIND): " << listing << " ms, " << client.requestCount() << " richieste\n";
        out << "Rapporto sincronizzazione invariata (media di 3) / elenco: "
            << QString::number(double(again) / 3 / qMax<qint64>(1, listing), 'f', 2) << "\n";
    } catch (const sync::DavError &e) {
        out << "Errore: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
