/*
 * Gathers an import's rows (appointments into VLarc66, UID links into VLuid27) into multi-row
 * INSERT statements and, when the SQLite library has its locks, writes them on one worker thread.
 * Rows wait in a buffer per set of columns: typed values, with texts in one UTF-8 buffer addressed
 * by offset. When a buffer holds a full statement's worth, hand() moves it into a bounded queue
 * that writeHanded() drains. settle() and wait() hold the caller until the worker is idle, and a
 * worker's failure is rethrown at the next hand() or settle(). finish() writes what is left and
 * rebuilds any indexes that writeInBulk() dropped.
 */
#include "interchange/ImportStatements.h"

#include "agenda/AgendaIndexes.h"
#include "agenda/AppointmentDraft.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"

#include <sqlite3.h>

#include <QStringEncoder>

#include <algorithm>
#include <bit>
#include <cstring>

namespace vk {

namespace {

// The statement's text for a number of rows.
QByteArray statementText(const QByteArray &head, const QByteArray &row, int rows)
{
    // For example, a head of "INSERT ... VALUES ", a row of "(?,?)" and 3 rows give "INSERT ...
    // VALUES (?,?),(?,?),(?,?)"; an empty head and a row of "?" give a bare list of placeholders.
    QByteArray sql;
    sql.reserve(head.size() + rows * (row.size() + 1));
    sql += head;
    for (int i = 0; i < rows; ++i) {
        if (i)
            sql += ',';
        sql += row;
    }
    return sql;
}

} // namespace

ImportStatements::ImportStatements(Database &db, bool outermost, int batchRows)
    : m_db(db), m_batchRows(qMax(1, batchRows)), m_outermost(outermost)
{
    m_db.open();
    m_engine = m_db.engine();
    if (!m_engine)
        throw DbError(QStringLiteral("L'archivio non è aperto."));
    // With OR ROLLBACK, a constraint failure on a UID row rolls back the whole transaction, which
    // is only wanted when this object owns the outermost one. The section 'A' is a literal, so
    // each row binds 4 values.
    m_uids.head = outermost ? "INSERT OR ROLLBACK INTO VLuid27 (sezione, codice, uid, giorno, tipo) VALUES "
                            : "INSERT INTO VLuid27 (sezione, codice, uid, giorno, tipo) VALUES ";
    m_uids.row = "('A',?,?,?,?)";
    m_uids.width = 4;
    // The engine's bound on the parameters of one statement.
    const int parameters = sqlite3_limit(m_engine, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    // The 999 fallback is used only when the engine reports no positive limit.
    m_maxParameters = parameters > 0 ? parameters : 999;
}

ImportStatements::~ImportStatements()
{
    if (m_thread.joinable()) {
        {
            // Batches not taken yet are dropped: the import is rolled back.
            const std::lock_guard lock(m_mutex);
            // Setting m_ending makes writeHanded() return at its next wake-up, even if batches are
            // still queued.
            m_ending = true;
            m_queue.clear();
        }
        m_work.notify_all();
        m_thread.join();
        // The worker has been joined, so the database no longer needs to know about this pending
        // writer.
        m_db.setPending(nullptr);
    }
    // The statements are finalized only after the worker has stopped, because it may still be
    // stepping one of them.
    for (sqlite3_stmt *s : std::as_const(m_statements))
        sqlite3_finalize(s);
}

sqlite3_stmt *ImportStatements::prepared(const QByteArray &sql)
{
    // Statements are cached by their exact text. write() produces only a few distinct row counts,
    // so the cache stays small.
    if (sqlite3_stmt *s = m_statements.value(sql))
        return s;
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v3(m_engine, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr)
        != SQLITE_OK) {
        // A failed prepare may still leave a statement behind, so it is finalized before the
        // throw.
        sqlite3_finalize(s);
        throw DbError::fromEngine(m_engine, QString::fromUtf8(sql));
    }
    m_statements.insert(sql, s);
    return s;
}

qint64 ImportStatements::nextCodimp()
{
    if (m_lastCodimp < 0) {
        // The worker may still be writing VLarc66 rows. Waiting for it, and rethrowing any
        // failure, makes the maximum read below final.
        settle(true);
        // What AUTOINCREMENT would give: past the highest key the table held
        // at any time, which the sequence keeps.
        sqlite3_stmt *s = prepared("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'VLarc66'), 0),"
                                   " coalesce((SELECT max(codimp) FROM VLarc66), 0))");
        const int step = sqlite3_step(s);
        // For example, a sequence of 120 and a highest codimp of 95 give 120, so the first key
        // handed out is 121. Later keys are counted here without asking the engine again.
        const qint64 last = step == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_reset(s);
        if (step != SQLITE_ROW)
            throw DbError::fromEngine(m_engine, QString::fromUtf8(sqlite3_sql(s)));
        m_lastCodimp = last;
    }
    return ++m_lastCodimp;
}

void ImportStatements::addText(Rows &r, QStringView text)
{
    // NULL and the empty text alike as NULL, as AppointmentStore binds them.
    Value v;
    if (!text.isEmpty()) {
        QStringEncoder utf8(QStringEncoder::Utf8);
        const qsizetype at = r.texts.size();
        // requiredSpace() is an upper bound, so the buffer is shrunk back to what was actually
        // written. An offset is stored instead of a pointer because the buffer may reallocate.
        r.texts.resize(at + utf8.requiredSpace(text.size()));
        char *end = utf8.appendToBuffer(r.texts.data() + at, text);
        r.texts.resize(end - r.texts.constData());
        v.type = Value::Type::Text;
        v.integer = at;
        v.size = int(r.texts.size() - at);
    }
    r.values.push_back(v);
}

void ImportStatements::addText(Rows &r, const QByteArray &utf8)
{
    Value v;
    if (!utf8.isEmpty()) {
        v.type = Value::Type::Text;
        v.integer = r.texts.size();
        v.size = int(utf8.size());
        r.texts += utf8;
    }
    r.values.push_back(v);
}

qint64 ImportStatements::insertAppointment(const AppointmentDraft &draft, const QDate &agendaDate)
{
    const auto cols = draft.insertColumns(agendaDate);
    // The rows of these columns, found without writing their statement:
    // the names are the program's literals, told apart by where their text
    // lies (a name held elsewhere only costs a look through the sets).
    size_t key = size_t(cols.size());
    // Hashing the names' data pointers is cheap. A hit is still confirmed name by name, because
    // another array holding the same names would give a different key.
    for (const auto &c : cols)
        key = qHashMulti(key, quintptr(c.name.constData()));
    auto sameColumns = [&](const Waiting &w) {
        // A set's first column is always codimp, which is why there is one more column than in
        // cols.
        if (w.columns.size() != cols.size() + 1)
            return false;
        for (qsizetype i = 0; i < cols.size(); ++i)
            if (w.columns.at(i + 1) != cols.at(i).name)
                return false;
        return true;
    };
    Waiting *w = nullptr;
    const auto at = m_setOf.constFind(key);
    if (at != m_setOf.constEnd() && sameColumns(m_appointments.at(*at))) {
        w = &m_appointments[*at];
    } else {
        // On a miss by key, a set with the same names is searched for, and the new key is then
        // mapped to that set.
        const auto found = std::find_if(m_appointments.begin(), m_appointments.end(), sameColumns);
        if (found != m_appointments.end()) {
            m_setOf.insert(key, size_t(found - m_appointments.begin()));
            w = &*found;
        } else {
            // The column names are the program's own.
            Waiting fresh;
            fresh.columns << QStringLiteral("codimp");
            for (const auto &c : cols)
                fresh.columns << c.name;
            fresh.head = "INSERT INTO VLarc66 (" + fresh.columns.join(QLatin1Char(',')).toLatin1() + ") VALUES ";
            fresh.width = int(fresh.columns.size());
            // For 3 columns this gives "(?,?,?)".
            fresh.row = '(' + statementText({}, "?", fresh.width) + ')';
            m_setOf.insert(key, m_appointments.size());
            m_appointments.push_back(std::move(fresh));
            w = &m_appointments.back();
        }
    }
    // The key is taken after the set is chosen, and it is pushed first because codimp heads every
    // set's columns.
    const qint64 codimp = nextCodimp();
    w->values.push_back({Value::Type::Int, codimp, 0, 0});
    for (const auto &c : cols) {
        // As AppointmentStore hands a value to Query: NULL and the empty
        // text alike as NULL, whole numbers and reals as such, anything
        // else as text.
        const QVariant &v = c.value;
        const int type = v.isNull() ? QMetaType::UnknownType : v.metaType().id();
        if (type == QMetaType::Int || type == QMetaType::LongLong)
            w->values.push_back({Value::Type::Int, v.toLongLong(), 0, 0});
        else if (type == QMetaType::Double)
            w->values.push_back({Value::Type::Real, 0, v.toDouble(), 0});
        else if (type == QMetaType::QString)
            addText(*w, *static_cast<const QString *>(v.constData()));
        else if (type != QMetaType::UnknownType)
            addText(*w, v.toString());
        else
            w->values.push_back({});
    }
    added(*w);
    return codimp;
}

void ImportStatements::keepFreshUid(qint64 codimp, const QString &uid)
{
    // An empty day is stored as NULL, as addText() does with every empty text.
    addUid(codimp, uid, {}, "E");
}

void ImportStatements::linkOccurrence(const QString &uid, const QDate &giorno, qint64 codimp)
{
    addUid(codimp, uid, Query::isoDate(giorno).toUtf8(), "G");
}

void ImportStatements::addUid(qint64 codimp, const QString &uid, const QByteArray &giorno, const char *tipo)
{
    m_uids.values.push_back({Value::Type::Int, codimp, 0, 0});
    addText(m_uids, uid);
    addText(m_uids, giorno);
    addText(m_uids, QByteArray::fromRawData(tipo, qsizetype(std::strlen(tipo))));
    added(m_uids);
}

void ImportStatements::added(Waiting &w)
{
    // For example, a width of 4, m_batchRows of 500 and a limit of 32766 parameters give 500 rows
    // per statement, so the buffer is handed at 2000 values.
    if (w.values.size() >= size_t(w.width) * size_t(rowsPerStatement(w)))
        hand(w);
}

int ImportStatements::rowsPerStatement(const Rows &r) const
{
    // For example, a limit of 999 parameters and 30 columns give 33 rows, even when m_batchRows is
    // larger. A width above the limit still gives 1 row.
    return qMax(1, qMin(m_batchRows, m_maxParameters / r.width));
}

void ImportStatements::flush()
{
    // After settle() the worker is idle, so the remaining rows can be written on this thread
    // without racing it.
    settle(true);
    for (Waiting &w : m_appointments)
        write(w);
    write(m_uids);
}

void ImportStatements::writeInBulk(qint64 events)
{
    // Indexes are dropped only once per import, and only for a large one inside the outermost
    // transaction.
    if (!m_outermost || events < BulkFrom || !m_setAside.isEmpty())
        return;
    // The appointments the archive holds, counted up to the import's size.
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM VLarc66 LIMIT :n)"));
    q.setInt(QStringLiteral("n"), events + 1);
    q.open();
    // When the archive already holds more appointments than the import brings, rebuilding the
    // indexes would cost more than keeping them, so nothing is dropped.
    if (q.valueAt(0, 0).toLongLong() > events)
        return;
    Query present(m_db);
    present.setSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = :name"));
    for (const QString &name : AgendaIndexes::builtAfterLargeImports()) {
        present.setText(QStringLiteral("name"), name);
        present.open();
        if (present.isEmpty())
            continue;
        Query drop(m_db);
        drop.setSql(QStringLiteral("DROP INDEX %1").arg(name)); // the program's own name
        drop.exec();
        m_setAside << name;
    }
}

