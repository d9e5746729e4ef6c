#include "interchange/ImportStatements.h"

#include "agenda/AppointmentDraft.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"

#include <sqlite3.h>

namespace vk {

namespace {

// A value as AppointmentStore hands it to Query: NULL and the empty text
// alike as NULL, whole numbers and reals as such, anything else as text.
void bind(sqlite3_stmt *statement, int index, const QVariant &v)
{
    const int type = v.isNull() ? QMetaType::UnknownType : v.metaType().id();
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double) {
        Query::bindValue(statement, index, v);
        return;
    }
    const QString text = type == QMetaType::UnknownType ? QString() : v.toString();
    Query::bindValue(statement, index, text.isEmpty() ? QVariant() : QVariant(text));
}

DbError engineError(sqlite3 *engine, const QByteArray &sql)
{
    const int code = sqlite3_errcode(engine);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return DbError(DbError::busyText(), DbError::Cause::Busy);
    return DbError(QStringLiteral("%1\n%2").arg(QString::fromUtf8(sqlite3_errmsg(engine)), QString::fromUtf8(sql)),
                   DbError::Cause::Engine, DbError::engineText(code));
}

} // namespace

ImportStatements::ImportStatements(Database &db) : m_db(db)
{
    m_db.open();
    m_engine = m_db.engine();
    if (!m_engine)
        throw DbError(QStringLiteral("L'archivio non è aperto."));
}

ImportStatements::~ImportStatements()
{
    for (sqlite3_stmt *s : std::as_const(m_statements))
        sqlite3_finalize(s);
}

sqlite3_stmt *ImportStatements::prepared(const QByteArray &sql)
{
    if (sqlite3_stmt *s = m_statements.value(sql))
        return s;
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v3(m_engine, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(s);
        throw engineError(m_engine, sql);
    }
    m_statements.insert(sql, s);
    return s;
}

void ImportStatements::run(sqlite3_stmt *statement)
{
    const int step = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (step != SQLITE_DONE)
        throw engineError(m_engine, QByteArray(sqlite3_sql(statement)));
}

qint64 ImportStatements::insertAppointment(const AppointmentDraft &draft, const QDate &agendaDate)
{
    const auto cols = draft.insertColumns(agendaDate);
    // The statement of these columns, found without writing its text.
    size_t key = 0;
    for (const auto &c : cols)
        key = qHashMulti(key, c.name);
    Insert &insert = m_inserts[key];
    bool same = insert.statement && insert.columns.size() == cols.size();
    for (qsizetype i = 0; same && i < cols.size(); ++i)
        same = insert.columns.at(i) == cols.at(i).name;
    if (!same) {
        // The column names are the program's own.
        QByteArray sql("INSERT INTO VLarc66 (");
        insert.columns.clear();
        for (qsizetype i = 0; i < cols.size(); ++i) {
            sql += (i ? "," : "") + cols.at(i).name.toLatin1();
            insert.columns << cols.at(i).name;
        }
        sql += ") VALUES (";
        for (qsizetype i = 0; i < cols.size(); ++i)
            sql += i ? ",?" : "?";
        sql += ')';
        insert.statement = prepared(sql);
    }
    sqlite3_stmt *s = insert.statement;
    for (qsizetype i = 0; i < cols.size(); ++i)
        bind(s, int(i + 1), cols.at(i).value);
    run(s);
    return sqlite3_last_insert_rowid(m_engine);
}

void ImportStatements::keepFreshUid(qint64 codimp, const QString &uid)
{
    sqlite3_stmt *s = prepared("INSERT INTO VLuid27 (sezione, codice, uid, tipo) VALUES ('A', ?, ?, 'E')");
    sqlite3_bind_int64(s, 1, codimp);
    bind(s, 2, uid);
    run(s);
}

} // namespace vk
