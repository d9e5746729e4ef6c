/*
 * Reads vCard text into incoming contacts and writes contacts as vCard 3.0. Reading runs unfold,
 * which joins physical lines, then parse, which splits each content line into a Property. read
 * keeps at most one open Collected card between BEGIN and END and hands each property to apply,
 * which files it into per-kind lists; finish then joins those lists into the Contact fields.
 * Writing escapes and folds each line, taking birthday dates and UIDs by codcon from birthdayDates
 * and uidsFor, which are called beforehand.
 */
#include "contacts/ContactVCard.h"

#include "contacts/ContactText.h"
#include "contacts/ItemRule.h"
#include "store/Uids.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

#include <optional>

namespace vk::vcard {

namespace {
// parseDate puts a missing year here, and write turns any date in this year back into one without
// a year, so the two agree only through this constant.
constexpr int UnknownYear = 1604;
constexpr int MaxUidChars = 2048;
const QString Comma = QStringLiteral(", ");

// One content line: NAME;PARAM=VALUE...:value, split.
struct Property {
    QString name;          // upper case, group prefix dropped
    QSet<QString> types;   // lower case, from TYPE= and bare 2.1 parameters
    QString encoding;      // upper case
    QString charset;
    QString valueType;     // VALUE=, lower case
    QString mediaType;     // TYPE of a photo (JPEG, PNG, ...)
    QString value;         // raw, still escaped
};

// The position of the colon that ends the name and parameters (not one in
// a quoted parameter value); -1 when the line has none.
qsizetype valueColon(const QString &line)
{
    // A double quote toggles quoting, so in X;LABEL="a:b":v the first colon is skipped and the
    // value is v.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('"'))
            quoted = !quoted;
        else if (line.at(i) == QLatin1Char(':') && !quoted)
            return i;
    }
    return -1;
}

bool isQuotedPrintable(const QString &line)
{
    const qsizetype colon = valueColon(line);
    // colon > 0 rules out a line with no name; any parameter text holding the word counts, whether
    // as ENCODING= or bare.
    return colon > 0 && line.left(colon).contains(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive);
}

// Physical lines joined into content lines: a line that starts with a blank
// or a tab continues the one before; a quoted-printable value that ends in
// "=" continues on the next line.
QStringList unfold(const QString &text)
{
    QStringList out;
    // True when the last content line is a quoted-printable value ending in a soft break "="; the
    // next physical line is then appended whole, leading blank included, after the "=" is chopped.
    bool softBreak = false;
    for (const QString &line : contacttext::lines(text)) {
        if (softBreak) {
            out.last().chop(1);
            out.last() += line;
        } else if (!out.isEmpty() && (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t')))) {
            // Exactly one leading blank or tab is dropped. An indented line with no line before it
            // is taken as a content line of its own.
            out.last() += line.mid(1);
        } else if (!line.trimmed().isEmpty()) {
            out << line;
        } else {
            continue;
        }
        // Checked again after each join, so a value broken over several lines keeps joining until
        // a line no longer ends in "=".
        softBreak = out.last().endsWith(QLatin1Char('=')) && isQuotedPrintable(out.last());
    }
    return out;
}

Property parse(const QString &line)
{
    Property p;
    const qsizetype colon = valueColon(line);
    // A line without a name gives an empty Property, which matches no name in read or apply and is
    // ignored.
    if (colon <= 0)
        return p;
    p.value = line.mid(colon + 1);
    const QStringList parts = line.left(colon).split(QLatin1Char(';'));
    p.name = parts.first().section(QLatin1Char('.'), -1).trimmed().toUpper();
    for (int i = 1; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? QString() : part.left(eq).trimmed().toUpper();
        // A bare 2.1 parameter, such as CELL in TEL;CELL:, has no key and its whole text as its
        // value.
        QString val = eq < 0 ? part : part.mid(eq + 1).trimmed();
        val.remove(QLatin1Char('"'));
        if (key == QLatin1String("ENCODING") ||
            (key.isEmpty() && (val.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0 ||
                               val.compare(QLatin1String("BASE64"), Qt::CaseInsensitive) == 0)))
            p.encoding = val.toUpper();
        else if (key == QLatin1String("CHARSET"))
            p.charset = val;
        else if (key == QLatin1String("VALUE"))
            p.valueType = val.toLower();
        else if (key.isEmpty() || key == QLatin1String("TYPE"))
            for (const QString &t : val.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                // Parameters with other keys, such as PREF=1, are ignored. Every type lands in the
                // set, while mediaType keeps only the last one seen.
                p.types.insert(t.trimmed().toLower());
                p.mediaType = t.trimmed().toUpper();
            }
    }
    return p;
}

QByteArray quotedPrintable(const QString &value)
{
    const QByteArray in = value.toLatin1();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        bool ok = false;
        // An "=" needs two hexadecimal characters after it: "Citt=E0" gives the byte 0xE0. In
        // "=ZZ", or with an "=" too near the end, only the "=" is dropped and the characters after
        // it stay.
        const int byte = in.at(i) == '=' && i + 2 < in.size() ? in.mid(i + 1, 2).toInt(&ok, 16) : 0;
        if (in.at(i) == '=' && ok) {
            out.append(char(byte));
            i += 2;
        } else if (in.at(i) != '=') {
            out.append(in.at(i));
        }
    }
    return out;
}

// Bytes in the property's charset; UTF-8 when valid, else cp1252.
QString decodeBytes(const QByteArray &bytes, const QString &charset)
{
    // The charset parameter is tried first; an unknown name or a decoding error falls back to the
    // guess of contacttext::decode.
    if (!charset.isEmpty()) {
        QStringDecoder d(charset.toLatin1().constData(), QStringConverter::Flag::Stateless);
        if (d.isValid()) {
            const QString text = d.decode(bytes);
            if (!d.hasError())
                return text;
        }
    }
    return contacttext::decode(bytes);
}

// The value split at unescaped separators, each piece unescaped. Version
// 2.1 knows only "\;": other backslashes stay (Windows paths).
QStringList pieces(const QString &value, QChar separator, bool v21)
{
    QStringList out;
    QString cur;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // In 3.0, "a\,b;c" split at ";" gives "a,b" and "c"; in 2.1, "C:\dir;x" keeps its
        // backslash. An unknown escape, or a backslash at the very end, stays as written.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value.at(i + 1);
            if (n == QLatin1Char(';') || (!v21 && (n == QLatin1Char(',') || n == QLatin1Char('\\')))) {
                cur += n;
                ++i;
                continue;
            }
            if (!v21 && (n == QLatin1Char('n') || n == QLatin1Char('N'))) {
                cur += QLatin1Char('\n');
                ++i;
                continue;
            }
            cur += c;
        } else if (c == separator) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is always added, so an empty value gives one empty piece.
    out << cur;
    return out;
}

