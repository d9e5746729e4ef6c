#pragma once

#include "store/Database.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vk {

class AppointmentDraft;

// The rows an import adds for its events, straight on the archive's own
// connection (so inside the import's one transaction), written in batches:
// the rows wait here and go in by multi-row INSERT statements of up to
// batchRows rows, each statement prepared once for its columns and number
// of rows and bound by position. The rows are those AppointmentStore and
// UidStore write, value for value.
//
// Nothing reads or writes the two tables behind this object's back while
// rows wait: whoever does calls flush() first. An appointment's key is
// known before its row is written: the keys go on from the table's own
// sequence, read once inside the transaction, and only this object adds
// appointments while it lives.
//
// A full batch is written by a thread of this object's own while the
// caller goes on reading the next events (the engine's share of an import
// is about half of it). The connection is the archive's: while the thread
// works, any other use of it waits for the thread first (Database::Pending)
// and a statement fails with the thread's error, if it had one. A few
// batches wait at most; the caller waits when they are more.
class ImportStatements : private Database::Pending {
public:
    // Rows per statement: each statement costs the engine's start, a cursor
    // on the table and on each of its indexes and the binding, which 32 rows
    // share as well as 64 or 128 do (measured at 10 000 events), for half
    // the memory of the statements kept.
    static constexpr int BatchRows = 32;

    // outermost: the import's transaction is the connection's only one.
    // The UID rows then go in by INSERT OR ROLLBACK: a row that broke a rule
    // would roll the whole transaction back (as the import does on any
    // error), so the engine keeps no copy of the pages each statement
    // changes to undo it alone (a tenth of the time at 100 000 events).
    // The appointments' statements keep theirs: the functions of the
    // table's indexes could fail halfway through any row.
    ImportStatements(Database &db, bool outermost, int batchRows = BatchRows);
    ~ImportStatements() override;
    ImportStatements(const ImportStatements &) = delete;
    ImportStatements &operator=(const ImportStatements &) = delete;

    // AppointmentStore::insert(): the key the row has once written.
    qint64 insertAppointment(const AppointmentDraft &draft, const QDate &agendaDate);
    // UidStore::keep() of a UID no row holds, for an appointment just made.
    void keepFreshUid(qint64 codimp, const QString &uid);
    // CalendarUids::linkOccurrence().
    void linkOccurrence(const QString &uid, const QDate &giorno, qint64 codimp);
    // Writes the rows that wait (dropped unwritten if this object goes
    // first: the import that made them is then rolled back).
    void flush();

    // An import of many events into an archive that holds fewer
    // appointments (outermost only): the indexes that cost most added one
    // row at a time (AgendaIndexes::builtAfterLargeImports()) are set aside
    // for its length and finish() builds them again. The import reads the
    // appointments only by their keys meanwhile. If this object goes
    // without finish(), the import is rolled back and the indexes with it.
    void writeInBulk(qint64 events);
    // flush(), then the indexes set aside are built again.
    void finish();
    // Fewer events are written as they come.
    static constexpr qint64 BulkFrom = 2000;

private:
    // Batches handed to the thread and not written yet, at most.
    static constexpr size_t MostQueued = 8;

    void addUid(qint64 codimp, const QString &uid, const QByteArray &giorno, const char *tipo);

    struct Value {
        enum class Type : char { Null, Int, Real, Text } type = Type::Null;
        qint64 integer = 0; // the whole number, or where the text starts
        double real = 0;
        int size = 0;       // the text's bytes
    };
    // Rows of one set of columns: their values, the texts' bytes in one block.
    struct Rows {
        QByteArray head;     // INSERT INTO table (columns) VALUES
        QByteArray row;      // (?,?,...)
        int width = 0;       // parameters per row
        std::vector<Value> values;
        QByteArray texts;
    };
    // The rows of one set of columns that wait.
    struct Waiting : Rows {
        QStringList columns;
    };

    static void addText(Rows &r, QStringView text);
    static void addText(Rows &r, const QByteArray &utf8);
    void added(Waiting &w);
    void write(Rows &r);
    int rowsPerStatement(const Rows &r) const;
    sqlite3_stmt *prepared(const QByteArray &sql);
    qint64 nextCodimp();

    // The writing thread.
    void settle(bool rethrow) override;
    void wait() override;
    void hand(Waiting &w);
    void writeHanded();

    std::mutex m_mutex;
    std::condition_variable m_work;   // a batch handed, or the end
    std::condition_variable m_room;   // a batch written
    std::deque<Rows> m_queue;         // handed, not yet taken
    bool m_writing = false;           // one taken, being written
    bool m_ending = false;
    std::exception_ptr m_error;       // the thread's, not yet told
    std::thread m_thread;

    Database &m_db;
    sqlite3 *m_engine = nullptr;
    int m_batchRows = BatchRows;
    bool m_outermost = false;
    QStringList m_setAside; // indexes to build again, by name
    int m_maxParameters = 999;
    qint64 m_lastCodimp = -1; // -1: not read yet
    QHash<QByteArray, sqlite3_stmt *> m_statements; // by their text
    std::vector<Waiting> m_appointments; // one per set of columns
    QHash<size_t, size_t> m_setOf; // a hash of the column names: its place there
    Waiting m_uids; // in the order they came (their keys follow it)
};

} // namespace vk
