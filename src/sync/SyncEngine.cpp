#include "sync/SyncEngine.h"

#include "contacts/Contact.h"
#include "contacts/ContactImport.h"
#include "contacts/ContactVCard.h"
#include "interchange/CalendarObjects.h"
#include "interchange/CalendarUids.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Uids.h"
#include "sync/DavServer.h"
#include "sync/SyncState.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QSet>

#include <map>
#include <memory>

namespace vk::sync {

QString SyncResult::captionOf(char section)
{
    switch (section) {
    case 'A': return QStringLiteral("Impegni");
    case 'L': return QStringLiteral("Cose da fare");
    case 'C': return QStringLiteral("Contatti");
    default: return {};
    }
}

QString SyncResult::text() const
{
    QStringList lines;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const KindCounts &c = it.value();
        lines << QStringLiteral("%1: inviati %2, ricevuti %3, aggiornati qui %4, aggiornati sul server %5, "
                                "eliminati qui %6, eliminati sul server %7, conflitti %8")
                     .arg(captionOf(it.key()))
                     .arg(c.sent)
                     .arg(c.received)
                     .arg(c.updatedHere)
                     .arg(c.updatedThere)
                     .arg(c.deletedHere)
                     .arg(c.deletedThere)
                     .arg(c.conflicts);
    }
    for (const QString &c : conflicts)
        lines << QStringLiteral("Conflitto: ") + c;
    for (const QString &n : notes)
        lines << QStringLiteral("Nota: ") + n;
    if (dryRun)
        lines << QStringLiteral("Prova: nulla è stato cambiato");
    return lines.join(QLatin1Char('\n'));
}

QJsonObject SyncResult::json() const
{
    QJsonObject o;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const KindCounts &c = it.value();
        const QString key = it.key() == 'A' ? QStringLiteral("appointments")
                            : it.key() == 'L' ? QStringLiteral("todos")
                                              : QStringLiteral("contacts");
        o.insert(key, QJsonObject{{QStringLiteral("sent"), c.sent},
                                  {QStringLiteral("received"), c.received},
                                  {QStringLiteral("updatedHere"), c.updatedHere},
                                  {QStringLiteral("updatedThere"), c.updatedThere},
                                  {QStringLiteral("deletedHere"), c.deletedHere},
                                  {QStringLiteral("deletedThere"), c.deletedThere},
                                  {QStringLiteral("conflicts"), c.conflicts}});
    }
    o.insert(QStringLiteral("conflictList"), QJsonArray::fromStringList(conflicts));
    o.insert(QStringLiteral("notes"), QJsonArray::fromStringList(notes));
    o.insert(QStringLiteral("dryRun"), dryRun);
    o.insert(QStringLiteral("requests"), requests);
    return o;
}

namespace {

// A server object to write.
struct Put {
    char section = 'A';
    qint64 code = 0;          // the row it comes from
    QString href;
    QString etag;             // If-Match; empty: a new object
    QString uid;
    QString fingerprint;      // of the row as read
    bool conflictCopy = false;
    QByteArray data;
    QByteArray remote;        // a conflict's server version
    int conflictLine = -1;    // its line in the result
};

// A server object to bring into the archive.
struct Apply {
    char section = 'A';
    qint64 code = 0;          // the row it goes over; 0: a new one
    QString href;
    QString etag;
    QByteArray data;
};

// A row met under its UID on the server for the first time: when both say
// the same it is only recorded, else it is a conflict.
struct Link {
    char section = 'A';
    qint64 code = 0;
    QString href;
    QString etag;
    QByteArray data;
    QString fingerprint;   // of the row as read
    bool birthday = false; // met by its contact's UID: each copy made its own
};

struct Plan {
    QList<Put> puts;
    QList<Link> links;
    QList<Record> deletesThere;     // DELETE with If-Match
    QList<Apply> applies;
    QList<Record> deletesHere;
    QStringList dropped;            // records gone on both sides
    QList<Record> refreshed;        // records whose fingerprint is brought up to date
};

class CollectionSync {
public:
    CollectionSync(Database &db, DavServer &server, const Collection &c, const SyncOptions &o, SyncResult &result,
                   SharedUids &shared)
        : m_db(db), m_server(server), m_collection(c), m_url(QUrl(c.url)), m_options(o), m_result(result)
    {
        KindOptions ko{o.today, o.advanceDays, o.picsFolder, &shared, c.vcard4};
        for (const QChar s : c.sections)
            m_kinds[s.toLatin1()] = makeKind(s.toLatin1(), db, ko);
    }

