/*
 * Keeps the sync's state in three tables. VLsyn20 holds the account, as a single row. VLsyn21
 * holds the chosen collections, each with its sync token and ctag. VLsyn22 has one record per
 * synced object, tying a section and a row code to its collection, href, etag, UID and last
 * fingerprint. saveAccount and saveCollections run their statements in one transaction; the other
 * writers issue a single statement each.
 */
#include "sync/SyncState.h"

#include "store/Database.h"
#include "store/Query.h"

namespace vk::sync {

std::optional<Account> SyncState::account()
{
    Query q(m_db);
    // Only the row with the lowest codacc is read; saveAccount leaves at most one.
    q.add(QStringLiteral("SELECT * FROM VLsyn20 ORDER BY codacc LIMIT 1"));
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    Account a;
    a.server = q.text(QStringLiteral("server"));
    a.user = q.text(QStringLiteral("utente"));
    a.fingerprint = q.text(QStringLiteral("impronta"));
    a.plainHttp = q.boolean(QStringLiteral("http"));
    a.minutes = int(q.integer(QStringLiteral("minuti")));
    a.atStart = q.boolean(QStringLiteral("avvio"));
    a.whileLocked = q.boolean(QStringLiteral("bloccato"));
    a.lastResult = q.text(QStringLiteral("esito"));
    a.lastTime = q.text(QStringLiteral("quando"));
    return a;
}

void SyncState::saveAccount(const Account &a)
{
    inTransaction(m_db, [&] {
        Query q(m_db);
        // Every account row is deleted and the new one inserted in the same transaction, so a
        // failed insert leaves the old account in place.
        q.add(QStringLiteral("DELETE FROM VLsyn20"));
        q.exec();
        q.clear();
        q.add(QStringLiteral("INSERT INTO VLsyn20 (server, utente, impronta, http, minuti, avvio, bloccato, esito, quando)"));
        q.add(QStringLiteral("VALUES (:server, :utente, :impronta, :http, :minuti, :avvio, :bloccato, :esito, :quando)"));
        q.setText(QStringLiteral("server"), a.server);
        q.setText(QStringLiteral("utente"), a.user);
        q.setText(QStringLiteral("impronta"), a.fingerprint);
        q.setBool(QStringLiteral("http"), a.plainHttp);
        q.setInt(QStringLiteral("minuti"), a.minutes);
        q.setBool(QStringLiteral("avvio"), a.atStart);
        q.setBool(QStringLiteral("bloccato"), a.whileLocked);
        q.setText(QStringLiteral("esito"), a.lastResult);
        q.setText(QStringLiteral("quando"), a.lastTime);
        q.exec();
    });
}

void SyncState::saveResult(const QString &text, const QString &time)
{
    Query q(m_db);
    // With no WHERE clause, every account row is updated; with no account, nothing is written and
    // nothing fails.
    q.add(QStringLiteral("UPDATE VLsyn20 SET esito = :esito, quando = :quando"));
    q.setText(QStringLiteral("esito"), text);
    q.setText(QStringLiteral("quando"), time);
    q.exec();
}

QList<Collection> SyncState::collections()
{
    Query q(m_db);
    q.add(QStringLiteral("SELECT * FROM VLsyn21 ORDER BY codrac"));
    q.open();
    QList<Collection> out;
    for (q.first(); !q.eof(); q.next()) {
        Collection c;
        c.code = q.integer(QStringLiteral("codrac"));
        c.url = q.text(QStringLiteral("url"));
        c.name = q.text(QStringLiteral("nome"));
        c.sections = q.text(QStringLiteral("sezioni"));
        // The vCard 4.0 flag is stored as a '4' within the sections text: "C4" reads back as
        // sections "C" with vcard4 true. storedSections does the reverse.
        c.vcard4 = c.sections.contains(QLatin1Char('4'));
        c.sections.remove(QLatin1Char('4'));
        c.token = q.text(QStringLiteral("token"));
        c.ctag = q.text(QStringLiteral("ctag"));
        out << c;
    }
    return out;
}

namespace {

QString storedSections(const Collection &c)
{
    return c.vcard4 ? c.sections + QLatin1Char('4') : c.sections;
}

} // namespace

void SyncState::saveCollections(const QList<Collection> &chosen)
{
    inTransaction(m_db, [&] {
        // The old list is read inside the transaction, before anything changes.
        const QList<Collection> old = collections();
        // Collections are matched by URL. A URL still chosen keeps its codrac, its records and its
        // token, and only its name and sections are rewritten; a URL dropped loses its records and
        // then its row.
        for (const Collection &o : old) {
            bool kept = false;
            for (const Collection &c : chosen)
                kept = kept || c.url == o.url;
            Query q(m_db);
            if (kept) {
                // Same collection: its records stay, its sections may change.
                for (const Collection &c : chosen) {
                    if (c.url != o.url)
                        continue;
                    q.add(QStringLiteral("UPDATE VLsyn21 SET nome = :nome, sezioni = :sezioni WHERE codrac = :codrac"));
                    q.setText(QStringLiteral("nome"), c.name);
                    q.setText(QStringLiteral("sezioni"), storedSections(c));
                    q.setInt(QStringLiteral("codrac"), o.code);
                    q.exec();
                }
                continue;
            }
            // The records go before their collection, so none is left pointing at a missing
            // codrac.
            q.add(QStringLiteral("DELETE FROM VLsyn22 WHERE codrac = :codrac"));
            q.setInt(QStringLiteral("codrac"), o.code);
            q.exec();
            q.clear();
            q.add(QStringLiteral("DELETE FROM VLsyn21 WHERE codrac = :codrac"));
            q.setInt(QStringLiteral("codrac"), o.code);
            q.exec();
        }
        // Only URLs not already stored are inserted, without token or ctag; codrac is not given
        // here but left to the table.
        for (const Collection &c : chosen) {
            bool known = false;
            for (const Collection &o : old)
                known = known || o.url == c.url;
            if (known)
                continue;
            Query q(m_db);
            q.add(QStringLiteral("INSERT INTO VLsyn21 (url, nome, sezioni) VALUES (:url, :nome, :sezioni)"));
            q.setText(QStringLiteral("url"), c.url);
            q.setText(QStringLiteral("nome"), c.name);
            q.setText(QStringLiteral("sezioni"), storedSections(c));
            q.exec();
        }
    });
}

void SyncState::saveToken(qint64 collection, const QString &token, const QString &ctag)
{
    Query q(m_db);
    // The token and the ctag are always replaced together.
    q.add(QStringLiteral("UPDATE VLsyn21 SET token = :token, ctag = :ctag WHERE codrac = :codrac"));
    q.setText(QStringLiteral("token"), token);
    q.setText(QStringLiteral("ctag"), ctag);
    q.setInt(QStringLiteral("codrac"), collection);
    q.exec();
}

namespace {

QList<Record> readRecords(Query &q)
{
    q.open();
    QList<Record> out;
    for (q.first(); !q.eof(); q.next()) {
        Record r;
        r.id = q.integer(QStringLiteral("codogg"));
        const QString s = q.text(QStringLiteral("sezione"));
        // An empty sezione reads as 'A'; any other value reads as its first character.
        r.section = s.isEmpty() ? 'A' : s.at(0).toLatin1();
        r.code = q.integer(QStringLiteral("codice"));
        r.collection = q.integer(QStringLiteral("codrac"));
        r.href = q.text(QStringLiteral("href"));
        r.etag = q.text(QStringLiteral("etag"));
        r.uid = q.text(QStringLiteral("uid"));
        r.fingerprint = q.text(QStringLiteral("impronta"));
        out << r;
    }
    return out;
}

} // namespace

QList<Record> SyncState::records(qint64 collection)
{
    Query q(m_db);
    q.add(QStringLiteral("SELECT * FROM VLsyn22 WHERE codrac = :codrac ORDER BY codogg"));
    q.setInt(QStringLiteral("codrac"), collection);
    return readRecords(q);
}

QList<Record> SyncState::unlinkedYearly()
{
    Query q(m_db);
    // Records of section 'A' with a code above 0 whose VLarc66 row has flag 'Y' and whose dayindex
    // matches no codcon in VLcon63.
    q.add(QStringLiteral("SELECT s.* FROM VLsyn22 s JOIN VLarc66 a ON a.codimp = s.codice"));
    q.add(QStringLiteral("WHERE s.sezione = 'A' AND s.codice > 0 AND a.flag = 'Y'"));
    q.add(QStringLiteral("AND NOT EXISTS (SELECT 1 FROM VLcon63 c WHERE c.codcon = a.dayindex) ORDER BY s.codogg"));
    return readRecords(q);
}

bool SyncState::synced(char section, qint64 code)
{
    Query q(m_db);
    // True when any collection holds a record with this section and code.
    q.add(QStringLiteral("SELECT COUNT(*) AS n FROM VLsyn22 WHERE sezione = :sezione AND codice = :codice"));
    q.setText(QStringLiteral("sezione"), QString(QLatin1Char(section)));
    q.setInt(QStringLiteral("codice"), code);
    q.open();
    return q.integer(QStringLiteral("n")) > 0;
}

void SyncState::put(const Record &r)
{
    Query q(m_db);
    // A new record that clashes with a unique key of the table replaces the old row instead of
    // failing; codogg is not set here.
    q.add(QStringLiteral("INSERT OR REPLACE INTO VLsyn22 (sezione, codice, codrac, href, etag, uid, impronta)"));
    q.add(QStringLiteral("VALUES (:sezione, :codice, :codrac, :href, :etag, :uid, :impronta)"));
    q.setText(QStringLiteral("sezione"), QString(QLatin1Char(r.section)));
    q.setInt(QStringLiteral("codice"), r.code);
    q.setInt(QStringLiteral("codrac"), r.collection);
    q.setText(QStringLiteral("href"), r.href);
    q.setText(QStringLiteral("etag"), r.etag);
    q.setText(QStringLiteral("uid"), r.uid);
    q.setText(QStringLiteral("impronta"), r.fingerprint);
    q.exec();
}

void SyncState::remove(qint64 collection, const QString &href)
{
    Query q(m_db);
    // A record is found by collection and href, so the same href in another collection is left
    // alone.
    q.add(QStringLiteral("DELETE FROM VLsyn22 WHERE codrac = :codrac AND href = :href"));
    q.setInt(QStringLiteral("codrac"), collection);
    q.setText(QStringLiteral("href"), href);
    q.exec();
}

void SyncState::refreshFingerprint(char section, qint64 code, const QString &fingerprint)
{
    Query q(m_db);
    // Every record with this section and code is updated, in whatever collection.
    q.add(QStringLiteral("UPDATE VLsyn22 SET impronta = :impronta WHERE sezione = :sezione AND codice = :codice"));
    q.setText(QStringLiteral("impronta"), fingerprint);
    q.setText(QStringLiteral("sezione"), QString(QLatin1Char(section)));
    q.setInt(QStringLiteral("codice"), code);
    q.exec();
}

} // namespace vk::sync
