#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vk {

class AppointmentDraft;
class Database;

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
class ImportStatements {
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
    ~ImportStatements();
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

private:
    void addUid(qint64 codimp, const QString &uid, const QByteArray &giorno, const char *tipo);

    struct Value {
        enum class Type : char { Null, Int, Real, Text } type = Type::Null;
        qint64 integer = 0;
        double real = 0;
        QByteArray text;
    };
    // The rows of one set of columns that wait.
    struct Waiting {
        QStringList columns;
        QByteArray head;     // INSERT INTO table (columns) VALUES
        QByteArray row;      // (?,?,...)
        int width = 0;       // parameters per row
        std::vector<Value> values;
    };

    void added(Waiting &w);
    void write(Waiting &w);
    int rowsPerStatement(const Waiting &w) const;
    sqlite3_stmt *prepared(const QByteArray &sql);
    qint64 nextCodimp();

    Database &m_db;
    sqlite3 *m_engine = nullptr;
    int m_batchRows = BatchRows;
    int m_maxParameters = 999;
    qint64 m_lastCodimp = -1; // -1: not read yet
    QHash<QByteArray, sqlite3_stmt *> m_statements; // by their text
    std::vector<Waiting> m_appointments; // one per set of columns
    QHash<size_t, size_t> m_setOf; // a hash of the column names: its place there
    Waiting m_uids; // in the order they came (their keys follow it)
};

} // namespace vk
