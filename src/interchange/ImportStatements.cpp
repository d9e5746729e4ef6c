#include "interchange/ImportStatements.h"

#include "agenda/AppointmentDraft.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>

namespace vk {

namespace {

// The statement's text for a number of rows.
QByteArray statementText(const QByteArray &head, const QByteArray &row, int rows)
{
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
    : m_db(db), m_batchRows(qMax(1, batchRows))
{
    m_db.open();
    m_engine = m_db.engine();
    if (!m_engine)
        throw DbError(QStringLiteral("L'archivio non è aperto."));
    m_uids.head = outermost ? "INSERT OR ROLLBACK INTO VLuid27 (sezione, codice, uid, giorno, tipo) VALUES "
                            : "INSERT INTO VLuid27 (sezione, codice, uid, giorno, tipo) VALUES ";
    m_uids.row = "('A',?,?,?,?)";
    m_uids.width = 4;
    // The engine's bound on the parameters of one statement.
    const int parameters = sqlite3_limit(m_engine, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    m_maxParameters = parameters > 0 ? parameters : 999;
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
        throw DbError::fromEngine(m_engine, QString::fromUtf8(sql));
    }
    m_statements.insert(sql, s);
    return s;
}

qint64 ImportStatements::nextCodimp()
{
    if (m_lastCodimp < 0) {
        // What AUTOINCREMENT would give: past the highest key the table held
        // at any time, which the sequence keeps.
        sqlite3_stmt *s = prepared("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'VLarc66'), 0),"
                                   " coalesce((SELECT max(codimp) FROM VLarc66), 0))");
        const int step = sqlite3_step(s);
        const qint64 last = step == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_reset(s);
        if (step != SQLITE_ROW)
            throw DbError::fromEngine(m_engine, QString::fromUtf8(sqlite3_sql(s)));
        m_lastCodimp = last;
    }
    return ++m_lastCodimp;
}

qint64 ImportStatements::insertAppointment(const AppointmentDraft &draft, const QDate &agendaDate)
{
    const auto cols = draft.insertColumns(agendaDate);
    // The rows of these columns, found without writing their statement:
    // the names are the program's literals, told apart by where their text
    // lies (a name held elsewhere only costs a look through the sets).
    size_t key = size_t(cols.size());
    for (const auto &c : cols)
        key = qHashMulti(key, quintptr(c.name.constData()));
    auto sameColumns = [&](const Waiting &w) {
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
            fresh.row = '(' + statementText({}, "?", fresh.width) + ')';
            m_setOf.insert(key, m_appointments.size());
            m_appointments.push_back(std::move(fresh));
            w = &m_appointments.back();
        }
    }
    const qint64 codimp = nextCodimp();
    w->values.push_back({Value::Type::Int, codimp, 0, {}});
    for (const auto &c : cols) {
        // As AppointmentStore hands a value to Query: NULL and the empty
        // text alike as NULL, whole numbers and reals as such, anything
        // else as text.
        const QVariant &v = c.value;
        const int type = v.isNull() ? QMetaType::UnknownType : v.metaType().id();
        Value value;
        if (type == QMetaType::Int || type == QMetaType::LongLong) {
            value.type = Value::Type::Int;
            value.integer = v.toLongLong();
        } else if (type == QMetaType::Double) {
            value.type = Value::Type::Real;
            value.real = v.toDouble();
        } else if (type == QMetaType::QString) {
            value.text = static_cast<const QString *>(v.constData())->toUtf8();
            if (!value.text.isEmpty())
                value.type = Value::Type::Text;
        } else if (type != QMetaType::UnknownType) {
            value.text = v.toString().toUtf8();
            if (!value.text.isEmpty())
                value.type = Value::Type::Text;
        }
        w->values.push_back(std::move(value));
    }
    added(*w);
    return codimp;
}

void ImportStatements::keepFreshUid(qint64 codimp, const QString &uid)
{
    addUid(codimp, uid, {}, "E");
}

void ImportStatements::linkOccurrence(const QString &uid, const QDate &giorno, qint64 codimp)
{
    addUid(codimp, uid, Query::isoDate(giorno).toUtf8(), "G");
}

void ImportStatements::addUid(qint64 codimp, const QString &uid, const QByteArray &giorno, const char *tipo)
{
    auto text = [](QByteArray bytes) {
        Value v;
        if (!bytes.isEmpty()) {
            v.type = Value::Type::Text;
            v.text = std::move(bytes);
        }
        return v;
    };
    m_uids.values.push_back({Value::Type::Int, codimp, 0, {}});
    m_uids.values.push_back(text(uid.toUtf8()));
    m_uids.values.push_back(text(giorno));
    m_uids.values.push_back(text(QByteArray(tipo)));
    added(m_uids);
}

void ImportStatements::added(Waiting &w)
{
    if (w.values.size() >= size_t(w.width) * size_t(rowsPerStatement(w)))
        write(w);
}

int ImportStatements::rowsPerStatement(const Waiting &w) const
{
    return qMax(1, qMin(m_batchRows, m_maxParameters / w.width));
}

void ImportStatements::flush()
{
    for (Waiting &w : m_appointments)
        write(w);
    write(m_uids);
}

void ImportStatements::write(Waiting &w)
{
    const size_t width = size_t(w.width);
    const size_t rows = w.values.size() / width;
    const size_t most = size_t(rowsPerStatement(w));
    size_t done = 0;
    while (done < rows) {
        // A full statement, else the largest power of two left: a few
        // statements serve every remainder.
        size_t n = rows - done;
        if (n < most)
            n = size_t(1) << (std::bit_width(n) - 1);
        else
            n = most;
        sqlite3_stmt *s = prepared(statementText(w.head, w.row, int(n)));
        int index = 0;
        for (size_t i = done * width; i < (done + n) * width; ++i) {
            const Value &v = w.values[i];
            ++index;
            switch (v.type) {
            case Value::Type::Null: sqlite3_bind_null(s, index); break;
            case Value::Type::Int: sqlite3_bind_int64(s, index, v.integer); break;
            case Value::Type::Real: sqlite3_bind_double(s, index, v.real); break;
            case Value::Type::Text:
                sqlite3_bind_text(s, index, v.text.constData(), int(v.text.size()), SQLITE_STATIC);
                break;
            }
        }
        const int step = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (step != SQLITE_DONE) {
            w.values.clear();
            throw DbError::fromEngine(m_engine, QString::fromUtf8(w.head + w.row + " ..."));
        }
        done += n;
    }
    w.values.clear();
}

} // namespace vk
