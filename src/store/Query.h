#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace vk {

class Database;
class RowView;

// One query object: a statement text built line by line, named parameters
// (":name") and, after open(), a result set with a current row.
//
// Rules every caller relies on:
//  - values typed by users go in only as parameters, never into the text;
//  - an empty text parameter is stored as NULL, and NULL reads back as "";
//  - dates are stored as ISO text "yyyy-MM-dd", booleans as 0/1;
//  - column names are matched without regard to case;
//  - engine errors throw DbError.
// The result set is read whole when the query opens, so that no statement
// stays pending and holds a lock on the file.
class Query {
public:
    explicit Query(Database &db);
    ~Query();

    // Keeps every statement this object runs prepared, for the next run of
    // the same text (an import that inserts thousands of rows compiles its
    // statement once). Only for objects that live inside one opening of the
    // archive.
    void keepPrepared() { m_keepPrepared = true; }

    // Statement text.
    void clear();
    Query &add(const QString &line);
    void setSql(const QString &text);
    QString sql() const { return m_lines.join(QLatin1Char('\n')); }

    // Parameters, by name without the colon (a leading colon is accepted).
    void setText(const QString &name, const QString &value);
    void setInt(const QString &name, qint64 value);
    void setFloat(const QString &name, double value);
    void setDate(const QString &name, const QDate &value);
    void setDateTime(const QString &name, const QDateTime &value);
    void setBool(const QString &name, bool value);
    void setNull(const QString &name);
    void clearParams() { m_params.clear(); }

    // Runs the text without a result. A text of several statements separated
    // by ";" runs them in order inside one transaction, all or nothing.
    void exec();
    // Runs a SELECT and opens its result set on the first row.
    void open();
    // Runs a SELECT and hands every row to fn as the engine steps to it
    // (values by position, in the order of the statement's columns), keeping
    // nothing and copying nothing into variants: for readers of many rows
    // that decode them straight into their own structures. The statement is
    // finished when the call returns, also when fn throws.
    void scan(const std::function<void(const RowView &row)> &fn);
    void close();
    bool isOpen() const { return m_open; }

    int rowsAffected() const { return m_rowsAffected; }
    qint64 lastInsertId() const { return m_lastInsertId; }

    // Result set.
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int row() const { return m_row; }            // 0-based; -1 when empty
    void setRow(int row);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }           // next() went past the last row, or empty
    bool bof() const { return m_bof; }

    QStringList fieldNames() const { return m_fields; }
    bool hasField(const QString &name) const;
    int fieldIndex(const QString &name) const;   // -1 when missing

    QVariant value(const QString &name) const;   // current row; invalid when missing
    QString text(const QString &name) const;     // NULL -> ""
    qint64 integer(const QString &name) const;
    double real(const QString &name) const;
    QDate date(const QString &name) const;
    QDateTime dateTime(const QString &name) const;
    bool boolean(const QString &name) const;
    bool isNull(const QString &name) const;

    QVariant valueAt(int row, int column) const;
    QVariant valueAt(int row, const QString &name) const;
    const QVector<QVariant> &rowValues(int row) const { return m_rows.at(row); }

    // Binds one value to a statement of the engine as scan() binds its
    // parameters: NULL, whole numbers, reals, anything else as UTF-8 text.
    static void bindValue(sqlite3_stmt *statement, int index, const QVariant &v);

    // Conversions shared with readers that hold raw values.
    static QString isoDate(const QDate &d);
    static QDate toDate(const QVariant &v);
    // A stored date's text: readable when it begins "yyyy-mm-dd" (ASCII
    // digits; a leading "-" for years before 1), else an invalid date.
    static QDate dateFromText(QStringView text);
    static QDate dateFromText(QLatin1String text);
    static QString toText(const QVariant &v);
    static bool toBool(const QVariant &v);

private:
    void run(const QString &statement, bool keepRows);
    // The open connection; throws when the archive is not open.
    sqlite3 *engine(const QString &statement) const;
    // Binds the parameters, and ends a shared read before a write.
    void readyToStep(sqlite3_stmt *statement) const;
    static QStringList splitStatements(const QString &text);

    Database &m_db;
    QStringList m_lines;
    QHash<QString, QVariant> m_params;
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex;
    QVector<QVector<QVariant>> m_rows;
    int m_row = -1;
    bool m_open = false;
    bool m_eof = true;
    bool m_bof = true;
    int m_rowsAffected = 0;
    qint64 m_lastInsertId = -1;
    bool m_keepPrepared = false;
    struct Prepared;
    QHash<QString, std::shared_ptr<Prepared>> m_prepared;
};

} // namespace vk
