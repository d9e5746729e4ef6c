/*
 * Helpers shared by the object kinds. Row fingerprints tell when a table row has changed. The rest
 * handles iCalendar and vCard text line by line: contentLines unfolds an object into logical
 * lines, propertyName takes a line's name, and foldLines writes lines back as CRLF text folded at
 * 75 octets. The static ObjectKind methods build on these three to read a UID or a title, compare
 * two objects, find an object's section and re-issue it under another UID.
 */
#include "sync/SyncObjects.h"

#include "store/Database.h"
#include "store/Query.h"
#include "store/RowView.h"
#include "store/Uids.h"

#include <QCryptographicHash>
#include <QStringList>

namespace vk::sync {

QHash<qint64, QString> rowFingerprints(Database &db, const QString &table, const QString &key, qint64 only)
{
    QHash<qint64, QString> out;
    Query q(db);
    // table and key are the program's own names.
    q.add(QStringLiteral("SELECT * FROM %1").arg(table));
    // The default only of -1 fingerprints the whole table; any code from 0 up restricts the query
    // to that one row.
    if (only >= 0) {
        q.add(QStringLiteral("WHERE %1 = :code").arg(key));
        q.setInt(QStringLiteral("code"), only);
    }
    q.open();
    const int keyColumn = q.fieldIndex(key);
    for (int row = 0; row < q.rowCount(); ++row) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const QVector<QVariant> &values = q.rowValues(row);
        for (int c = 0; c < values.size(); ++c) {
            // The key column is left out, so the same content under a different code gives the
            // same hash.
            if (c == keyColumn)
                continue;
            const QVariant &v = values.at(c);
            // Each column adds its text and then a zero byte, so "ab","c" and "a","bc" hash
            // differently. A null adds the byte 1 instead of text, so null and empty text differ
            // too.
            hash.addData(v.isNull() ? QByteArrayLiteral("\x01") : Query::toText(v).toUtf8());
            hash.addData(QByteArray(1, char(0)));
        }
        out.insert(values.at(keyColumn).toLongLong(), QString::fromLatin1(hash.result().toHex()));
    }
    return out;
}

QHash<qint64, QString> TableKind::fingerprints() { return rowFingerprints(m_db, m_table, m_key); }

// The code's fingerprint, or an empty string when no row has that code.
QString TableKind::fingerprint(qint64 code) { return rowFingerprints(m_db, m_table, m_key, code).value(code); }

void ObjectKind::keepUid(Database &db, qint64 code, const QString &uid)
{
    UidStore store(db);
    const auto s = UidStore::Section(section());
    // The store is written only when the kept UID differs, so repeated calls change nothing.
    if (store.uidOf(s, code) != uid)
        store.keep(s, code, uid);
}

QStringList contentLines(const QByteArray &object)
{
    QString text = QString::fromUtf8(object);
    // CRLF first, then any lone CR, become LF, so the unfolding below sees a single line ending.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A line break followed by a space or tab continues the line before it, and removing both
    // joins them: "SUMMARY:Lo\n ng" becomes "SUMMARY:Long". Empty lines are dropped by the split.
    text.replace(QStringLiteral("\n "), QString());
    text.replace(QStringLiteral("\n\t"), QString());
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString propertyName(const QString &line)
{
    int end = 0;
    // The name ends at the first ':' or ';', whichever comes first; a line with neither is taken
    // whole.
    while (end < line.size() && line.at(end) != QLatin1Char(':') && line.at(end) != QLatin1Char(';'))
        ++end;
    QString name = line.left(end).toUpper();
    // vCard groups: "item1.TEL".
    if (const int dot = name.indexOf(QLatin1Char('.')); dot >= 0)
        name = name.mid(dot + 1);
    return name;
}

QByteArray foldLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines) {
        const QByteArray u = l.toUtf8();
        int pos = 0;
        // The first piece may be 75 octets. Continuations begin with a space, so each takes 74
        // more. A 160-octet ASCII line gives 75, then " "+74, then " "+11.
        int width = 75;
        while (u.size() - pos > width) {
            int cut = pos + width;
            // UTF-8 continuation bytes have the form 10xxxxxx; stepping back over them moves the
            // cut to the start of a character.
            while (cut > pos && (quint8(u.at(cut)) & 0xC0) == 0x80) // never inside a character
                --cut;
            out += u.mid(pos, cut - pos) + "\r\n ";
            pos = cut;
            width = 74;
        }
        // Every line, the last one included, ends in CRLF.
        out += u.mid(pos) + "\r\n";
    }
    return out;
}