// The picture format by its first bytes; empty for anything else, which is
// then not written.
QString pictureSuffix(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpg");
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral("png");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral("gif");
    if (bytes.startsWith("BM"))
        return QStringLiteral("bmp");
    return {};
}

void readPhoto(const Property &p, const QString &value, contactimport::Incoming &in)
{
    QByteArray data;
    bool inline64 = p.encoding == QLatin1String("B") || p.encoding == QLatin1String("BASE64");
    QString text = value.trimmed();
    // A data: address names its own encoding; any data: address that is not base64 gives no photo.
    if (text.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        inline64 = comma > 0 && text.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive);
        text = comma > 0 ? text.mid(comma + 1) : QString();
        if (!inline64)
            return;
    }
    if (inline64) {
        // White space left inside folded base64 is removed first; with
        // AbortOnBase64DecodingErrors, a bad character makes the result test false.
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        const QString suffix = decoded ? pictureSuffix(*decoded) : QString();
        if (suffix.isEmpty())
            return; // broken base64 or not a picture
        in.photo = *decoded;
        in.photoSuffix = suffix;
        in.withPhoto = true;
        return;
    }
    // A reference is kept as the text of an address, never as a path: the
    // picture it names is not opened, here or later (contactlinks::photoFile
    // shows no address), and nothing is fetched.
    QString address = text;
    // A path starting with "/" or a drive letter becomes a file address; a text with no scheme,
    // such as a bare file name, is dropped.
    if (text.startsWith(QLatin1Char('/')) || QRegularExpression(QStringLiteral("^[A-Za-z]:[\\\\/]")).match(text).hasMatch())
        address = QUrl::fromLocalFile(text).toString();
    if (!address.isEmpty() && QUrl(address).isValid() && !QUrl(address).scheme().isEmpty()) {
        in.contact.foto = address;
        in.withPhoto = true;
    }
}

