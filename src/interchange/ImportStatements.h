#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

namespace vk {

class AppointmentDraft;
class Database;

// The writes an import repeats for every event, straight on the archive's
// own connection (so inside the import's one transaction): each statement
// prepared once and bound by position. The rows are those AppointmentStore
// and UidStore write, value for value.
class ImportStatements {
public:
    explicit ImportStatements(Database &db);
    ~ImportStatements();
    ImportStatements(const ImportStatements &) = delete;
    ImportStatements &operator=(const ImportStatements &) = delete;

    // AppointmentStore::insert().
    qint64 insertAppointment(const AppointmentDraft &draft, const QDate &agendaDate);
    // UidStore::keep() of a UID no row holds, for an appointment just made.
    void keepFreshUid(qint64 codimp, const QString &uid);

private:
    sqlite3_stmt *prepared(const QByteArray &sql);
    void run(sqlite3_stmt *statement);

    Database &m_db;
    sqlite3 *m_engine = nullptr;
    // One statement per set of columns (a kind writes its own).
    QHash<QByteArray, sqlite3_stmt *> m_statements;
    struct Insert {
        QStringList columns;
        sqlite3_stmt *statement = nullptr;
    };
    QHash<size_t, Insert> m_inserts; // by a hash of the column names

};

} // namespace vk
