#include "store/Database.h"

#include "store/ArchiveCopy.h"
#include "store/DbError.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QSqlRecord>

#include <sqlite3.h>

namespace vk {

namespace {
QAtomicInt s_connectionCounter;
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
// the schema (most of what a short command does) take a sixth less. It can
// only be set before the engine's first connection in the process.
void configureEngine()
{
    static const int done = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(done);
}

// Runs statements without a result straight on the engine: the settings of
// a new connection in one call, instead of one QSqlQuery each.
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

qint64 pragmaNumber(const QSqlDatabase &db, const QString &pragma)
{
    QSqlQuery q(db);
    if (!q.exec(pragma) || !q.next())
        throw DbError::fromSql(q.lastError(), pragma);
    return q.value(0).toLongLong();
}

void execControl(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError::fromSql(q.lastError(), sql);
}
} // namespace

Database::Database(const QString &name)
    : m_name(name),
      m_connection(QStringLiteral("%1-%2").arg(name).arg(s_connectionCounter.fetchAndAddRelaxed(1)))
{
}

Database::~Database()
{
    close();
    QSqlDatabase::removeDatabase(m_connection);
}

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
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs()));
    if (!db.open())
        throw DbError(QStringLiteral("Non riesco ad aprire l'archivio \"%1\". %2")
                          .arg(m_path, DbError::engineText(db.lastError())));
    try {
        sqlite3 *handle = engine();
        // Functions and virtual tables named by the file's own schema run
        // only when they are harmless.
        execOnEngine(handle, QStringLiteral("PRAGMA trusted_schema=OFF"));
        // Reading the schema fails at once when the file is no database; a
        // file another program holds is busy, not invalid.
        const int probe = handle ? sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr)
                                 : SQLITE_MISUSE;
        if ((probe & 0xFF) == SQLITE_BUSY || (probe & 0xFF) == SQLITE_LOCKED)
            throw DbError(QStringLiteral("%1\n(%2)").arg(DbError::busyText(), m_path), DbError::Cause::Busy);
        if (probe != SQLITE_OK)
            throw DbError(QStringLiteral("Il file \"%1\" non è un archivio valido. %2")
                              .arg(m_path, DbError::engineText(probe)));
        execOnEngine(handle, QStringLiteral("PRAGMA journal_mode=DELETE;\nPRAGMA synchronous=FULL;\n"
                                            "PRAGMA foreign_keys=OFF;\n")
                                 + cacheSettings(QFileInfo(m_path).size()));
        registerTextFunctions(handle);
    } catch (...) {
        db.close();
        throw;
    }
}

void Database::setCacheKiB(int kib)
{
    open();
    execOnEngine(engine(), QStringLiteral("PRAGMA cache_size=-%1").arg(kib));
}

void Database::close()
{
    m_depth = 0;
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connection)
           && QSqlDatabase::database(m_connection, false).isOpen();
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_connection, false);
}

sqlite3 *Database::engine() const
{
    const QSqlDatabase db = handle();
    if (!db.isValid())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

bool Database::tableExists(const QString &table)
{
    open();
    QSqlQuery q(handle());
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(:n)"));
    q.bindValue(QStringLiteral(":n"), table);
    if (!q.exec())
        throw DbError::fromSql(q.lastError(), table);
    return q.next();
}

QStringList Database::columns(const QString &table)
{
    open();
    QStringList result;
    const QSqlRecord rec = handle().record(table);
    for (int i = 0; i < rec.count(); ++i)
        result << rec.fieldName(i);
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
    if (m_depth > 0)
        savepoint(QStringLiteral("SAVEPOINT vk%1").arg(m_depth));
    else
        execControl(handle(), QStringLiteral("BEGIN IMMEDIATE"));
    ++m_depth;
}

void Database::commit()
{
    if (m_depth > 1) {
        --m_depth;
        savepoint(QStringLiteral("RELEASE vk%1").arg(m_depth));
        return;
    }
    execControl(handle(), QStringLiteral("COMMIT"));
    m_depth = 0;
}

void Database::rollback()
{
    if (m_depth > 1) {
        --m_depth;
        savepoint(QStringLiteral("ROLLBACK TO vk%1").arg(m_depth));
        savepoint(QStringLiteral("RELEASE vk%1").arg(m_depth));
        return;
    }
    QSqlQuery q(handle());
    q.exec(QStringLiteral("ROLLBACK"));
    m_depth = 0;
}

void Database::savepoint(const QString &statement)
{
    execControl(handle(), statement);
}

qint64 Database::dataVersion()
{
    open();
    return pragmaNumber(handle(), QStringLiteral("PRAGMA data_version"));
}

int Database::userVersion()
{
    open();
    return int(pragmaNumber(handle(), QStringLiteral("PRAGMA user_version")));
}

void Database::setUserVersion(int version)
{
    // A pragma takes no bound value; the number is the program's own.
    execControl(handle(), QStringLiteral("PRAGMA user_version = %1").arg(version));
}

int Database::busyTimeoutMs() { return s_busyTimeoutMs.loadRelaxed(); }
void Database::setBusyTimeoutMs(int ms) { s_busyTimeoutMs.storeRelaxed(ms); }

} // namespace vk
