#include "store/Query.h"

#include "store/Database.h"
#include "store/DbError.h"
#include "store/RowView.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <memory>

namespace vk {

namespace {
QString paramKey(const QString &name)
{
    return name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
}

// Names of the ":name" placeholders that stand outside quotes in a statement.
QStringList placeholders(const QString &statement)
{
    QStringList names;
    QChar quote;
    for (int i = 0; i < statement.size(); ++i) {
        const QChar c = statement.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(':') && i + 1 < statement.size()
                   && (statement.at(i + 1).isLetter() || statement.at(i + 1) == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < statement.size() && (statement.at(j).isLetterOrNumber() || statement.at(j) == QLatin1Char('_')))
                ++j;
            const QString n = statement.mid(i + 1, j - i - 1);
            if (!names.contains(n))
                names << n;
            i = j - 1;
        }
    }
    return names;
}
} // namespace

// A statement kept prepared (keepPrepared()) with its placeholders.
struct Query::Prepared {
    explicit Prepared(const QSqlDatabase &db) : query(db) {}
    QSqlQuery query;
    QStringList names;
    QStringList marks; // ":name" of each, as the binding asks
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
    m_params.insert(paramKey(name), value.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value));
}

void Query::setInt(const QString &name, qint64 value) { m_params.insert(paramKey(name), value); }
void Query::setFloat(const QString &name, double value) { m_params.insert(paramKey(name), value); }

void Query::setDate(const QString &name, const QDate &value)
{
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

void Query::run(const QString &statement, bool keepRows)
{
    std::shared_ptr<Prepared> prepared = m_keepPrepared ? m_prepared.value(statement) : nullptr;
    if (!prepared) {
        prepared = std::make_shared<Prepared>(m_db.handle());
        prepared->query.setForwardOnly(true);
        if (!prepared->query.prepare(statement))
            throw DbError::fromSql(prepared->query.lastError(), statement);
        prepared->names = placeholders(statement);
        for (const QString &name : std::as_const(prepared->names))
            prepared->marks << QLatin1Char(':') + name;
        if (m_keepPrepared)
            m_prepared.insert(statement, prepared);
    }
    QSqlQuery &q = prepared->query;
    // A kept statement is reset when this run ends, so that it holds nothing.
    const auto finish = qScopeGuard([&] {
        if (m_keepPrepared)
            q.finish();
    });
    for (qsizetype i = 0; i < prepared->names.size(); ++i) {
        const auto it = m_params.constFind(prepared->names.at(i));
        q.bindValue(prepared->marks.at(i), it == m_params.constEnd() ? QVariant(QMetaType::fromType<QString>()) : *it);
    }
    if (!q.exec())
        throw DbError::fromSql(q.lastError(), statement);
    m_rowsAffected = q.numRowsAffected();
    const QVariant id = q.lastInsertId();
    if (id.isValid())
        m_lastInsertId = id.toLongLong();
    if (!keepRows)
        return;
    const QSqlRecord rec = q.record();
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < rec.count(); ++i) {
        m_fields << rec.fieldName(i);
        m_fieldIndex.insert(rec.fieldName(i).toLower(), i);
    }
    const int n = rec.count();
    while (q.next()) {
        QVector<QVariant> r(n);
        for (int i = 0; i < n; ++i)
            r[i] = q.value(i);
        m_rows.push_back(std::move(r));
    }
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
    if (statements.size() <= 1) {
        run(text, false);
        return;
    }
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
    first();
}

void Query::bindValue(sqlite3_stmt *statement, int index, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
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
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

void Query::scan(const std::function<void(const RowView &row)> &fn)
{
    close();
    m_db.open();
    const QString statement = sql();
    sqlite3 *engine = m_db.engine();
    if (!engine)
        throw DbError(QStringLiteral("L'archivio non è aperto.\n%1").arg(statement));
    sqlite3_stmt *raw = nullptr;
    const QByteArray text = statement.toUtf8();
    const int prepared = sqlite3_prepare_v2(engine, text.constData(), int(text.size()), &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> owned(raw, &sqlite3_finalize);
    auto failure = [&] {
        const int code = sqlite3_errcode(engine);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            return DbError(DbError::busyText(), DbError::Cause::Busy);
        return DbError(QStringLiteral("%1\n%2").arg(QString::fromUtf8(sqlite3_errmsg(engine)), statement));
    };
    if (prepared != SQLITE_OK)
        throw failure();
    for (int i = 1, n = sqlite3_bind_parameter_count(raw); i <= n; ++i) {
        const char *name = sqlite3_bind_parameter_name(raw, i);
        bindValue(raw, i, name ? m_params.value(paramKey(QString::fromUtf8(name))) : QVariant());
    }
    const RowView row(raw);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(raw)) == SQLITE_ROW)
        fn(row);
    if (step != SQLITE_DONE)
        throw failure();
}

void Query::close()
{
    m_open = false;
    m_rows.clear();
    m_fields.clear();
    m_fieldIndex.clear();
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
    m_row = qBound(0, row, int(m_rows.size()) - 1);
    m_eof = m_bof = false;
}

void Query::first()
{
    setRow(0);
    m_bof = true;
}

void Query::last()
{
    setRow(int(m_rows.size()) - 1);
    m_eof = m_rows.isEmpty();
}

void Query::next()
{
    if (m_row + 1 >= m_rows.size()) {
        m_eof = true;
        return;
    }
    ++m_row;
    m_bof = false;
}

void Query::prior()
{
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
    if (year >= 1 && year <= 9999) {
        // The common case written digit by digit: it is asked for every row.
        const char16_t text[10] = {char16_t('0' + year / 1000),     char16_t('0' + year / 100 % 10),
                                   char16_t('0' + year / 10 % 10),  char16_t('0' + year % 10),
                                   u'-',                            char16_t('0' + month / 10),
                                   char16_t('0' + month % 10),      u'-',
                                   char16_t('0' + day / 10),        char16_t('0' + day % 10)};
        return QString(reinterpret_cast<const QChar *>(text), 10);
    }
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
    return QDate(sign ? -fields[0] : fields[0], fields[1], fields[2]);
}
} // namespace

QDate Query::dateFromText(QStringView text) { return readDate(text); }
QDate Query::dateFromText(QLatin1String text) { return readDate(text); }

QString Query::toText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

bool Query::toBool(const QVariant &v)
{
    if (v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("y");
    }
    return v.toLongLong() != 0;
}

} // namespace vk
