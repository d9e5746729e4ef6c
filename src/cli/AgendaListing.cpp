#include "cli/AgendaListing.h"

#include "agenda/TimeText.h"
#include "cli/Printable.h"
#include "platform/Regional.h"
#include "store/RowView.h"

#include <QJsonObject>
#include <QRegularExpression>


namespace vk::cli {

QString itemColumns()
{
    return QStringLiteral("codimp, flag, id, orario, orario2, fatto, sospeso, anticipa");
}

AgendaItem ItemReader::read(const RowView &row, const QDate &asked)
{
    AgendaItem it{m_rows.read(row)};
    it.done = it.isDoneOn(asked);
    return it;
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
// A time as five aligned characters; a blank time as five spaces.
QString timeColumn(const QString &t)
{
    if (timetext::isBlank(t))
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
    // Kinds and times repeat from row to row (the list is in time order):
    // their columns are made once for each value.
    // Each line is put together here and handed to the stream whole.
    QHash<QString, QString> kinds;
    QString from;
    QString to;
    QString times;
    QString line;
    for (const AgendaItem &it : items) {
        if (times.isNull() || it.orario != from || it.orario2 != to) {
            from = it.orario;
            to = it.orario2;
            times = timesColumn(from, to);
        }
        auto kind = kinds.find(it.flag);
        if (kind == kinds.end())
            kind = kinds.insert(it.flag, printable(it.flag).leftJustified(1));
        line.clear();
        line.append(indent).append(times).append(QStringView(u"  ")).append(*kind).append(QStringView(u"  "));
        line.append(it.done ? QStringView(u"[x]  ") : QStringView(u"[ ]  "));
        line.append(printable(it.id)).append(QStringView(u"  #")).append(QString::number(it.codimp));
        if (it.sospeso)
            line.append(QStringView(u"  (sospeso)"));
        line.append(QLatin1Char('\n'));
        out << line;
    }
}

QString longDate(const Regional &r, const QDate &date)
{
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
