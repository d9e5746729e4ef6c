#pragma once

#include <QDate>
#include <QString>

namespace vk {

class Database;
class Regional;
struct TodoFilter;

// The comma-separated exports of the day agenda and of the to-do list: a
// line of captions, then one line per listed row; fields joined with ","
// as they are, without quotes (a comma in a note adds a column on that
// line: readers of these files expect that), line breaks inside a field
// written as blanks. Lines end in CR LF; the text is Windows-1252, or UTF-8
// with a byte-order mark when a character has no place there.
namespace csv {

// "Programma di domenica 13 dicembre 2026.csv"
QString agendaFileName(const QDate &date, const Regional &regional);
QString todoFileName(); // "Da-Fare.csv"

// The file's text (engine errors throw DbError).
QString agenda(Database &db, const QDate &date, bool showSuspended);
QString todo(Database &db, const TodoFilter &filter);

// Writes text whole or not at all; false with the reason.
bool save(const QString &path, const QString &text, QString *error);

} // namespace csv

} // namespace vk
