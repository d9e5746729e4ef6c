#include "store/ArchiveCopy.h"

#include "store/Database.h"
#include "store/DbError.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace vk::archivecopy {

namespace {
// A copy that writers restarted this many times gives way to them; the
// caller tries again later.
constexpr int MaxRestarts = 20;
// The pause between two steps, in milliseconds: room for a waiting writer.
constexpr int PauseMs = 5;
// The cache of each of the copy's connections, in KiB.
constexpr int CacheKiB = 1024;

// One engine connection of the copy, closed when it goes.
class Connection {
public:
    Connection(const QString &path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_handle, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString why = DbError::engineText(rc);
            sqlite3_close(m_handle);
            m_handle = nullptr;
            throw DbError(QStringLiteral("Non riesco ad aprire \"%1\": %2").arg(path, why));
        }
        sqlite3_busy_timeout(m_handle, Database::busyTimeoutMs());
        Database::registerTextFunctions(m_handle);
        exec(QStringLiteral("PRAGMA trusted_schema=OFF"));
        exec(QStringLiteral("PRAGMA mmap_size=0"));
        exec(QStringLiteral("PRAGMA cache_size=-%1").arg(CacheKiB));
    }
    ~Connection() { sqlite3_close(m_handle); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return m_handle; }
    // In Italian words, never the engine's English (it reaches notices).
    QString error() const { return DbError::engineText(sqlite3_extended_errcode(m_handle)); }

    void exec(const QString &sql)
    {
        char *message = nullptr;
        const int rc = sqlite3_exec(m_handle, sql.toUtf8().constData(), nullptr, nullptr, &message);
        const QString why = DbError::engineText(rc);
        sqlite3_free(message);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw DbError(DbError::busyText(), DbError::Cause::Busy);
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("Copia dell'archivio non riuscita: %1").arg(why));
    }
    // The rows of a statement's first column, as text.
    QStringList column(const QString &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_handle, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw DbError(QStringLiteral("Controllo dell'archivio non riuscito: %1").arg(error()));
        QStringList out;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw DbError(DbError::busyText(), DbError::Cause::Busy);
        if (rc != SQLITE_DONE)
            throw DbError(QStringLiteral("Controllo dell'archivio non riuscito: %1").arg(error()));
        return out;
    }

private:
    sqlite3 *m_handle = nullptr;
};
} // namespace

void write(const QString &source, const QString &target, bool compact)
{
    if (QFileInfo::exists(target) && !QFile::remove(target))
        throw DbError(QStringLiteral("Non riesco a sovrascrivere \"%1\"").arg(target));
    {
        Connection from(source, SQLITE_OPEN_READONLY);
        Connection to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // A fresh file of the copy's own: no journal is needed while it is written.
        to.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        sqlite3_backup *backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
        if (!backup)
            throw DbError(QStringLiteral("Copia dell'archivio non riuscita: %1").arg(to.error()));
        int rc = SQLITE_OK;
        int restarts = 0;
        int left = -1;
        while (true) {
            rc = sqlite3_backup_step(backup, PagesPerStep);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                break;
            // More pages left than at the step before: a writer changed the
            // archive and the copy started again.
            const int remaining = sqlite3_backup_remaining(backup);
            if (left >= 0 && remaining > left && ++restarts > MaxRestarts) {
                rc = SQLITE_BUSY;
                break;
            }
            left = remaining;
            sqlite3_sleep(PauseMs);
        }
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            const QString why = DbError::engineText(rc);
            QFile::remove(target);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                throw DbError(DbError::busyText(), DbError::Cause::Busy);
            throw DbError(QStringLiteral("Copia dell'archivio non riuscita: %1").arg(why));
        }
    }
    if (compact)
        archivecopy::compact(target);
}

void compact(const QString &path)
{
    Connection copy(path, SQLITE_OPEN_READWRITE);
    const QStringList free = copy.column(QStringLiteral("PRAGMA freelist_count"));
    if (!free.isEmpty() && free.first().toLongLong() > 0) {
        copy.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        copy.exec(QStringLiteral("VACUUM"));
    }
}

QStringList check(const QString &path)
{
    Connection c(path, SQLITE_OPEN_READONLY);
    QStringList problems;
    for (const QString &line : c.column(QStringLiteral("PRAGMA quick_check")))
        if (line != QLatin1String("ok"))
            problems << line;
    return problems;
}

} // namespace vk::archivecopy
