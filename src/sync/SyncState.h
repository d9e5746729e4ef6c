#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vk {
class Database;
}

namespace vk::sync {

// The account as recorded by "sync setup" (VLsyn20): never a password.
struct Account {
    QString server;
    QString user;
    QString fingerprint;      // a certificate trusted by its SHA-256
    bool plainHttp = false;   // http beyond loopback confirmed
    int minutes = 0;          // automatic sync every N minutes (0: off)
    bool atStart = false;     // and at the organizer's start
    bool whileLocked = false; // also while the password lock is on
    QString lastResult;
    QString lastTime;         // "yyyy-MM-dd hh:mm:ss"
};

// One collection chosen for the sync (VLsyn21); sections holds 'A'
// (appointments), 'L' (to-dos) or 'C' (contacts), a calendar holding both
// events and to-dos "AL"; an address book whose server asks for vCard 4.0
// is stored as "C4".
struct Collection {
    qint64 code = 0;
    QString url;
    QString name;
    QString sections;
    QString token;            // the sync-token of the last sync
    QString ctag;
    bool vcard4 = false;      // cards go out as vCard 4.0
    bool addressBook() const { return sections.contains(QLatin1Char('C')); }
};

// One object synced (VLsyn22).
struct Record {
    qint64 id = 0;
    char section = 'A';
    qint64 code = 0;          // the row; 0 when it is held on the server only
    qint64 collection = 0;
    QString href;
    QString etag;
    QString uid;
    QString fingerprint;      // of the row as last synced
};

// Reading and writing the sync's tables; every value a bound parameter.
class SyncState {
public:
    explicit SyncState(Database &db) : m_db(db) {}

    std::optional<Account> account();
    void saveAccount(const Account &account);
    void saveResult(const QString &text, const QString &time);

    QList<Collection> collections();
    // Replaces the chosen collections (and forgets the records of those
    // no longer chosen).
    void saveCollections(const QList<Collection> &collections);
    void saveToken(qint64 collection, const QString &token, const QString &ctag);

    QList<Record> records(qint64 collection);
    // The records of yearly appointments linked to no contact of this
    // archive (among them birthdays whose card has not come yet).
    QList<Record> unlinkedYearly();
    // Whether the row was ever synced, in any collection.
    bool synced(char section, qint64 code);
    // Inserts or replaces the record of (collection, href).
    void put(const Record &record);
    void remove(qint64 collection, const QString &href);
    // The row changed after it was recorded, by the sync itself.
    void refreshFingerprint(char section, qint64 code, const QString &fingerprint);

private:
    Database &m_db;
};

} // namespace vk::sync