    // Reads the server and the archive, and decides.
    void plan()
    {
        SyncState state(m_db);
        const QList<Record> records = state.records(m_collection.code);
        QHash<QString, Record> byHref;
        for (const Record &r : records)
            byHref.insert(r.href, r);
        m_changes = m_server.changes(m_url, m_collection.token);

        QStringList toFetch;
        for (auto it = m_changes.etags.cbegin(); it != m_changes.etags.cend(); ++it) {
            const auto rec = byHref.constFind(it.key());
            if (rec == byHref.cend() || it.value().isEmpty() || rec->etag != it.value())
                toFetch << it.key();
        }
        QSet<QString> removed(m_changes.removed.cbegin(), m_changes.removed.cend());
        if (m_changes.full)
            for (const Record &r : records)
                if (!m_changes.etags.contains(r.href))
                    removed.insert(r.href);
        const QHash<QString, Fetched> fetched = m_server.fetch(m_url, m_collection.addressBook(), toFetch);
        for (const QString &href : toFetch)
            if (!fetched.contains(href) && byHref.contains(href))
                removed.insert(href); // gone between the listing and the reading

        QHash<char, QHash<qint64, QString>> fps;
        for (auto &[section, kind] : m_kinds)
            fps[section] = kind->fingerprints();
        QHash<char, QSet<qint64>> recorded;

        for (const Record &rec : records) {
            if (!m_kinds.count(rec.section)) {
                m_plan.dropped << rec.href;
                continue;
            }
            recorded[rec.section].insert(rec.code);
            const bool remoteGone = removed.contains(rec.href);
            const auto remote = fetched.constFind(rec.href);
            const bool remoteChanged = remote != fetched.cend();
            KindCounts &n = m_result.counts[rec.section];
            if (rec.code == 0) { // held on the server only
                serverOnly(rec, remoteGone, remoteChanged ? &*remote : nullptr, fps, recorded);
                continue;
            }
            const auto local = fps[rec.section].constFind(rec.code);
            const bool localGone = local == fps[rec.section].cend();
            const bool localChanged = !localGone && *local != rec.fingerprint;
            if (remoteGone && localGone) {
                m_plan.dropped << rec.href;
            } else if (remoteGone) {
                if (localChanged) { // changed here, deleted there: sent again
                    m_plan.puts << Put{rec.section, rec.code, rec.href, QString(), rec.uid, *local, false, {}, {}, -1};
                    ++n.sent;
                } else {
                    m_plan.deletesHere << rec;
                    ++n.deletedHere;
                }
            } else if (localGone) {
                if (remoteChanged) { // deleted here, changed there: kept
                    m_plan.applies << Apply{rec.section, 0, rec.href, remote->etag, remote->data};
                    ++n.received;
                } else {
                    m_plan.deletesThere << rec;
                    ++n.deletedThere;
                }
            } else if (localChanged && remoteChanged) {
                conflict(rec, *local, *remote);
            } else if (localChanged) {
                m_plan.puts << Put{rec.section, rec.code, rec.href, rec.etag, rec.uid, *local, false, {}, {}, -1};
                ++n.updatedThere;
            } else if (remoteChanged) {
                m_plan.applies << Apply{rec.section, rec.code, rec.href, remote->etag, remote->data};
                ++n.updatedHere;
            }
        }

        // Objects new on the server; one whose UID names a row of this
        // archive not synced yet is that row (a sync that failed halfway).
        QHash<char, QSet<qint64>> claimed;
        UidStore uids(m_db);
        for (auto it = fetched.cbegin(); it != fetched.cend(); ++it) {
            if (byHref.contains(it.key()))
                continue;
            const char section = ObjectKind::sectionOf(it->data);
            if (!m_kinds.count(section))
                continue;
            qint64 code = 0;
            if (const QString uid = ObjectKind::uidOf(it->data); !uid.isEmpty())
                code = uids.rowOf(UidStore::Section(section), uid).value_or(0);
            if (code && recorded[section].contains(code))
                code = 0;
            bool birthday = false;
            if (!code && section == 'A') {
                code = ownBirthday(it->data, claimed['A']);
                birthday = code != 0;
            }
            if (code) {
                claimed[section].insert(code);
                m_plan.links << Link{section, code, it.key(), it->etag, it->data, fps[section].value(code), birthday};
                continue;
            }
            m_plan.applies << Apply{section, 0, it.key(), it->etag, it->data};
            ++m_result.counts[section].received;
        }

        // Rows new here.
        const QString base = m_url.path(QUrl::FullyEncoded);
        for (auto &[section, kind] : m_kinds) {
            KindCounts &n = m_result.counts[section];
            const QHash<qint64, QString> &rows = fps[section];
            QList<qint64> codes = rows.keys();
            std::sort(codes.begin(), codes.end());
            for (qint64 code : codes) {
                if (recorded[section].contains(code) || claimed[section].contains(code))
                    continue;
                m_plan.puts << Put{section, code, QString(), QString(), QString(), rows.value(code), false, {}, {}, -1};
                ++n.sent;
            }
        }
        settleLinks();
        buildObjects(base);
    }

