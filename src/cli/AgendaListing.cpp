#include "cli/AgendaListing.h"

#include "agenda/TimeText.h"
#include "cli/Printable.h"
#include "platform/Regional.h"
#include "store/RowView.h"

#include <QJsonObject>
#include <QVarLengthArray>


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
// The decimal digits of n, as QString::number() writes them, in buffer.
QStringView decimal(qint64 n, char16_t (&buffer)[24])
{
    qsizetype at = 24;
    quint64 u = n < 0 ? 0 - quint64(n) : quint64(n);
    do {
        buffer[--at] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (n < 0)
        buffer[--at] = u'-';
    return QStringView(buffer + at, 24 - at);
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
    // Each line is put together here, in one buffer that keeps its room
    // from line to line, and handed to the stream whole.
    QHash<QString, QString> kinds;
    QString from;
    QString to;
    QString times;
    QVarLengthArray<char16_t, 256> line;
    auto put = [&line](QStringView text) { line.append(text.utf16(), text.size()); };
    char16_t digits[24];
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
        put(indent);
        put(times);
        put(u"  ");
        put(*kind);
        put(u"  ");
        put(it.done ? u"[x]  " : u"[ ]  ");
        put(printable(it.id));
        put(u"  #");
        put(decimal(it.codimp, digits));
        if (it.sospeso)
            put(u"  (sospeso)");
        line.append(u'\n');
        out << QStringView(line.data(), line.size());
    }
}

QString longDate(const Regional &r, const QDate &date)
{
    return r.format(r.longDatePattern(), date);
}

QDate parseIsoDate(const QString &text)
{
    // YYYY-MM-DD exactly, ASCII digits (checked by hand: a regular
    // expression costs every command given a date a compile of its own).
    if (text.size() != 10)
        return {};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (i == 4 || i == 7 ? c != u'-' : (c < u'0' || c > u'9'))
            return {};
    }
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace vk::cli
