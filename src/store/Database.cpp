#include "store/Database.h"

#include "store/ArchiveCopy.h"
#include "store/DbError.h"

#include "store/Query.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace vk {

namespace {
QAtomicInt s_busyTimeoutMs = 5000;

// UPPER() and LOWER() of the engine change only ASCII letters; the
// searches compare Italian text ("Società", "perché") without regard to
// case, so the connection gets versions that know every letter.
void changeCase(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool upper)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QString text = QString::fromUtf8(bytes, sqlite3_value_bytes(argv[0]));
    const QByteArray out = (upper ? text.toUpper() : text.toLower()).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void upperFn(sqlite3_context *ctx, int argc, sqlite3_value **argv) { changeCase(ctx, argc, argv, true); }
void lowerFn(sqlite3_context *ctx, int argc, sqlite3_value **argv) { changeCase(ctx, argc, argv, false); }

void registerTextFunctions(sqlite3 *handle)
{
    if (!handle)
        return;
    // Innocuous: an index of the archive may use them with trusted_schema off.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function(handle, "upper", 1, flags, nullptr, upperFn, nullptr, nullptr);
    sqlite3_create_function(handle, "lower", 1, flags, nullptr, lowerFn, nullptr, nullptr);
}

// The engine counts every allocation it makes under a lock, for statistics
// nothing here reads; without the count, compiling a statement and reading
// the schema (most of what a short command does) take a sixth less. Nor does
// a connection's page cache start with room for twenty pages in one block,
// written through at once (a page fault for each), when a short command
// reads a few. Both can only be set before the engine's first connection in
// the process.
void configureEngine()
{
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return true;
    }();
    Q_UNUSED(done);
}

// Runs statements without a result straight on the engine: the settings of
// a new connection in one call, instead of one statement object each.
void execOnEngine(sqlite3 *handle, const QString &sql)
{
    char *text = nullptr;
    const int code = handle ? sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &text) : SQLITE_MISUSE;
    const QString message = text ? QString::fromUtf8(text) : QString();
    sqlite3_free(text);
    if (code == SQLITE_OK)
        return;
    if ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED)
        throw DbError(DbError::busyText(), DbError::Cause::Busy);
    throw DbError(QStringLiteral("%1\n%2").arg(message, sql), DbError::Cause::Engine, DbError::engineText(code));
}

// Pages are read into the connection's own cache, bounded: the whole
// archive while it is small, 32 MB at most. The file is not mapped: a scan
// of one index through a mapping makes the kernel map the pages around each
// page it touches, and the indexes' pages lie all over the file, so the
// whole archive ended up resident (216 MB at a million appointments for a
// COUNT(*)); read from the system's file cache instead, the agenda's
// questions take the same time or less.
QString cacheSettings(qint64 fileBytes)
{
    const qint64 cacheKiB = qBound(qint64(2048), fileBytes / 1024 + 1024, qint64(32 * 1024));
    return QStringLiteral("PRAGMA mmap_size=0;\nPRAGMA cache_size=-%1;").arg(cacheKiB);
}

} // namespace

Database::Database(const QString &name) : m_name(name) {}

Database::~Database() { close(); }

void Database::setFilePath(const QString &path) { m_path = path; }

bool Database::fileExists() const { return QFileInfo::exists(m_path); }

bool Database::createFile()
{
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    f.close();
    return true;
}

