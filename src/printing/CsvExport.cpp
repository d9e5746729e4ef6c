#include "printing/CsvExport.h"

#include "agenda/AgendaModel.h"
#include "platform/Regional.h"
#include "platform/TextCodec.h"
#include "printing/DocumentBuffer.h"
#include "store/Query.h"
#include "todo/TodoList.h"

namespace vk::csv {

namespace {
// Line breaks go first, and a CR LF pair becomes a single blank before lone CR and LF are
// replaced, so "a\r\nb" gives "a b", not "a  b". The fields are then joined with commas and the
// record ends in CR LF.
QString record(QStringList fields)
{
    for (QString &f : fields)
        f.replace(QLatin1String("\r\n"), QLatin1String(" "))
            .replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
}
} // namespace

QString agendaFileName(const QDate &date, const Regional &regional)
{
    return QStringLiteral("Programma di") + regional.format(QStringLiteral(" dddd d mmmm yyyy"), date)
           + QStringLiteral(".csv");
}

QString todoFileName() { return QStringLiteral("Da-Fare.csv"); }

QString agenda(Database &db, const QDate &date, bool showSuspended)
{
    AgendaModel model;
    model.run(db, date, showSuspended);
    QString out = record({QStringLiteral("DALLE"), QStringLiteral("ALLE"), QStringLiteral("DESCRIZIONE"),
                          QStringLiteral("NOTE")});
    // Times go out as model.field returns them, without the timetext::shown step the printed
    // report applies.
    for (int r = 0; r < model.rowCount(); ++r)
        out += record({model.field(r, QStringLiteral("orario")), model.field(r, QStringLiteral("orario2")),
                       model.field(r, QStringLiteral("id")), model.field(r, QStringLiteral("note"))});
    return out;
}

QString todo(Database &db, const TodoFilter &filter)
{
    TodoList list;
    list.reload(db, filter);
    QString out = record({QStringLiteral("DESCRIZIONE"), QStringLiteral("PRIOR"), QStringLiteral("COMPLETO"),
                          QStringLiteral("NOTE")});
    for (int r = 0; r < list.count(); ++r) {
        const TodoItem t = list.item(r);
        out += record({t.id, Query::toText(t.priority), Query::toText(t.percento), t.note});
    }
    return out;
}

bool save(const QString &path, const QString &text, QString *error)
{
    return saveWhole(path, textcodec::encode(text, true), error);
}

} // namespace vk::csv
