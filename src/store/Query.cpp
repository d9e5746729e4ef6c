/*
 * Executes SQL through the sqlite engine for the Query class. Statement text and named parameters
 * are collected first. Then exec() runs without a result, open() reads the whole result set into
 * m_rows, and scan() streams rows to a callback through RowView. run() does the preparing, binding
 * and stepping for exec() and open(). It can keep prepared statements per text, dropping them when
 * the connection changes. Navigation (setRow, first, next and the rest) moves m_row over the
 * buffered rows and keeps m_bof and m_eof. Static helpers convert dates, booleans and text the
 * same way for buffered and streamed readers.
 */
#include "store/Query.h"

#include "store/Database.h"
#include "store/DbError.h"
#include "store/RowView.h"

#include <QScopeGuard>

#include <sqlite3.h>

#include <memory>

namespace vk {

namespace {
QString paramKey(const QString &name)
{
    // ":day" and "day" both become "day", so setters and the names the engine reports for bound
    // parameters meet on the same key.
    return name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
}
} // namespace

// A statement of the engine, finalized when it goes; kept prepared
// (keepPrepared()) on the connection it was made on.
struct Query::Prepared {
    Prepared(sqlite3 *connection, sqlite3_stmt *made) : engine(connection), statement(made) {}
    ~Prepared()
    {
        Database::waitForOthers(engine);
        sqlite3_finalize(statement);
    }
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;
    sqlite3 *engine;
    sqlite3_stmt *statement;
};

Query::Query(Database &db) : m_db(db) {}

Query::~Query() = default;

void Query::clear()
{
    close();
    m_lines.clear();
    m_params.clear();
}

Query &Query::add(const QString &line)
{
    m_lines << line;
    return *this;
}

void Query::setSql(const QString &text)
{
    m_lines = QStringList{text};
}

void Query::setText(const QString &name, const QString &value)
{
    // An empty text is stored as a null QString variant, which bindValue() binds as NULL.
    m_params.insert(paramKey(name), value.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value));
}

void Query::setInt(const QString &name, qint64 value) { m_params.insert(paramKey(name), value); }
void Query::setFloat(const QString &name, double value) { m_params.insert(paramKey(name), value); }

void Query::setDate(const QString &name, const QDate &value)
{
    // An invalid date is bound as NULL rather than as an empty text.
    m_params.insert(paramKey(name), value.isValid() ? QVariant(isoDate(value)) : QVariant(QMetaType::fromType<QString>()));
}

void Query::setDateTime(const QString &name, const QDateTime &value)
{
    m_params.insert(paramKey(name), value.isValid()
                                        ? QVariant(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                        : QVariant(QMetaType::fromType<QString>()));
}

void Query::setBool(const QString &name, bool value) { m_params.insert(paramKey(name), value ? 1 : 0); }
void Query::setNull(const QString &name) { m_params.insert(paramKey(name), QVariant(QMetaType::fromType<QString>())); }

QStringList Query::splitStatements(const QString &text)
{
    QStringList out;
    QString current;
    QChar quote;
    // Quotes are tracked so that a ';' inside '...' or "..." stays part of the statement. For
    // "INSERT INTO t VALUES('a;b'); DELETE FROM u" this gives two statements, not three. Pieces
    // that are only blanks are dropped.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        out << current;
    return out;
}

namespace {
// A cell as the engine holds it: whole numbers as qlonglong, reals as
// double, text as QString, bytes as QByteArray, NULL as a null QString.
QVariant cell(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    }
}
} // namespace

sqlite3 *Query::engine(const QString &statement) const
{
    // settle() runs before the connection is read, so the pointer taken is the one in use after
    // it.
    m_db.settle(true);
    sqlite3 *engine = m_db.m_engine;
    if (!engine)
        throw DbError(QStringLiteral("L'archivio non è aperto.\n%1").arg(statement));
    return engine;
}

