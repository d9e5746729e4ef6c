/*
 * Implements the item rule with a hand-written scanner in items(); quoted() writes an entry so
 * that items() reads it back whole, and the vCard reader and writer rely on that pair. firstItems,
 * dialEntries and withSwitchboardZero only reshape what items() returns.
 */
#include "contacts/ItemRule.h"

#include <QRegularExpression>

namespace vk::itemrule {

namespace {
// NUL (code 0) is not white space here; the unquoted scan treats it as the end of the text
// instead.
bool isSpace(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }
} // namespace

QStringList items(const QString &text)
{
    QStringList out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipSpace = [&] {
        while (i < n && isSpace(text.at(i)))
            ++i;
    };
    skipSpace();
    while (i < n) {
        QString item;
        // An unclosed quote runs to the end of the text.
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            const qsizetype start = i;
            while (i < n && !isSpace(text.at(i)) && text.at(i) != QLatin1Char(',') && text.at(i).unicode() != 0)
                ++i;
            item = text.mid(start, i - start);
            if (i < n && text.at(i).unicode() == 0)
                i = n; // a NUL ends the text
        }
        out << item;
        skipSpace();
        // Only one comma is eaten here, and a second one starts an empty unquoted entry: "a,,b"
        // gives a, an empty entry and b. "a," gives a and an empty entry, while "a, " gives only
        // a.
        if (i < n && text.at(i) == QLatin1Char(',')) {
            if (i + 1 == n)
                out << QString();
            ++i;
            skipSpace();
        }
    }
    return out;
}

QStringList firstItems(const QString &text, int count)
{
    QStringList all = items(text);
    while (all.size() < count)
        all << QString();
    return all.mid(0, count);
}

QStringList dialEntries(const QString &tel, const QString &mobile, const QString &skype)
{
    return items(tel + QLatin1Char(' ') + mobile + QLatin1Char(' ') + skype);
}

bool readsAsNumber(const QString &entry)
{
    // "12", "-3.5", ".5" and "1e3" match; "02 123" and "02-123" do not.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d+)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(entry).hasMatch();
}

QStringList withSwitchboardZero(const QStringList &entries)
{
    QStringList out;
    out.reserve(entries.size());
    for (const QString &e : entries)
        out << (readsAsNumber(e) ? QLatin1Char('0') + e : e);
    return out;
}

QString quoted(const QString &entry)
{
    // Without quotes an empty entry would vanish, and a leading quote would open a quoted entry; a
    // quote elsewhere is read literally.
    bool needs = entry.isEmpty() || entry.startsWith(QLatin1Char('"'));
    for (const QChar c : entry)
        if (isSpace(c) || c == QLatin1Char(','))
            needs = true;
    if (!needs)
        return entry;
    QString e = entry;
    // Example: a "b" becomes "a ""b""".
    e.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + e + QLatin1Char('"');
}

} // namespace vk::itemrule
