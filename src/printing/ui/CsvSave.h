#pragma once

#include <QDate>

class QWidget;

namespace vk {

class Database;
class Regional;
struct TodoFilter;

// The CSV exports of the day agenda ("Esporta il piano del giorno") and of
// the to-do list ("Esporta lista"): the save dialog, then the file; false
// when cancelled or not written (the reason shown).
bool exportAgendaCsv(QWidget *parent, Database &db, const QDate &date, bool showSuspended,
                     const Regional &regional);
bool exportTodoCsv(QWidget *parent, Database &db, const TodoFilter &filter);

} // namespace vk
