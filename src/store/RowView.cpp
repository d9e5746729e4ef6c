/*
 * Reads the current row of a statement being stepped by Query::scan(). Each call goes straight to
 * the sqlite column functions on m_statement. The values are valid only until the statement steps
 * again.
 */
#include "store/RowView.h"

#include "store/Query.h"

#include <sqlite3.h>

namespace vk {

int RowView::columnCount() const { return sqlite3_column_count(m_statement); }

QString RowView::name(int column) const { return QString::fromUtf8(sqlite3_column_name(m_statement, column)); }

bool RowView::isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }

QString RowView::text(int column) const
{
    if (isNull(column))
        return {};
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    // Stored empty text stays apart from NULL.
    return size == 0 ? QStringLiteral("") : QString::fromUtf8(bytes, size);
}

qint64 RowView::integer(int column) const { return sqlite3_column_int64(m_statement, column); }

QByteArrayView RowView::utf8(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
}

QDate RowView::date(int column) const
{
    if (isNull(column))
        return {};
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    // The UTF-8 bytes are viewed as Latin-1. The date reader accepts only ASCII digits and '-',
    // which are the same bytes in both, so any other byte just makes the date invalid.
    return Query::dateFromText(QLatin1StringView(bytes, sqlite3_column_bytes(m_statement, column)));
}

} // namespace vk