void Query::readyToStep(sqlite3_stmt *statement) const
{
    // A write takes the write lock as it would without a shared read: the
    // read lock held would make it fail at once when another program writes.
    if (m_db.m_sharedRead && !sqlite3_stmt_readonly(statement))
        m_db.endSharedRead();
    // Parameters not set are NULL.
    for (int i = 1, n = sqlite3_bind_parameter_count(statement); i <= n; ++i) {
        const char *name = sqlite3_bind_parameter_name(statement, i);
        // An unnamed parameter ("?") has no name and gets an invalid variant, so it is bound as
        // NULL, as is any name not set.
        bindValue(statement, i, name ? m_params.value(paramKey(QString::fromUtf8(name))) : QVariant());
    }
}

void Query::run(const QString &statement, bool keepRows)
{
    sqlite3 *engine = this->engine(statement);
    std::shared_ptr<Prepared> prepared;
    if (m_keepPrepared) {
        // Statements of an earlier connection go with it.
        if (!m_prepared.isEmpty() && m_prepared.cbegin().value()->engine != engine)
            m_prepared.clear();
        // Kept statements are looked up by their exact text, so texts that differ only in spacing
        // are prepared separately.
        prepared = m_prepared.value(statement);
    }
    if (!prepared) {
        const QByteArray text = statement.toUtf8();
        sqlite3_stmt *raw = nullptr;
        const int code = sqlite3_prepare_v2(engine, text.constData(), int(text.size()), &raw, nullptr);
        // The wrapper is made before the result is tested, so whatever the engine handed back is
        // finalized when the exception unwinds.
        prepared = std::make_shared<Prepared>(engine, raw);
        // The error report names the failing step in the words it has
        // always used ("... Unable to execute statement").
        if (code != SQLITE_OK)
            throw DbError::fromEngine(engine, statement, QStringLiteral("Unable to execute statement"));
        if (m_keepPrepared)
            m_prepared.insert(statement, prepared);
    }
    sqlite3_stmt *q = prepared->statement;
    if (!q) // only blanks or a comment
        return;
    // A kept statement is reset when this run ends, so that it holds nothing.
    const auto finish = qScopeGuard([&] {
        if (m_keepPrepared)
            sqlite3_reset(q);
    });
    readyToStep(q);
    // Column names are read before stepping. The lowered name goes into m_fieldIndex, which is how
    // lookups ignore case.
    const int n = keepRows ? sqlite3_column_count(q) : 0;
    if (keepRows) {
        m_fields.clear();
        m_fieldIndex.clear();
        for (int i = 0; i < n; ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(q, i));
            m_fields << name;
            m_fieldIndex.insert(name.toLower(), i);
        }
    }
    int step = SQLITE_ROW;
    // With keepRows false the rows are stepped through and discarded; the statement still runs to
    // completion.
    while ((step = sqlite3_step(q)) == SQLITE_ROW) {
        if (!keepRows)
            continue;
        QVector<QVariant> r(n);
        for (int i = 0; i < n; ++i)
            r[i] = cell(q, i);
        m_rows.push_back(std::move(r));
    }
    if (step != SQLITE_DONE)
        throw DbError::fromEngine(engine, statement, QStringLiteral("Unable to fetch row"));
    // sqlite3_changes reports the latest statement on the connection, so after a multi-statement
    // exec() this is the count of the last one.
    m_rowsAffected = sqlite3_changes(engine);
    // A rowid of 0 (nothing inserted yet on this connection) leaves the previous m_lastInsertId,
    // which starts at -1.
    if (const qint64 id = sqlite3_last_insert_rowid(engine))
        m_lastInsertId = id;
}

void Query::exec()
{
    close();
    m_db.open();
    const QString text = sql();
    // One statement needs no splitting.
    if (!text.contains(QLatin1Char(';'))) {
        run(text, false);
        return;
    }
    const QStringList statements = splitStatements(text);
    // A single piece, such as a text whose only ';' is inside quotes or at the end, runs as the
    // whole text with no transaction.
    if (statements.size() <= 1) {
        run(text, false);
        return;
    }
    // Each piece runs in order inside one transaction, so a throw from any piece leaves none of
    // them applied.
    inTransaction(m_db, [&] {
        for (const QString &s : statements)
            run(s, false);
    });
}