    // Writes the server; the archive's share waits for commit().
    void write()
    {
        QList<Put> queue = m_plan.puts;
        for (int i = 0; i < queue.size(); ++i) {
            Put p = queue.at(i);
            QString etag;
            const QUrl url = m_server.resolve(m_url, p.href);
            DavServer::Outcome outcome = m_server.put(url, p.data, m_kinds[p.section]->contentType(), p.etag, &etag);
            if (outcome == DavServer::Outcome::Missing) { // deleted meanwhile: made again
                p.etag.clear();
                outcome = m_server.put(url, p.data, m_kinds[p.section]->contentType(), QString(), &etag);
            }
            if (outcome == DavServer::Outcome::PreconditionFailed) {
                const Fetched current = m_server.get(url);
                KindCounts &n = m_result.counts[p.section];
                if (p.conflictCopy || current.data.isEmpty())
                    throw DavError(DavError::Kind::Server, QStringLiteral("Il server rifiuta l'oggetto %1 (412)").arg(p.href));
                if (p.etag.isEmpty()) {
                    // The server holds this UID already: its version wins.
                    m_plan.applies << Apply{p.section, p.code, p.href, current.etag, current.data};
                    --n.sent;
                    ++n.updatedHere;
                } else {
                    // Changed there since it was read: a conflict.
                    --n.updatedThere;
                    const Record rec{0, p.section, p.code, m_collection.code, p.href, p.etag, p.uid, p.fingerprint};
                    conflict(rec, p.fingerprint, current, p.data);
                    queue << m_plan.puts.last();
                }
                continue;
            }
            p.etag = etag;
            m_written << p;
        }
        for (const Record &rec : m_plan.deletesThere) {
            const QUrl url = m_server.resolve(m_url, rec.href);
            if (m_server.remove(url, rec.etag) == DavServer::Outcome::PreconditionFailed) {
                // Changed there after all: the server's version comes back.
                const Fetched current = m_server.get(url);
                KindCounts &n = m_result.counts[rec.section];
                --n.deletedThere;
                if (!current.data.isEmpty()) {
                    m_plan.applies << Apply{rec.section, 0, rec.href, current.etag, current.data};
                    ++n.received;
                    continue;
                }
            }
            m_plan.dropped << rec.href;
        }
        // The new token counts only when it covers nothing but this sync's
        // own writes; else the next sync lists them again, ETags and all.
        if (m_written.isEmpty() && m_plan.deletesThere.isEmpty())
            return;
        m_token = m_changes.token;
        m_keepToken = false;
        if (m_changes.token.isEmpty())
            return;
        const Changes after = m_server.changes(m_url, m_changes.token);
        QHash<QString, QString> ours;
        for (const Put &p : m_written)
            ours.insert(p.href, p.etag);
        bool onlyOurs = true;
        for (auto it = after.etags.cbegin(); it != after.etags.cend(); ++it) {
            if (!ours.contains(it.key())) {
                onlyOurs = false;
                continue;
            }
            for (Put &p : m_written)
                if (p.href == it.key())
                    p.etag = it.value();
        }
        QSet<QString> deleted;
        for (const Record &rec : m_plan.deletesThere)
            deleted.insert(rec.href);
        for (const QString &h : after.removed)
            onlyOurs = onlyOurs && deleted.contains(h);
        if (onlyOurs && !after.full) {
            m_token = after.token;
            m_keepToken = true;
        }
    }