// The ADR components as lines: street, postal code and place, country.
QString address(const QStringList &c)
{
    // value() gives an empty string past the end, so a short ADR is fine. For example, ";;Via Roma
    // 1;Milano;MI;20100;Italia" gives "Via Roma 1", "20100 Milano MI" and "Italia" on three lines.
    auto part = [&](int i) { return c.value(i).trimmed(); };
    QStringList street;
    for (int i : {0, 1, 2})
        if (!part(i).isEmpty())
            street << part(i);
    QStringList place;
    for (int i : {5, 3, 4})
        if (!part(i).isEmpty())
            place << part(i);
    QStringList lines;
    if (!street.isEmpty())
        lines << street.join(Comma);
    if (!place.isEmpty())
        lines << place.join(QLatin1Char(' '));
    if (!part(6).isEmpty())
        lines << part(6);
    return lines.join(QLatin1Char('\n'));
}

// What one card collects before it becomes a contact.
struct Collected {
    QString fn, n, skype;
    QStringList org, tel, mobile, fax, email, url, adr, note, categories;
    contactimport::Incoming in;

    contactimport::Incoming finish()
    {
        Contact &c = in.contact;
        // The formatted name wins; without one, the name built from N is used.
        c.ragsoc = fn.trimmed().isEmpty() ? n : fn.trimmed();
        c.company = org.join(Comma);
        c.tel = tel.join(Comma);
        c.mobile = mobile.join(Comma);
        c.fax = fax.join(Comma);
        // Written so that the item rule gives each address back whole.
        QStringList quoted;
        for (const QString &e : email)
            quoted << itemrule::quoted(e);
        c.email = quoted.join(Comma);
        quoted.clear();
        for (const QString &u : url)
            quoted << itemrule::quoted(u);
        c.site = quoted.join(Comma);
        // Several addresses are kept apart by an empty line, since each may already span lines.
        c.indirizzo = adr.join(QStringLiteral("\n\n"));
        c.note = note.join(QLatin1Char('\n'));
        c.gruppo = categories.join(QLatin1Char(' '));
        c.skype = skype;
        return in;
    }
};

void apply(const Property &p, Collected &card, bool v21)
{
    QString raw = p.value;
    // Quoted-printable is undone before the split, so escapes and separators are read from the
    // decoded text.
    if (p.encoding == QLatin1String("QUOTED-PRINTABLE"))
        raw = decodeBytes(quotedPrintable(raw), p.charset);
    const QStringList parts = pieces(raw, QLatin1Char(';'), v21);
    // For an unstructured property the pieces are rejoined, so escapes are resolved and separators
    // kept: NOTE:a\;b and NOTE:a;b both give "a;b".
    const QString value = parts.join(QLatin1Char(';')).trimmed();
    const QString &name = p.name;
    if (name == QLatin1String("FN")) {
        card.fn = value;
    } else if (name == QLatin1String("N")) {
        // family;given;additional;prefix;suffix, read as "prefix given
        // additional family suffix"
        QStringList words;
        // Example: N:Rossi;Mario;;Dott.; gives "Dott. Mario Rossi".
        for (int i : {3, 1, 2, 0, 4})
            if (!parts.value(i).trimmed().isEmpty())
                words << parts.value(i).trimmed();
        card.n = words.join(QLatin1Char(' '));
    } else if (name == QLatin1String("ORG")) {
        for (const QString &o : parts)
            if (!o.trimmed().isEmpty())
                card.org << o.trimmed();
    } else if (name == QLatin1String("TEL")) {
        QString number = value;
        if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
            number = number.mid(4);
        if (number.isEmpty())
            return;
        // cell wins over fax when a number carries both; any other type, or none, goes to the
        // telephones.
        if (p.types.contains(QStringLiteral("cell")))
            card.mobile << number;
        else if (p.types.contains(QStringLiteral("fax")))
            card.fax << number;
        else
            card.tel << number;
    } else if (name == QLatin1String("EMAIL")) {
        if (!value.isEmpty())
            card.email << value;
    } else if (name == QLatin1String("URL")) {
        if (!value.isEmpty())
            card.url << value;
    } else if (name == QLatin1String("ADR")) {
        if (const QString a = address(parts); !a.isEmpty())
            card.adr << a;
    } else if (name == QLatin1String("NOTE")) {
        if (!value.isEmpty())
            card.note << value;
    } else if (name == QLatin1String("CATEGORIES")) {
        // Cut again from raw at commas, since one CATEGORIES line may hold several categories.
        for (const QString &c : pieces(raw, QLatin1Char(','), v21))
            if (!c.trimmed().isEmpty())
                card.categories << c.trimmed();
    } else if (name == QLatin1String("X-SKYPE") || name == QLatin1String("X-SKYPE-USERNAME")) {
        // The first Skype name wins; an IMPP skype: address fills it only when none came before.
        if (card.skype.isEmpty())
            card.skype = value;
    } else if (name == QLatin1String("IMPP")) {
        if (value.startsWith(QLatin1String("skype:"), Qt::CaseInsensitive) && card.skype.isEmpty())
            card.skype = value.mid(6).section(QLatin1Char('?'), 0, 0);
    } else if (name == QLatin1String("PHOTO")) {
        readPhoto(p, raw, card.in);
    } else if (name == QLatin1String("UID")) {
        // Kept with the contact, so that the card finds it again; a UID
        // longer than any real one is no identity.
        if (value.size() <= MaxUidChars)
            card.in.uid = value;
    } else if (name == QLatin1String("BDAY")) {
        bool year = false;
        // An impossible date such as 2023-02-30 leaves the birthday unset.
        const QDate d = parseDate(value, &year);
        if (d.isValid()) {
            card.in.birthday = d;
            card.in.birthdayYear = year;
        }
    }
}

