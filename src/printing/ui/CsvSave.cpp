/*
 * Runs the two CSV exports through one shared flow: ask for a path, build the text, write the
 * file, and show any failure in a message box. Each public function passes a lambda that builds
 * the CSV text, so the database is read only after the user has picked a file.
 */
#include "printing/ui/CsvSave.h"

#include "platform/ui/Messages.h"
#include "platform/ui/PrintTarget.h"
#include "printing/CsvExport.h"
#include "store/DbError.h"
#include "todo/TodoFilter.h"

#include <functional>

namespace vk {

namespace {

const QString CsvFilter = QStringLiteral("Testo delimitato dal separatore di elenco (*.csv)");

bool exportCsv(QWidget *parent, const QString &title, const QString &suggested, const std::function<QString()> &text)
{
    const QString path = askSavePath(parent, title, suggested, CsvFilter, QStringLiteral("csv"));
    if (path.isEmpty())
        return false;
    QString error;
    try {
        // text() runs only here, after a path was chosen. A DbError thrown inside the try ends in
        // the same error message as a failed write.
        if (csv::save(path, text(), &error))
            return true;
    } catch (const DbError &e) {
        error = e.message();
    }
    Messages::error(error, parent);
    return false;
}

} // namespace

bool exportAgendaCsv(QWidget *parent, Database &db, const QDate &date, bool showSuspended, const Regional &regional)
{
    return exportCsv(parent, QStringLiteral("Esporta il piano del giorno"), csv::agendaFileName(date, regional),
                     [&] { return csv::agenda(db, date, showSuspended); });
}

bool exportTodoCsv(QWidget *parent, Database &db, const TodoFilter &filter)
{
    return exportCsv(parent, QStringLiteral("Esporta lista"), csv::todoFileName(),
                     [&] { return csv::todo(db, filter); });
}

} // namespace vk