    // The archive's share, inside the caller's transaction.
    void commit()
    {
        SyncState state(m_db);
        for (const QString &href : m_plan.dropped)
            state.remove(m_collection.code, href);
        for (const Record &rec : m_plan.deletesHere) {
            m_kinds[rec.section]->remove(rec.code);
            state.remove(m_collection.code, rec.href);
        }
        for (const Link &l : m_plan.links) {
            const QString uid = ObjectKind::uidOf(l.data);
            m_kinds[l.section]->keepUid(m_db, l.code, uid);
            state.put(Record{0, l.section, l.code, m_collection.code, l.href, l.etag, uid, l.fingerprint});
        }
        for (const Record &rec : m_plan.refreshed)
            state.put(rec);
        for (const Apply &a : m_plan.applies) {
            ObjectKind &kind = *m_kinds[a.section];
            const QString uid = ObjectKind::uidOf(a.data);
            if (a.code && !uid.isEmpty()) // the row goes out under the server's UID from now on
                kind.keepUid(m_db, a.code, uid);
            const qint64 code = kind.apply(a.data, a.code);
            QString fp;
            if (code) {
                fp = kind.fingerprint(code);
            } else if (const QList<qint64> rows = occurrenceRows(uid); !rows.isEmpty()) {
                QHash<qint64, QString> fps;
                for (qint64 r : rows)
                    fps.insert(r, kind.fingerprint(r));
                fp = occurrencesFingerprint(rows, fps);
            }
            state.put(Record{0, a.section, code, m_collection.code, a.href, a.etag, uid, fp});
        }
        for (const Put &p : m_written) {
            ObjectKind &kind = *m_kinds[p.section];
            qint64 code = p.code;
            QString fp = p.fingerprint;
            if (p.conflictCopy) { // the local version, as a row of its own
                code = kind.apply(p.data, 0);
                fp = code ? kind.fingerprint(code) : QString();
            } else {
                kind.keepUid(m_db, code, p.uid);
            }
            state.put(Record{0, p.section, code, m_collection.code, p.href, p.etag, p.uid, fp});
        }
        if (m_keepToken || (m_written.isEmpty() && m_plan.deletesThere.isEmpty()))
            state.saveToken(m_collection.code, m_keepToken ? m_token : m_changes.token, QString());
    }

    // The server's objects of one kind to bring in.
    QList<QByteArray> incoming(char section) const
    {
        QList<QByteArray> out;
        for (const Apply &a : m_plan.applies)
            if (a.section == section)
                out << a.data;
        return out;
    }

private:
    // The other copy's birthday of a contact whose own birthday here was
    // never synced (made from the card before this object came): the two
    // are met as one, as objects under the same UID are.
    qint64 ownBirthday(const QByteArray &object, const QSet<qint64> &claimed)
    {
        const QString contact = calendarobjects::birthdayContact(object);
        if (contact.isEmpty())
            return 0;
        const std::optional<qint64> codcon = UidStore(m_db).rowOf(UidStore::Section::Contact, contact);
        if (!codcon)
            return 0;
        SyncState state(m_db);
        for (const LinkedBirthday &b : ContactStore(m_db).birthdays(*codcon))
            if (!claimed.contains(b.codimp) && !state.synced('A', b.codimp))
                return b.codimp;
        return 0;
    }