// Escaped text value of 3.0: backslash, line break, comma, semicolon.
QString escaped(QString v)
{
    // CR LF and a lone CR become LF first, so each break turns into one "\n"; "a,b" followed by CR
    // LF and "c" gives a\,b\nc.
    v.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    out.reserve(v.size());
    for (const QChar c : v) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

// A content line folded at 75 octets (never inside a UTF-8 sequence), CR LF.
QString folded(const QString &line)
{
    QString out;
    int octets = 0;
    // The first line may hold 75 octets; a continuation line starts with a blank that counts as
    // one, leaving 74.
    int limit = 75;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // Octets are counted as UTF-8 counts them, and a surrogate pair counts 4 and is never
        // split across a fold. For example, 80 ASCII characters give 75, then CR LF and a blank,
        // then 5.
        int size = c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
        const bool pair = c.isHighSurrogate() && i + 1 < line.size();
        if (pair)
            size = 4;
        if (octets + size > limit) {
            out += QStringLiteral("\r\n ");
            octets = 0;
            limit = 74;
        }
        out += c;
        if (pair)
            out += line.at(++i);
        octets += size;
    }
    return out + QStringLiteral("\r\n");
}

// The values of a column that holds several, cut at commas and semicolons
// (numbers keep their blanks).
QStringList numbers(const QString &v) { return itemrule::dialEntries(v, {}, {}); }
} // namespace

QDate parseDate(const QString &value, bool *hasYear)
{
    // A time part is cut off at "T": 19850415T080000 gives 19850415.
    QString v = value.trimmed().section(QLatin1Char('T'), 0, 0);
    bool year = true;
    if (v.startsWith(QLatin1String("--"))) {
        year = false;
        // "--0415" becomes 16040415; "--04-15" becomes 160404-15, and the dash goes below.
        v = QString::number(UnknownYear) + v.mid(2);
    }
    v.remove(QLatin1Char('-'));
    QDate d;
    static const QRegularExpression digits(QStringLiteral("^\\d{8}$"));
    // Exactly eight digits are required, so 1985-4-15 gives no date, and QDate itself makes an
    // impossible day invalid. hasYear is set either way.
    if (digits.match(v).hasMatch())
        d = QDate(v.left(4).toInt(), v.mid(4, 2).toInt(), v.mid(6, 2).toInt());
    if (hasYear)
        *hasYear = year;
    return d;
}

QHash<qint64, QDate> birthdayDates(Database &db)
{
    QHash<qint64, QDate> out;
    const QHash<qint64, LinkedBirthday> all = ContactStore(db).allBirthdays();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        out.insert(it.key(), it->date);
    return out;
}

bool looksLikeVCard(const QString &text)
{
    return text.trimmed().startsWith(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive);
}

