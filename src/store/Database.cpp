#include "store/Database.h"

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

void registerTextFunctions(QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *handle = *static_cast<sqlite3 *const *>(v.constData());
    if (!handle)
        return;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(handle, "upper", 1, flags, nullptr, upperFn, nullptr, nullptr);
    sqlite3_create_function(handle, "lower", 1, flags, nullptr, lowerFn, nullptr, nullptr);
}

void execPragma(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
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
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        throw DbError(QStringLiteral("Non riesco ad aprire l'archivio \"%1\": %2")
                          .arg(m_path, db.lastError().text()));
    try {
        // Reading the schema fails at once when the file is no database.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            throw DbError(QStringLiteral("Il file \"%1\" non è un archivio valido: %2")
                              .arg(m_path, probe.lastError().text()));
        probe.finish();
        execPragma(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
        execPragma(db, QStringLiteral("PRAGMA synchronous=FULL"));
        execPragma(db, QStringLiteral("PRAGMA foreign_keys=OFF"));
        registerTextFunctions(db);
    } catch (...) {
        db.close();
        throw;
    }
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

bool Database::tableExists(const QString &table)
{
    open();
    QSqlQuery q(handle());
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(:n)"));
    q.bindValue(QStringLiteral(":n"), table);
    if (!q.exec())
        throw DbError(q.lastError().text());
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
    if (QFileInfo::exists(target) && !QFile::remove(target))
        throw DbError(QStringLiteral("Non riesco a sovrascrivere \"%1\"").arg(target));
    QSqlQuery q(handle());
    q.prepare(QStringLiteral("VACUUM INTO :target"));
    q.bindValue(QStringLiteral(":target"), target);
    if (!q.exec())
        throw DbError(QStringLiteral("Copia dell'archivio non riuscita: %1").arg(q.lastError().text()));
}

void Database::begin()
{
    open();
    // A transaction inside another one is a savepoint: it commits into the
    // outer transaction, and only the outer commit writes to the file.
    if (m_depth > 0) {
        savepoint(QStringLiteral("SAVEPOINT vk%1").arg(m_depth));
    } else if (!handle().transaction()) {
        throw DbError(handle().lastError().text());
    }
    ++m_depth;
}

void Database::commit()
{
    if (m_depth > 1) {
        --m_depth;
        savepoint(QStringLiteral("RELEASE vk%1").arg(m_depth));
        return;
    }
    if (!handle().commit())
        throw DbError(handle().lastError().text());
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
    handle().rollback();
    m_depth = 0;
}

void Database::savepoint(const QString &statement)
{
    QSqlQuery q(handle());
    if (!q.exec(statement))
        throw DbError(QStringLiteral("%1\n%2").arg(q.lastError().text(), statement));
}

} // namespace vk