    // Both sides changed: the server's version goes over the row, the
    // row's own goes to the server as a new object and comes back as a row
    // of its own, marked "(conflitto)".
    void conflict(const Record &rec, const QString &fingerprint, const Fetched &remote, const QByteArray &local = {})
    {
        KindCounts &n = m_result.counts[rec.section];
        ++n.conflicts;
        ++n.updatedHere;
        m_plan.applies << Apply{rec.section, rec.code, rec.href, remote.etag, remote.data};
        const QString uid = UidStore::newUid();
        Put copy{rec.section, rec.code, hrefFor(uid, rec.section), QString(), uid, fingerprint, true, local,
                 remote.data, int(m_result.conflicts.size())};
        if (!local.isEmpty())
            copy.data = ObjectKind::conflictCopy(local, uid);
        m_plan.puts << copy;
        m_result.conflicts << conflictLine(rec.section, local.isEmpty() ? remote.data : local, remote.data);
    }

    // Named first by the local title (what the user recognises), then by
    // the server's when that differs.
    static QString conflictLine(char section, const QByteArray &local, const QByteArray &remote)
    {
        const QString here = ObjectKind::titleOf(local);
        const QString there = ObjectKind::titleOf(remote);
        const QString named = here == there ? QStringLiteral("\"%1\"").arg(here)
                                            : QStringLiteral("\"%1\" (sul server \"%2\")").arg(here, there);
        return QStringLiteral("%1, %2: cambiato qui e sul server, tenute la versione del server e la copia locale "
                              "\"%3 (conflitto)\"")
            .arg(SyncResult::captionOf(section), named, here);
    }

    QString hrefFor(const QString &uid, char section)
    {
        QString base = m_url.path(QUrl::FullyEncoded);
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        return base + uid + m_kinds[section]->suffix();
    }

    // The objects of every row to send, under their UIDs.
    void buildObjects(const QString &)
    {
        for (auto &[section, kind] : m_kinds) {
            QList<qint64> codes;
            for (const Put &p : m_plan.puts)
                if (p.section == section)
                    codes << p.code;
            QHash<qint64, QString> uids;
            const QHash<qint64, QByteArray> objects = kind->objects(codes, &uids);
            for (Put &p : m_plan.puts) {
                if (p.section != section)
                    continue;
                const QByteArray data = objects.value(p.code);
                if (p.conflictCopy) {
                    // The same change made on both sides (or sent by a sync
                    // that failed afterwards) is no conflict.
                    p.data = ObjectKind::sameContent(data, p.remote) ? QByteArray() : ObjectKind::conflictCopy(data, p.uid);
                    if (!p.data.isEmpty())
                        m_result.conflicts[p.conflictLine] = conflictLine(section, data, p.remote);
                    continue;
                }
                p.data = data;
                if (p.uid.isEmpty())
                    p.uid = uids.value(p.code);
                if (p.href.isEmpty())
                    p.href = hrefFor(p.uid, section);
            }
        }
        // A row that cannot go out (an appointment on no day) stays here.
        QList<int> settled;
        m_plan.puts.removeIf([&](const Put &p) {
            if (!p.data.isEmpty())
                return false;
            KindCounts &n = m_result.counts[p.section];
            if (!p.conflictCopy) {
                --(p.etag.isEmpty() ? n.sent : n.updatedThere);
            } else {
                --n.conflicts;
                --n.updatedHere;
                settled << p.conflictLine;
            }
            return true;
        });
        std::sort(settled.rbegin(), settled.rend());
        for (int line : settled)
            m_result.conflicts.removeAt(line);
    }

    // An event this archive could only take as several one-shot
    // appointments (an expanded rule) is not sent back; its rows are
    // watched as one (the fingerprint of them all), so that a change made
    // to them here is told in the result instead of lost in silence.
    void serverOnly(const Record &rec, bool remoteGone, const Fetched *remote,
                    const QHash<char, QHash<qint64, QString>> &fps, QHash<char, QSet<qint64>> &recorded)
    {
        const QList<qint64> rows = occurrenceRows(rec.uid);
        const QString now = rows.isEmpty() && rec.fingerprint.isEmpty() ? QString() : occurrencesFingerprint(rows, fps.value('A'));
        const bool changedHere = !rec.fingerprint.isEmpty() && now != rec.fingerprint;
        KindCounts &n = m_result.counts[rec.section];
        if (remoteGone) {
            m_plan.dropped << rec.href;
            if (changedHere)
                return; // they stay as rows of their own, sent as new objects
            for (qint64 code : rows) {
                m_plan.deletesHere << Record{0, rec.section, code, m_collection.code, rec.href, {}, {}, {}};
                ++n.deletedHere;
            }
        } else if (remote) {
            m_plan.applies << Apply{rec.section, 0, rec.href, remote->etag, remote->data};
            if (changedHere)
                m_result.notes << QStringLiteral("%1, \"%2\": evento ripetuto del server, diviso qui in impegni "
                                                 "singoli, cambiato qui e sul server: rifatti dalla versione del server")
                                      .arg(SyncResult::captionOf(rec.section), ObjectKind::titleOf(remote->data));
        } else if (now != rec.fingerprint) {
            if (changedHere)
                m_result.notes << QStringLiteral("%1, \"%2\": evento ripetuto del server, diviso qui in impegni "
                                                 "singoli: i cambiamenti fatti qui restano solo qui")
                                      .arg(SyncResult::captionOf(rec.section), occurrenceTitle(rows, rec.href));
            Record r = rec;
            r.fingerprint = now;
            m_plan.refreshed << r;
        }
        for (qint64 code : rows)
            recorded[rec.section].insert(code);
    }

