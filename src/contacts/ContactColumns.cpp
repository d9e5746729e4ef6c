/*
 * Reads and writes the contacts grid's column layouts as tab-separated text, one column per line,
 * and supplies the designed layout that reading falls back on. write emits field, title, width,
 * alignment and visibility for each column through a save file. read matches each line's field
 * against designed(), takes the stored title, width, alignment and visibility over the designed
 * ones, and then appends any designed column the file lacked. The alignment helpers turn the enum
 * into a word and back, and an unknown word means left.
 */
#include "contacts/ContactColumns.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

namespace vk::contactcolumns {

namespace {
// Left breaks out to the final return, so every value gets a word and alignFrom reads each one
// back to the same value.
const char *alignName(ContactColumn::Align a)
{
    switch (a) {
    case ContactColumn::Align::Centre: return "centre";
    case ContactColumn::Align::Right: return "right";
    case ContactColumn::Align::Left: break;
    }
    return "left";
}

// Any other word, an empty fourth field included, gives Left.
ContactColumn::Align alignFrom(const QString &s)
{
    if (s == QLatin1String("centre"))
        return ContactColumn::Align::Centre;
    if (s == QLatin1String("right"))
        return ContactColumn::Align::Right;
    return ContactColumn::Align::Left;
}

// A tab or line break inside a field or title would split the line or its fields when read back,
// so each one becomes a blank.
QString clean(QString s)
{
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}
} // namespace

QVector<ContactColumn> designed()
{
    using A = ContactColumn::Align;
    return {
        {QStringLiteral("ragsoc"), QStringLiteral("Nome"), 180, A::Left, true},
        {QStringLiteral("company"), QStringLiteral("Società"), 140, A::Left, true},
        {QStringLiteral("tel"), QStringLiteral("Telefono"), 110, A::Left, true},
        {QStringLiteral("mobile"), QStringLiteral("Cellulare"), 110, A::Left, true},
        {QStringLiteral("skype"), QStringLiteral("Skype"), 100, A::Left, true},
        {QStringLiteral("fax"), QStringLiteral("Fax"), 100, A::Left, true},
        {QStringLiteral("email"), QStringLiteral("E-mail"), 160, A::Left, true},
        {QStringLiteral("site"), QStringLiteral("Web"), 140, A::Left, true},
        {QStringLiteral("indirizzo"), QStringLiteral("Indirizzo"), 180, A::Left, true},
        {QStringLiteral("gruppo"), QStringLiteral("Gruppo"), 100, A::Left, true},
        {QStringLiteral("Presenza"), QStringLiteral("Note"), 42, A::Centre, true},
    };
}

QString userFile(const QString &workFolder) { return workFolder + QStringLiteral("/sContactVertical"); }
QString designedFile(const QString &workFolder) { return userFile(workFolder) + QStringLiteral(".def"); }

bool write(const QString &path, const QVector<ContactColumn> &columns)
{
    // QSaveFile writes to a temporary file and replaces path only at commit, so a failed write
    // leaves the earlier layout in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    for (const ContactColumn &c : columns)
        out << clean(c.field) << '\t' << clean(c.title) << '\t' << c.width << '\t' << alignName(c.align) << '\t'
            << (c.visible ? '1' : '0') << '\n';
    out.flush();
    // The result of commit is the result of the function, so it is also false when the data could
    // not be finished on disk.
    return f.commit();
}

std::optional<QVector<ContactColumn>> read(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QVector<ContactColumn> known = designed();
    QVector<ContactColumn> out;
    QSet<QString> seen;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        // A line with fewer than five tab-separated fields, such as a blank line, is skipped;
        // fields after the fifth are ignored.
        const QStringList parts = in.readLine().split(QLatin1Char('\t'));
        if (parts.size() < 5)
            continue;
        const auto it = std::find_if(known.begin(), known.end(),
                                     [&](const ContactColumn &c) { return c.field == parts.at(0); });
        // Unknown fields and a second line for the same field are dropped, so each designed column
        // comes from the file at most once.
        if (it == known.end() || seen.contains(it->field))
            continue;
        ContactColumn c = *it;
        // An empty stored title keeps the designed one; e.g. "tel\t\t90\tright\t0" gives
        // "Telefono", width 90, right-aligned, hidden.
        c.title = parts.at(1).isEmpty() ? it->title : parts.at(1);
        bool ok = false;
        // A width that is not a number keeps the designed width; a number is clamped to 0..4000,
        // so "-5" gives 0 and "9000" gives 4000.
        const int w = parts.at(2).toInt(&ok);
        if (ok)
            c.width = qBound(0, w, 4000);
        c.align = alignFrom(parts.at(3));
        // Only "0" hides; "1" or any other text shows the column.
        c.visible = parts.at(4) != QLatin1String("0");
        seen.insert(c.field);
        out << c;
    }
    // Designed columns missing from the file follow in designed order, e.g. a file naming only
    // "email" yields email first, then ragsoc, company, tel and the rest.
    for (const ContactColumn &c : known)
        if (!seen.contains(c.field))
            out << c;
    return out;
}

} // namespace vk::contactcolumns