void Query::open()
{
    close();
    m_db.open();
    run(sql(), true);
    m_open = true;
    // Places the cursor on row 0 (or -1 when empty) with bof set.
    first();
}

void Query::bindValue(sqlite3_stmt *statement, int index, const QVariant &v)
{
    // Both an invalid variant and a null one of any type bind as NULL.
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    // Bool, like all the integer types, is bound as a 64-bit whole number, so true becomes 1.
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(statement, index, v.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_bind_double(statement, index, v.toDouble());
        return;
    default: {
        const QByteArray text = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes, which is required because text is
        // destroyed when this block ends.
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

void Query::scan(const std::function<void(const RowView &row)> &fn)
{
    close();
    m_db.open();
    const QString statement = sql();
    sqlite3 *engine = this->engine(statement);
    sqlite3_stmt *raw = nullptr;
    const QByteArray text = statement.toUtf8();
    const int prepared = sqlite3_prepare_v2(engine, text.constData(), int(text.size()), &raw, nullptr);
    // The unique_ptr finalizes the statement on every exit, including a throw from prepare, from
    // stepping or from fn.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> owned(raw, &sqlite3_finalize);
    if (prepared != SQLITE_OK)
        throw DbError::fromEngine(engine, statement);
    readyToStep(raw);
    // The same view serves every row; it reads whatever row the statement is currently on, so fn
    // must not keep it.
    const RowView row(raw);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(raw)) == SQLITE_ROW)
        fn(row);
    if (step != SQLITE_DONE)
        throw DbError::fromEngine(engine, statement);
}

void Query::close()
{
    m_open = false;
    m_rows.clear();
    m_fields.clear();
    m_fieldIndex.clear();
    // After close the cursor is before any row, with both ends flagged, matching an empty result.
    m_row = -1;
    m_eof = m_bof = true;
}

void Query::setRow(int row)
{
    if (m_rows.isEmpty()) {
        m_row = -1;
        m_eof = m_bof = true;
        return;
    }
    // The row is clamped into range: with 5 rows, setRow(9) lands on 4 and setRow(-2) on 0. Both
    // flags are cleared either way.
    m_row = qBound(0, row, int(m_rows.size()) - 1);
    m_eof = m_bof = false;
}

void Query::first()
{
    setRow(0);
    // setRow() clears bof, so it is set again here to mark the cursor at the start.
    m_bof = true;
}

void Query::last()
{
    setRow(int(m_rows.size()) - 1);
    // last() leaves eof false on a non-empty result; only next() past the end sets it.
    m_eof = m_rows.isEmpty();
}

void Query::next()
{
    // At the last row, or when empty (m_row -1, size 0), the cursor stays put and only eof is
    // raised.
    if (m_row + 1 >= m_rows.size()) {
        m_eof = true;
        return;
    }
    ++m_row;
    m_bof = false;
}

void Query::prior()
{
    // From row 0 or from -1 the cursor stays put and only bof is raised.
    if (m_row <= 0) {
        m_bof = true;
        return;
    }
    --m_row;
    m_eof = false;
}

bool Query::hasField(const QString &name) const { return m_fieldIndex.contains(name.toLower()); }
int Query::fieldIndex(const QString &name) const { return m_fieldIndex.value(name.toLower(), -1); }

QVariant Query::valueAt(int row, int column) const
{
    // A missing column name gives index -1 and so an invalid variant here, which reads as null.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows.at(row).at(column);
}

QVariant Query::valueAt(int row, const QString &name) const { return valueAt(row, fieldIndex(name)); }
QVariant Query::value(const QString &name) const { return valueAt(m_row, name); }
QString Query::text(const QString &name) const { return toText(value(name)); }
qint64 Query::integer(const QString &name) const { return value(name).toLongLong(); }
double Query::real(const QString &name) const { return value(name).toDouble(); }
QDate Query::date(const QString &name) const { return toDate(value(name)); }
bool Query::boolean(const QString &name) const { return toBool(value(name)); }
bool Query::isNull(const QString &name) const { return value(name).isNull(); }

QDateTime Query::dateTime(const QString &name) const
{
    const QString t = text(name);
    // Tried in order: the stored "yyyy-MM-dd HH:mm:ss", then ISO with a 'T', then a bare date at
    // midnight.
    QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime(toDate(t), QTime(0, 0));
    return dt;
}

QString Query::isoDate(const QDate &d)
{
    if (!d.isValid())
        return {};
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    // Each digit comes from integer division. Year 987 gives 987/1000 = 0, 987/100%10 = 9,
    // 987/10%10 = 8 and 987%10 = 7, so "0987".
    if (year >= 1 && year <= 9999) {
        // The common case written digit by digit: it is asked for every row.
        const char16_t text[10] = {char16_t('0' + year / 1000),     char16_t('0' + year / 100 % 10),
                                   char16_t('0' + year / 10 % 10),  char16_t('0' + year % 10),
                                   u'-',                            char16_t('0' + month / 10),
                                   char16_t('0' + month % 10),      u'-',
                                   char16_t('0' + day / 10),        char16_t('0' + day % 10)};
        return QString(reinterpret_cast<const QChar *>(text), 10);
    }
    // Years past 9999 keep all their digits, padded to at least four.
    if (d.year() >= 1)
        return QStringLiteral("%1-%2-%3")
            .arg(d.year(), 4, 10, QLatin1Char('0'))
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'));
    // Years before 1 only occur as "never done" markers; the sign sorts them first.
    return QStringLiteral("-%1-%2-%3")
        .arg(-d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// A null variant of any type gives an invalid date; a QDate passes through; anything else is read
// as text.
QDate Query::toDate(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    return dateFromText(QStringView(v.toString()));
}

namespace {
// The same reading for UTF-16 and for bytes: the day filter's statements
// apply this very rule (AgendaIndexes::readableDate), so what is unreadable
// here is unreadable there too.
template <typename Text>
QDate readDate(Text text)
{
    // The text must hold the optional sign plus ten characters; anything after them, such as a
    // time, is ignored. So "2000-01-01 12:00" reads as a date.
    const qsizetype sign = (!text.isEmpty() && text.at(0).unicode() == '-') ? 1 : 0;
    if (text.size() < sign + 10)
        return {};
    int fields[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    qsizetype at = sign;
    for (int f = 0; f < 3; ++f) {
        if (f > 0 && text.at(at++).unicode() != '-')
            return {};
        for (int i = 0; i < widths[f]; ++i, ++at) {
            const auto c = text.at(at).unicode();
            if (c < '0' || c > '9')
                return {};
            fields[f] = fields[f] * 10 + (c - '0');
        }
    }
    // A field that passes the digit checks can still be out of range, such as month 13; QDate then
    // returns an invalid date.
    return QDate(sign ? -fields[0] : fields[0], fields[1], fields[2]);
}
} // namespace

QDate Query::dateFromText(QStringView text) { return readDate(text); }
QDate Query::dateFromText(QLatin1String text) { return readDate(text); }

QString Query::toText(const QVariant &v)
{
    // A null variant gives a null QString rather than the variant's own text.
    return v.isNull() ? QString() : v.toString();
}

bool Query::toBool(const QVariant &v)
{
    if (v.isNull())
        return false;
    // Text is matched after trimming and lowering: " TRUE " and "y" are true, "yes" and "0" are
    // false. Any other type is true when its numeric value is non-zero.
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("y");
    }
    return v.toLongLong() != 0;
}

} // namespace vk