void ImportStatements::finish()
{
    flush();
    // Indexes are rebuilt in the reverse of the order they were dropped in.
    while (!m_setAside.isEmpty()) {
        Query create(m_db);
        create.setSql(AgendaIndexes::statementOf(m_setAside.constLast()));
        create.exec();
        m_setAside.removeLast();
    }
}

void ImportStatements::hand(Waiting &w)
{
    // An engine built without its locks is used by one thread only.
    static const bool threads = sqlite3_threadsafe() != 0;
    // The result is computed once per process, because the library's build does not change while
    // it runs.
    if (!threads) {
        write(w);
        return;
    }
    Rows batch;
    batch.head = w.head;
    batch.row = w.row;
    batch.width = w.width;
    // Swapping hands the buffers to the batch without copying them. Reserving the old sizes spares
    // the next rows from growing the buffers again from empty.
    batch.values.swap(w.values);
    batch.texts.swap(w.texts);
    w.values.reserve(batch.values.size());
    w.texts.reserve(batch.texts.size());
    {
        std::unique_lock lock(m_mutex);
        // This blocks while MostQueued batches are waiting, which bounds the memory that queued
        // rows can take.
        m_room.wait(lock, [&] { return m_queue.size() < MostQueued; });
        if (m_error) {
            // The thread failed: nothing more goes to the engine.
            std::exception_ptr error;
            // Swapping clears the stored error, so it is thrown only once. The batch built above
            // is dropped along with it.
            std::swap(error, m_error);
            std::rethrow_exception(error);
        }
        m_queue.push_back(std::move(batch));
    }
    // The worker is started only with the first batch handed, so an import whose every buffer
    // stays below a statement's worth never starts one.
    if (!m_thread.joinable()) {
        m_db.setPending(this);
        m_thread = std::thread([this] { writeHanded(); });
    }
    m_work.notify_one();
}