    // The one-shot appointments an expanded server event became here.
    QList<qint64> occurrenceRows(const QString &uid)
    {
        QList<qint64> rows;
        if (uid.isEmpty() || !m_kinds.count('A'))
            return rows;
        for (const CalendarUids::Link &l : CalendarUids(m_db).occurrencesOf(uid))
            if (!l.flag.isEmpty())
                rows << l.codimp;
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    static QString occurrencesFingerprint(const QList<qint64> &rows, const QHash<qint64, QString> &fps)
    {
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (qint64 code : rows)
            h.addData(QStringLiteral("%1:%2\n").arg(code).arg(fps.value(code)).toLatin1());
        return QString::fromLatin1(h.result().toHex());
    }

    QString occurrenceTitle(const QList<qint64> &rows, const QString &href)
    {
        if (!rows.isEmpty()) {
            Query q(m_db);
            q.add(QStringLiteral("SELECT id FROM VLarc66 WHERE codimp = :codimp"));
            q.setInt(QStringLiteral("codimp"), rows.first());
            q.open();
            return q.text(QStringLiteral("id"));
        }
        return ObjectKind::titleOf(m_server.get(m_server.resolve(m_url, href)).data);
    }

    // The rows met under their UIDs that say what the server says are
    // only recorded; the others are conflicts (nothing known of what was
    // synced before): the server's version over the row, the row's own as a
    // copy.
    void settleLinks()
    {
        for (auto &[section, kind] : m_kinds) {
            QList<qint64> codes;
            for (const Link &l : m_plan.links)
                if (l.section == section)
                    codes << l.code;
            if (codes.isEmpty())
                continue;
            QHash<qint64, QString> uids;
            const QHash<qint64, QByteArray> objects = kind->objects(codes, &uids);
            m_plan.links.removeIf([&](const Link &l) {
                if (l.section != section)
                    return false;
                // A birthday each copy made of the same card is met by the
                // contact's UID, not its own, and made on another day.
                QByteArray here = objects.value(l.code);
                QByteArray there = l.data;
                if (l.birthday) {
                    here = ObjectKind::withUid(calendarobjects::withoutNeverDone(here), ObjectKind::uidOf(there));
                    there = calendarobjects::withoutNeverDone(there);
                }
                if (ObjectKind::sameContent(here, there))
                    return false;
                conflict(Record{0, l.section, l.code, m_collection.code, l.href, {}, ObjectKind::uidOf(l.data), l.fingerprint},
                         l.fingerprint, Fetched{l.etag, l.data}, objects.value(l.code));
                return true;
            });
        }
    }

    Database &m_db;
    DavServer &m_server;
    Collection m_collection;
    QUrl m_url;
    const SyncOptions &m_options;
    SyncResult &m_result;
    std::map<char, std::unique_ptr<ObjectKind>> m_kinds;
    Changes m_changes;
    Plan m_plan;
    QList<Put> m_written;
    QString m_token;
    bool m_keepToken = false;
};

// The birthdays received get their contact, now that every card is in; the
// records keep both rows as they are now, so the link is no change to send.
void linkBirthdays(Database &db, const SharedUids &shared)
{
    UidStore ids(db);
    ContactStore contacts(db);
    SyncState state(db);
    const std::unique_ptr<ObjectKind> cards = makeKind('C', db, {});
    for (auto it = shared.birthdayLinks.cbegin(); it != shared.birthdayLinks.cend(); ++it) {
        const std::optional<qint64> codcon = ids.rowOf(UidStore::Section::Contact, it.value());
        if (!codcon)
            continue;
        contacts.linkBirthday(it.key(), *codcon);
        state.refreshFingerprint('A', it.key(),
                                 rowFingerprints(db, QStringLiteral("VLarc66"), QStringLiteral("codimp"), it.key()).value(it.key()));
        // The contact's birthday is part of its card.
        state.refreshFingerprint('C', *codcon, cards->fingerprint(*codcon));
    }
}

// A birthday received before its contact's card (a calendar synced first,
// an address book chosen later) is linked to no contact. The cards coming
// now that want a birthday and name such a contact get that one back
// instead of a new one: the server's objects of the unlinked yearly
// appointments tell which contact each was made for.
void findEarlierBirthdays(Database &db, DavServer &server, const QList<Collection> &collections,
                          const QList<QByteArray> &cards, SharedUids &shared)
{
    QSet<QString> wanting;
    UidStore ids(db);
    ContactStore contacts(db);
    for (const QByteArray &card : cards) {
        const QVector<contactimport::Incoming> in = vcard::read(QString::fromUtf8(card));
        if (in.isEmpty() || !in.first().birthday.isValid() || in.first().uid.isEmpty())
            continue;
        const std::optional<qint64> codcon = ids.rowOf(UidStore::Section::Contact, in.first().uid);
        if (!codcon || contacts.birthdays(*codcon).isEmpty())
            wanting.insert(in.first().uid);
    }
    if (wanting.isEmpty())
        return;
    QHash<qint64, QHash<QString, qint64>> byCollection; // codrac -> href -> codimp
    for (const Record &r : SyncState(db).unlinkedYearly())
        byCollection[r.collection].insert(r.href, r.code);
    for (const Collection &c : collections) {
        const QHash<QString, qint64> rows = byCollection.value(c.code);
        if (rows.isEmpty() || c.addressBook())
            continue;
        const QHash<QString, Fetched> objects = server.fetch(QUrl(c.url), false, rows.keys());
        for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
            const QString contact = calendarobjects::birthdayContact(it->data);
            if (wanting.remove(contact)) // one birthday for each contact
                shared.birthdayLinks.insert(rows.value(it.key()), contact);
        }
    }
}

} // namespace

