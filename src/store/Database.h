#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace vk {

// The one database of a run: a name ("VKARC") and a file. One connection of
// the SQLite engine, in rollback-journal mode so that the archive
// stays a single file that a user can copy (copies of a running archive go
// through archivecopy, in steps, so they never hold up a writer).
//
// The organizer and the command-line program may use the file at the same
// time: every connection waits for a busy archive (busyTimeoutMs()), every
// transaction takes the write lock at its start (BEGIN IMMEDIATE), so a
// read-then-write never fails half-way, and what the file's own schema holds
// is not trusted (trusted_schema=OFF).
class Database {
public:
    explicit Database(const QString &name = QStringLiteral("VKARC"));
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString name() const { return m_name; }
    QString filePath() const { return m_path; }
    void setFilePath(const QString &path);

    bool fileExists() const;
    // Creates an empty database file; false when the file cannot be written.
    bool createFile();
    // Opens the file; throws DbError when it is not a database or cannot be
    // read, and the busy DbError when another program holds it too long.
    void open();
    void close();
    // For a process about to end: lets go of the connection without taking
    // it apart (the schema read at the opening is thousands of blocks of
    // memory to free one by one); the system gives the file and its read
    // lock back as the process ends. With a transaction under way (or not
    // open) it is close().
    void leaveToExit();
    bool isOpen() const { return m_engine != nullptr; }

    bool tableExists(const QString &table);
    // Column names of a table in creation order.
    QStringList columns(const QString &table);
    // Writes a compacted copy of the whole database into target (replacing
    // it), in steps that never hold up a writer (archivecopy::write()).
    void compactCopyTo(const QString &target);
    // The program's own upper() and lower() on an engine connection (the
    // archive's indexes use them).
    static void registerTextFunctions(sqlite3 *handle);

    // Transactions: scripts and multi-step changes run all or nothing. A
    // transaction holds the write lock from its start; one begun inside
    // another one nests (a savepoint): its rollback undoes only its own
    // changes, its commit leaves them to the outer one.
    void begin();
    void commit();
    void rollback();

    // Changes whenever another connection (another program) commits a change
    // to the file; cheap enough for every clock tick.
    qint64 dataVersion();

    // The number kept in the file's header for its owner (PRAGMA
    // user_version): the layout the archive was last built to.
    int userVersion();
    void setUserVersion(int version);

    // Bounds the connection's page cache to kib (open() sizes it to the
    // archive): for a process that reads the archive once, front to back,
    // and ends.
    void setCacheKiB(int kib);

    // How long a connection waits for an archive another program holds.
    static int busyTimeoutMs();
    // Tests shorten the wait; connections opened afterwards use it.
    static void setBusyTimeoutMs(int ms);

    // Reads share one read transaction from here until endSharedRead(), a
    // write, a transaction begun or close(): each statement would otherwise
    // take and give back the file's read lock on its own, a handful of
    // system calls every time. For a program that reads for a moment and
    // ends (a listing of the command line); never around a wait on the
    // user, since another program's commit waits for it.
    void beginSharedRead();
    void endSharedRead();
    bool inSharedRead() const { return m_sharedRead; }

    // The engine's connection, for code that runs statements itself (it may
    // write: a shared read ends first); null while closed.
    sqlite3 *engine()
    {
        settle(true);
        endSharedRead();
        return m_engine;
    }

    // Statements another thread runs on this connection for a while (an
    // import's rows, written while the next events are read). Every use of
    // the connection from here waits for that thread to be done with it
    // first, and fails with its error if it failed: nothing runs on a
    // transaction the engine may have given up.
    class Pending {
    public:
        virtual ~Pending() = default;
        // Returns when the other thread holds nothing of the connection.
        // Its error, if it had one, is thrown once when rethrow is set;
        // without, it is dropped (a rollback or a close makes it moot).
        virtual void settle(bool rethrow) = 0;
        // The same, its error kept for the next settle().
        virtual void wait() = 0;
    };
    // One at a time; nullptr when that work has ended.
    void setPending(Pending *pending);
    // For a statement let go of outside any Query run (a kept one, as its
    // Query goes): waits for the other thread of its connection, if any.
    static void waitForOthers(sqlite3 *engine);

private:
    friend class Query;

    void settle(bool rethrow)
    {
        if (m_pending)
            m_pending->settle(rethrow);
    }

    QString m_name;
    QString m_path;
    sqlite3 *m_engine = nullptr;
    int m_depth = 0;
    bool m_sharedRead = false;
    Pending *m_pending = nullptr;

    void control(const QString &statement);
    qint64 pragmaNumber(const QString &pragma);
};

// Runs fn inside a transaction: commits when it returns, rolls back and
// rethrows when it throws.
template <typename Fn>
void inTransaction(Database &db, Fn &&fn)
{
    db.begin();
    try {
        fn();
    } catch (...) {
        db.rollback();
        throw;
    }
    db.commit();
}

} // namespace vk