void ImportStatements::writeHanded()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [&] { return m_ending || !m_queue.empty(); });
        if (m_ending)
            return;
        Rows batch = std::move(m_queue.front());
        m_queue.pop_front();
        m_writing = true;
        // The lock is released while writing, so the caller can queue more batches in the
        // meantime.
        lock.unlock();
        std::exception_ptr error;
        try {
            write(batch);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        m_writing = false;
        if (error) {
            // What was handed after it is not written.
            m_error = error;
            // The batches queued after the failure belong to the same import, which is now
            // failing, so they are dropped too.
            m_queue.clear();
        }
        // This wakes both hand(), which waits for room in the queue, and wait(), which waits for
        // the worker to go idle.
        m_room.notify_all();
    }
}

void ImportStatements::settle(bool rethrow)
{
    wait();
    std::exception_ptr error;
    {
        const std::lock_guard lock(m_mutex);
        std::swap(error, m_error);
    }
    // With rethrow false, a stored failure is cleared and discarded.
    if (error && rethrow)
        std::rethrow_exception(error);
}

void ImportStatements::wait()
{
    if (!m_thread.joinable())
        return;
    std::unique_lock lock(m_mutex);
    m_room.wait(lock, [&] { return m_queue.empty() && !m_writing; });
}

void ImportStatements::write(Rows &r)
{
    const size_t width = size_t(r.width);
    const size_t rows = r.values.size() / width;
    const size_t most = size_t(rowsPerStatement(r));
    size_t done = 0;
    while (done < rows) {
        // A full statement, else the largest power of two left: a few
        // statements serve every remainder.
        size_t n = rows - done;
        // For example, with 37 rows and at most 16 per statement, the statements take 16, 16, 4
        // and 1 rows.
        if (n < most)
            n = size_t(1) << (std::bit_width(n) - 1);
        else
            n = most;
        sqlite3_stmt *s = prepared(statementText(r.head, r.row, int(n)));
        int index = 0;
        for (size_t i = done * width; i < (done + n) * width; ++i) {
            const Value &v = r.values[i];
            ++index;
            switch (v.type) {
            case Value::Type::Null: sqlite3_bind_null(s, index); break;
            case Value::Type::Int: sqlite3_bind_int64(s, index, v.integer); break;
            case Value::Type::Real: sqlite3_bind_double(s, index, v.real); break;
            case Value::Type::Text:
                // SQLITE_STATIC is valid because r.texts stays unchanged until the statement has
                // been reset and its bindings cleared below.
                sqlite3_bind_text(s, index, r.texts.constData() + v.integer, v.size, SQLITE_STATIC);
                break;
            }
        }
        const int step = sqlite3_step(s);
        // Resetting and clearing the bindings before any throw leaves the cached statement
        // reusable and stops it from pointing into texts that are about to be cleared.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (step != SQLITE_DONE) {
            r.values.clear();
            r.texts.clear();
            throw DbError::fromEngine(m_engine, QString::fromUtf8(r.head + r.row + " ..."));
        }
        done += n;
    }
    r.values.clear();
    r.texts.clear();
}

} // namespace vk