void Database::open()
{
    if (isOpen())
        return;
    configureEngine();
    if (m_path.isEmpty())
        throw DbError(QStringLiteral("Non riesco ad aprire l'archivio \"\". Errore dell'archivio: operazione non "
                                     "riuscita."));
    sqlite3 *handle = nullptr;
    // Without the engine's own locks (a seventh of the instructions of a
    // look-ahead): a thread that works on the connection for a while (an
    // import's rows) is waited for by every other use (Pending).
    const int opened = sqlite3_open_v2(m_path.toUtf8().constData(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        sqlite3_close(handle);
        throw DbError(QStringLiteral("Non riesco ad aprire l'archivio \"%1\". %2")
                          .arg(m_path, DbError::engineText(opened)));
    }
    m_engine = handle;
    sqlite3_busy_timeout(handle, busyTimeoutMs());
    sqlite3_extended_result_codes(handle, 1);
    try {
        // Functions and virtual tables named by the file's own schema run
        // only when they are harmless.
        sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_FKEY, 0, nullptr);
        // Compiling a statement reads the schema, and fails at once when the
        // file is no database; a file another program holds is busy, not
        // invalid.
        sqlite3_stmt *probe = nullptr;
        const int read = sqlite3_prepare_v2(handle, "SELECT 1 FROM sqlite_master", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (DbError::isBusy(read))
            throw DbError(QStringLiteral("%1\n(%2)").arg(DbError::busyText(), m_path), DbError::Cause::Busy);
        if (read != SQLITE_OK)
            throw DbError(QStringLiteral("Il file \"%1\" non è un archivio valido. %2")
                              .arg(m_path, DbError::engineText(read)));
        execOnEngine(handle, QStringLiteral("PRAGMA journal_mode=DELETE;\nPRAGMA synchronous=FULL;\n")
                                 + cacheSettings(QFileInfo(m_path).size()));
        registerTextFunctions(handle);
    } catch (...) {
        close();
        throw;
    }
}

void Database::setCacheKiB(int kib)
{
    open();
    execOnEngine(engine(), QStringLiteral("PRAGMA cache_size=-%1").arg(kib));
}

namespace {
// The connections another thread works on (Database::Pending), for the
// statements that go outside any Query run. Rarely more than one.
std::atomic<int> pendingCount{0};
std::mutex pendingLock;
std::vector<std::pair<sqlite3 *, Database::Pending *>> pendingOn;
} // namespace

void Database::setPending(Pending *pending)
{
    if (m_pending == pending)
        return;
    const std::lock_guard lock(pendingLock);
    std::erase_if(pendingOn, [this](const auto &p) { return p.second == m_pending; });
    m_pending = pending;
    if (pending)
        pendingOn.emplace_back(m_engine, pending);
    pendingCount = int(pendingOn.size());
}

void Database::waitForOthers(sqlite3 *engine)
{
    if (pendingCount.load(std::memory_order_relaxed) == 0)
        return;
    Pending *other = nullptr;
    {
        const std::lock_guard lock(pendingLock);
        for (const auto &p : pendingOn)
            if (p.first == engine)
                other = p.second;
    }
    if (other)
        other->wait();
}

void Database::beginSharedRead()
{
    open();
    settle(true);
    // A deferred transaction: the read lock is taken by the first read.
    if (m_sharedRead || m_depth > 0 || !sqlite3_get_autocommit(m_engine))
        return;
    execOnEngine(m_engine, QStringLiteral("BEGIN"));
    m_sharedRead = true;
}

void Database::endSharedRead()
{
    if (!m_sharedRead)
        return;
    settle(false);
    m_sharedRead = false;
    // It has read only: giving the lock back cannot lose anything.
    if (m_engine && !sqlite3_get_autocommit(m_engine))
        sqlite3_exec(m_engine, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::close()
{
    settle(false);
    m_depth = 0;
    m_sharedRead = false;
    // Statements a Query keeps prepared may outlive the connection: the
    // engine ends it when the last of them is finalized.
    if (m_engine)
        sqlite3_close_v2(m_engine);
    m_engine = nullptr;
}

void Database::leaveToExit()
{
    settle(false);
    const bool reading = m_engine && m_depth == 0 && (m_sharedRead || sqlite3_get_autocommit(m_engine));
    if (!reading) {
        close();
        return;
    }
    // Kept where leak checkers see them until the end.
    static auto *const left = new std::vector<sqlite3 *>;
    left->push_back(m_engine);
    m_engine = nullptr;
    m_sharedRead = false;
}

bool Database::tableExists(const QString &table)
{
    Query q(*this);
    q.setSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(:n)"));
    q.setText(QStringLiteral("n"), table);
    q.open();
    return !q.isEmpty();
}

QStringList Database::columns(const QString &table)
{
    Query q(*this);
    q.setSql(QStringLiteral("SELECT name FROM pragma_table_info(:t) ORDER BY cid"));
    q.setText(QStringLiteral("t"), table);
    q.open();
    QStringList result;
    for (int row = 0; row < q.rowCount(); ++row)
        result << q.valueAt(row, 0).toString();
    return result;
}

void Database::compactCopyTo(const QString &target)
{
    open();
    archivecopy::write(m_path, target);
}

void Database::registerTextFunctions(sqlite3 *handle)
{
    vk::registerTextFunctions(handle);
}

void Database::begin()
{
    open();
    // A transaction inside another one is a savepoint: it commits into the
    // outer transaction, and only the outer commit writes to the file.
    // The outer one takes the write lock at its start: deferred
    // transactions that read and then write fail at once, without waiting,
    // when another program writes meanwhile.
    if (m_depth > 0) {
        control(QStringLiteral("SAVEPOINT vk%1").arg(m_depth));
    } else {
        endSharedRead();
        control(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ++m_depth;
}

void Database::commit()
{
    if (m_depth > 1) {
        --m_depth;
        control(QStringLiteral("RELEASE vk%1").arg(m_depth));
        return;
    }
    control(QStringLiteral("COMMIT"));
    m_depth = 0;
}

void Database::rollback()
{
    // What another thread did on the connection is undone with the rest.
    settle(false);
    if (m_depth > 1) {
        --m_depth;
        control(QStringLiteral("ROLLBACK TO vk%1").arg(m_depth));
        control(QStringLiteral("RELEASE vk%1").arg(m_depth));
        return;
    }
    if (m_engine)
        sqlite3_exec(m_engine, "ROLLBACK", nullptr, nullptr, nullptr);
    m_depth = 0;
}

void Database::control(const QString &statement)
{
    Query q(*this);
    q.setSql(statement);
    q.exec();
}

qint64 Database::pragmaNumber(const QString &pragma)
{
    Query q(*this);
    q.setSql(pragma);
    q.open();
    return q.valueAt(0, 0).toLongLong();
}

qint64 Database::dataVersion()
{
    open();
    return pragmaNumber(QStringLiteral("PRAGMA data_version"));
}

int Database::userVersion()
{
    open();
    return int(pragmaNumber(QStringLiteral("PRAGMA user_version")));
}

void Database::setUserVersion(int version)
{
    // A pragma takes no bound value; the number is the program's own.
    control(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

int Database::busyTimeoutMs() { return s_busyTimeoutMs.loadRelaxed(); }
void Database::setBusyTimeoutMs(int ms) { s_busyTimeoutMs.storeRelaxed(ms); }

} // namespace vk