QString ObjectKind::uidOf(const QByteArray &object)
{
    for (const QString &l : contentLines(object))
        if (propertyName(l) == QLatin1String("UID"))
            return l.mid(l.indexOf(QLatin1Char(':')) + 1).trimmed();
    return {};
}

QString ObjectKind::titleOf(const QByteArray &object)
{
    for (const QString &l : contentLines(object)) {
        const QString name = propertyName(l);
        if (name == QLatin1String("SUMMARY") || name == QLatin1String("FN")) {
            QString v = l.mid(l.indexOf(QLatin1Char(':')) + 1);
            // Only \, and \; are undone, and \n in either case becomes a space so the title stays
            // on one line. Other escapes stay as they are.
            v.replace(QStringLiteral("\\,"), QStringLiteral(",")).replace(QStringLiteral("\\;"), QStringLiteral(";"));
            return v.replace(QStringLiteral("\\n"), QStringLiteral(" "), Qt::CaseInsensitive);
        }
    }
    return {};
}

bool ObjectKind::sameContent(const QByteArray &a, const QByteArray &b)
{
    auto lines = [](const QByteArray &object) {
        QStringList out = contentLines(object);
        // DTSTAMP, COMPLETED and PRODID lines are dropped, and the rest are trimmed and sorted, so
        // neither their order nor those stamps count.
        out.removeIf([](const QString &l) {
            const QString name = propertyName(l);
            return name == QLatin1String("DTSTAMP") || name == QLatin1String("COMPLETED") || name == QLatin1String("PRODID");
        });
        for (QString &l : out)
            l = l.trimmed();
        out.sort();
        return out;
    };
    // An empty a is never the same as anything, not even an empty b.
    return !a.isEmpty() && lines(a) == lines(b);
}

char ObjectKind::sectionOf(const QByteArray &object)
{
    // The first recognised BEGIN decides, compared in upper case. A BEGIN:VCALENDAR wrapper
    // matches none and is passed over, so the VEVENT inside it gives 'A'.
    for (const QString &l : contentLines(object)) {
        const QString u = l.trimmed().toUpper();
        if (u == QLatin1String("BEGIN:VEVENT"))
            return 'A';
        if (u == QLatin1String("BEGIN:VTODO"))
            return 'L';
        if (u == QLatin1String("BEGIN:VCARD"))
            return 'C';
    }
    return 0;
}

QByteArray ObjectKind::withUid(const QByteArray &object, const QString &uid, bool conflict)
{
    QStringList lines = contentLines(object);
    // titled starts true outside a conflict, so the title is left alone there. In a conflict only
    // the first SUMMARY or FN gets the mark. Every UID line is replaced; an object with no UID
    // line gets none added.
    bool titled = !conflict;
    for (QString &l : lines) {
        const QString name = propertyName(l);
        if (name == QLatin1String("UID")) {
            l = QStringLiteral("UID:") + uid;
        } else if (!titled && (name == QLatin1String("SUMMARY") || name == QLatin1String("FN"))) {
            l += QStringLiteral(" (conflitto)");
            titled = true;
        }
    }
    // The output is always refolded with CRLF, so its bytes may differ from the input even when no
    // line changed.
    return foldLines(lines);
}

QByteArray ObjectKind::conflictCopy(const QByteArray &object, const QString &uid) { return withUid(object, uid, true); }

} // namespace vk::sync