QVector<contactimport::Incoming> read(const QString &text)
{
    QVector<contactimport::Incoming> out;
    std::optional<Collected> card;
    // Reset at every BEGIN, so a card is read as 3.0 or later until its VERSION says 2.1.
    bool v21 = false;
    for (const QString &line : unfold(text)) {
        const Property p = parse(line);
        // A BEGIN:VCARD inside an open card replaces that card and drops what it collected. A card
        // that END never closes before the text ends is dropped too, and lines outside any card
        // are ignored.
        if (p.name == QLatin1String("BEGIN") && p.value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            card.emplace();
            v21 = false;
        } else if (!card) {
            continue;
        } else if (p.name == QLatin1String("END")) {
            // Any END closes the card, whatever its value.
            out << card->finish();
            card.reset();
        } else if (p.name == QLatin1String("VERSION")) {
            v21 = p.value.trimmed() == QLatin1String("2.1");
        } else {
            apply(p, *card, v21);
        }
    }
    return out;
}

QHash<qint64, QString> uidsFor(Database &db, const QVector<Contact> &contacts, bool keep)
{
    QList<qint64> codes;
    codes.reserve(contacts.size());
    // Contacts without a positive codcon get no UID, so write emits none for them.
    for (const Contact &c : contacts)
        if (c.codcon > 0)
            codes << c.codcon;
    UidStore store(db);
    if (keep)
        return store.issue(UidStore::Section::Contact, codes);
    QHash<qint64, QString> out;
    for (const qint64 c : codes) {
        const QString own = store.uidOf(UidStore::Section::Contact, c);
        // Without keep, a contact that has no stored UID gets a fresh one that is not kept, so two
        // exports give it different UIDs.
        out.insert(c, own.isEmpty() ? UidStore::newUid() : own);
    }
    return out;
}

QString write(const QVector<Contact> &contacts, const QHash<qint64, QDate> &birthdays,
              const QHash<qint64, QString> &uids)
{
    QString out;
    for (const Contact &c : contacts) {
        // FN and N both come from ragsoc; N holds it whole as the family name, with the other four
        // components empty.
        QStringList lines{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:3.0"),
                          QStringLiteral("FN:") + escaped(c.ragsoc), QStringLiteral("N:") + escaped(c.ragsoc) +
                                                                         QStringLiteral(";;;;")};
        if (const QString uid = uids.value(c.codcon); !uid.isEmpty())
            lines << QStringLiteral("UID:") + escaped(uid);
        if (!c.company.isEmpty())
            lines << QStringLiteral("ORG:") + escaped(c.company);
        const std::pair<const QString *, const char *> phones[] = {
            {&c.tel, "VOICE"}, {&c.mobile, "CELL"}, {&c.fax, "FAX"}};
        // Each phone column is cut by the item rule at white space and commas. Each entry is
        // written with a type that apply files back into the same column: CELL to mobile, FAX to
        // fax, VOICE to telephones.
        for (const auto &[value, type] : phones)
            for (const QString &n : numbers(*value))
                lines << QStringLiteral("TEL;TYPE=%1:").arg(QLatin1String(type)) + escaped(n);
        // items() undoes the quoting that finish() applied, giving each address back whole.
        for (const QString &e : itemrule::items(c.email))
            if (!e.isEmpty())
                lines << QStringLiteral("EMAIL;TYPE=INTERNET:") + escaped(e);
        for (const QString &u : itemrule::items(c.site))
            if (!u.isEmpty())
                lines << QStringLiteral("URL:") + escaped(u);
        // The whole address goes into the street component, and its line breaks travel as \n.
        if (!c.indirizzo.isEmpty())
            lines << QStringLiteral("ADR:;;") + escaped(c.indirizzo) + QStringLiteral(";;;;");
        if (!c.note.isEmpty())
            lines << QStringLiteral("NOTE:") + escaped(c.note);
        if (!c.gruppo.isEmpty())
            lines << QStringLiteral("CATEGORIES:") + escaped(c.gruppo);
        if (!c.skype.isEmpty())
            lines << QStringLiteral("X-SKYPE:") + escaped(c.skype);
        // A foto is written only when QDir takes it for an absolute path, and then as a file
        // address.
        if (!c.foto.isEmpty() && QDir::isAbsolutePath(c.foto))
            lines << QStringLiteral("PHOTO;VALUE=uri:") + QUrl::fromLocalFile(c.foto).toString(QUrl::FullyEncoded);
        const QDate b = birthdays.value(c.codcon);
        if (b.isValid())
            lines << QStringLiteral("BDAY:") + (b.year() == UnknownYear ? b.toString(QStringLiteral("--MMdd"))
                                                                        : b.toString(Qt::ISODate));
        lines << QStringLiteral("END:VCARD");
        for (const QString &l : lines)
            out += folded(l);
    }
    return out;
}

} // namespace vk::vcard
