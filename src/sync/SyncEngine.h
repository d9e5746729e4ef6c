#pragma once

#include "sync/DavClient.h"
#include "sync/SyncObjects.h"

#include <QDate>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace vk {
class Database;
}

namespace vk::sync {

// What one sync did to one kind of row, on each side.
struct KindCounts {
    int sent = 0;          // new objects written to the server
    int received = 0;      // new rows made from the server's objects
    int updatedHere = 0;   // rows brought up to the server's version
    int updatedThere = 0;  // server objects brought up to the row's
    int deletedHere = 0;
    int deletedThere = 0;
    int conflicts = 0;     // changed on both sides: both versions kept
    bool any() const
    {
        return sent || received || updatedHere || updatedThere || deletedHere || deletedThere || conflicts;
    }
};

struct SyncResult {
    bool dryRun = false;
    QMap<char, KindCounts> counts;  // by section: 'A', 'L', 'C'
    QStringList conflicts;          // one line for each
    QStringList notes;              // what stayed on one side only, and why
    int requests = 0;               // HTTP requests made

    // "Impegni: inviati 2, ricevuti 1, ..." one line per kind, then the
    // conflicts and the notes.
    QString text() const;
    // One object per kind ("appointments", "todos", "contacts") with the
    // counts, the conflicts and the notes.
    QJsonObject json() const;
    static QString captionOf(char section);
};

struct SyncOptions {
    bool dryRun = false;      // tell what would happen, write nothing anywhere
    QDate today;
    int advanceDays = 5;
    QString picsFolder;       // photos of cards received
    // Called once the server's changes are read and before anything is
    // written (the tests change the server there).
    std::function<void()> beforeWrites;
};

// One two-way sync of the chosen collections (SyncState) with the server:
// the server's changes are read, the rows compared with what was last
// synced of them, the server written (If-Match / If-None-Match; a 412 is a
// conflict), and last the archive changed in one transaction. Anything that
// fails before that transaction (the network, the password, a server error)
// throws DavError and leaves the archive exactly as it was.
class SyncEngine {
public:
    SyncEngine(Database &db, DavClient &client, SyncOptions options);
    SyncResult run();

private:
    Database &m_db;
    DavClient &m_client;
    SyncOptions m_options;
};

} // namespace vk::sync
