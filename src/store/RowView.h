#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>

struct sqlite3_stmt;

namespace vk {

// One row handed out by Query::scan(): the statement's columns by position,
// read straight from the engine without copies into variants. Valid only
// during the call that receives it.
class RowView {
public:
    int columnCount() const;
    // The column's name as the statement gives it.
    QString name(int column) const;
    bool isNull(int column) const;
    // NULL reads as a null QString, anything else as its text.
    QString text(int column) const;
    qint64 integer(int column) const;
    // The column's text as the engine holds it (UTF-8), without a copy;
    // valid until the next row.
    QByteArrayView utf8(int column) const;
    // The column's text read as Query::toDate() reads a stored date.
    QDate date(int column) const;

private:
    friend class Query;
    explicit RowView(sqlite3_stmt *statement) : m_statement(statement) {}
    sqlite3_stmt *m_statement;
};

} // namespace vk