SyncEngine::SyncEngine(Database &db, DavClient &client, SyncOptions options)
    : m_db(db), m_client(client), m_options(std::move(options))
{
}

SyncResult SyncEngine::run()
{
    SyncResult result;
    result.dryRun = m_options.dryRun;
    SyncState state(m_db);
    const std::optional<Account> account = state.account();
    if (!account)
        throw DavError(DavError::Kind::Protocol, QStringLiteral("Nessun conto di sincronizzazione: usa velmora sync setup"));
    DavServer server(m_client, QUrl(account->server));
    std::vector<std::unique_ptr<CollectionSync>> syncs;
    SharedUids shared;
    // Birthdays (in a calendar) name their contacts (in an address book):
    // the calendars are read first.
    QList<Collection> collections = state.collections();
    std::stable_sort(collections.begin(), collections.end(),
                     [](const Collection &a, const Collection &b) { return !a.addressBook() && b.addressBook(); });
    for (const Collection &c : collections) {
        syncs.push_back(std::make_unique<CollectionSync>(m_db, server, c, m_options, result, shared));
        syncs.back()->plan();
    }
    if (!m_options.dryRun) {
        QList<QByteArray> cards;
        for (auto &s : syncs)
            cards << s->incoming('C');
        findEarlierBirthdays(m_db, server, collections, cards, shared);
        if (m_options.beforeWrites)
            m_options.beforeWrites();
        for (auto &s : syncs)
            s->write();
        inTransaction(m_db, [&] {
            for (auto &s : syncs)
                s->commit();
            linkBirthdays(m_db, shared);
        });
    }
    result.requests = m_client.requestCount();
    return result;
}

} // namespace vk::sync
