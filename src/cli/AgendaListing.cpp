#include "cli/AgendaListing.h"

#include "agenda/DoneTracking.h"
#include "cli/Printable.h"
#include "platform/Regional.h"
#include "store/RowView.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace vk::cli {

QString itemColumns()
{
    return QStringLiteral("codimp, flag, id, orario, orario2, fatto, sospeso, anticipa");
}

AgendaItem ItemReader::read(const RowView &row, int first, const QDate &asked)
{
    AgendaItem it;
    it.codimp = row.integer(first);
    it.flag = shared(row, first + 1);
    it.id = row.text(first + 2);
    it.orario = shared(row, first + 3);
    it.orario2 = shared(row, first + 4);
    it.done = DoneTracking::isDoneOn(row.date(first + 5), asked);
    it.sospeso = row.utf8(first + 6) == "Y";
    it.anticipa = row.utf8(first + 7) == "Y";
    return it;
}

QString ItemReader::shared(const RowView &row, int column)
{
    if (row.isNull(column))
        return {};
    const QByteArrayView bytes = row.utf8(column);
    if (bytes.size() > 7)
        return row.text(column);
    // Up to seven bytes and their count make the key.
    quint64 key = quint64(bytes.size()) << 56;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        key |= quint64(quint8(bytes[i])) << (8 * i);
    auto it = m_texts.find(key);
    if (it == m_texts.end())
        it = m_texts.insert(key, row.text(column));
    return *it;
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
    // Blank: white space (Unicode's, without NEL), colons and dots only.
    auto blank = [](QChar c) {
        return (c.isSpace() && c.unicode() != 0x85) || c == QLatin1Char(':') || c == QLatin1Char('.');
    };
    if (std::all_of(t.cbegin(), t.cend(), blank))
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
