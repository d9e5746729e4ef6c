#include "cli/AgendaListing.h"

#include "agenda/DoneTracking.h"
#include "cli/Printable.h"
#include "platform/Regional.h"
#include "store/Query.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace vk::cli {

QList<AgendaItem> agendaItems(const Query &q, const QDate &asked)
{
    QList<AgendaItem> items;
    for (int r = 0; r < q.rowCount(); ++r) {
        auto text = [&](const char *c) { return Query::toText(q.valueAt(r, QString::fromLatin1(c))); };
        AgendaItem it;
        it.codimp = q.valueAt(r, QStringLiteral("codimp")).toLongLong();
        it.flag = text("flag");
        it.id = text("id");
        it.orario = text("orario");
        it.orario2 = text("orario2");
        it.done = DoneTracking::isDoneOn(Query::toDate(q.valueAt(r, QStringLiteral("fatto"))), asked);
        it.sospeso = text("sospeso") == QLatin1String("Y");
        it.anticipa = text("anticipa") == QLatin1String("Y");
        items << it;
    }
    return items;
}

QJsonArray toJson(const QList<AgendaItem> &items)
{
    QJsonArray a;
    for (const AgendaItem &it : items) {
        QJsonObject o;
        o.insert(QStringLiteral("codimp"), it.codimp);
        o.insert(QStringLiteral("flag"), it.flag);
        o.insert(QStringLiteral("id"), it.id);
        o.insert(QStringLiteral("orario"), it.orario);
        o.insert(QStringLiteral("orario2"), it.orario2);
        o.insert(QStringLiteral("done"), it.done);
        o.insert(QStringLiteral("sospeso"), it.sospeso);
        o.insert(QStringLiteral("anticipa"), it.anticipa);
        a.append(o);
    }
    return a;
}

namespace {
// A time as five aligned characters; a blank time ("  :  ", "  .  ",
// nothing) as five spaces.
QString timeColumn(const QString &t)
{
    static const QRegularExpression blank(QStringLiteral("^[\\s:.]*$"));
    if (blank.match(t).hasMatch())
        return QString(5, QLatin1Char(' '));
    return printable(t).leftJustified(5);
}
} // namespace

QString timesColumn(const QString &from, const QString &to)
{
    const QString end = timeColumn(to);
    return timeColumn(from) + (end.trimmed().isEmpty() ? QStringLiteral("  ") : QStringLiteral(" -")) + end;
}

void printItems(QTextStream &out, const QList<AgendaItem> &items, const QString &indent)
{
    if (items.isEmpty()) {
        out << indent << "Nessun impegno.\n";
        return;
    }
    for (const AgendaItem &it : items) {
        out << indent << timesColumn(it.orario, it.orario2) << "  " << printable(it.flag).leftJustified(1) << "  " << (it.done ? "[x]" : "[ ]") << "  "
            << printable(it.id)
            << "  #" << it.codimp << (it.sospeso ? "  (sospeso)" : "") << "\n";
    }
}

QString longDate(const QDate &date)
{
    const Regional &r = Regional::instance();
    return r.format(r.longDatePattern(), date);
}

QDate parseIsoDate(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!shape.match(text).hasMatch())
        return {};
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace vk::cli
