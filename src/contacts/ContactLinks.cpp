/*
 * Turns contact fields and note selections into addresses for the system opener, and checks them.
 * Text tests (e-mail shape, known prefixes, existing files) decide whether a selection opens and
 * whether it gets "mailto:", while fixed prefixes build the mail, Skype, map and search addresses.
 * link() gives bare text a default scheme, then accepts the URL only when its scheme is in the
 * kind's rule from schemeRule, and otherwise returns an Italian refusal. photoFile turns a stored
 * photo path into a readable local file.
 */
#include "contacts/ContactLinks.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace vk::contactlinks {

namespace {
// The part after the last "/" or "\" (a path written on either system).
QString afterLastSeparator(const QString &text)
{
    // lastIndexOf gives -1 when neither separator is there, so mid(0) keeps the whole text;
    // "C:\pics\a.jpg" gives "a.jpg".
    const qsizetype cut = qMax(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    return text.mid(cut + 1);
}

bool hasScheme(const QString &text)
{
    // A case-insensitive prefix test only: "www" needs no dot after it, so any text starting with
    // those letters counts.
    for (const char *s : {"WWW", "HTTP://", "HTTPS://", "SKYPE:", "MAILTO:", "CALLTO:"})
        if (text.startsWith(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    return false;
}

// Query text encoded for an address, blanks as "+".
QString encodedQuery(const QString &text)
{
    QStringList words;
    // Each blank-separated word is percent-encoded on its own and the words are joined with "+",
    // so a "+" typed in the text is encoded and not read as a blank.
    for (const QString &word : text.split(QLatin1Char(' ')))
        words << QString::fromLatin1(QUrl::toPercentEncoding(word));
    return words.join(QLatin1Char('+'));
}
} // namespace

bool isInvalidEmailAddress(const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    const QString lower = text.toLower();
    // Compared on the lower-cased text, so "Ä" or "Ü" is caught too.
    for (const QString &bad : {QStringLiteral(" "), QStringLiteral("ä"), QStringLiteral("ö"), QStringLiteral("ü"),
                               QStringLiteral("ß"), QStringLiteral("["), QStringLiteral("]"), QStringLiteral("("),
                               QStringLiteral(")"), QStringLiteral(":")})
        if (lower.contains(bad))
            return true;
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    // -1 (no "@") and 0 (a leading "@") both fail here, as does a trailing "@".
    if (at <= 0 || at == text.size() - 1)
        return true;
    if (text.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return true;
    const QString domain = text.mid(at + 1);
    if (domain.size() < 2)
        return true;
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    return dot <= 0 || dot == domain.size() - 1;
}

bool isOpenableSelection(const QString &selection)
{
    if (selection.isEmpty())
        return false;
    return hasScheme(selection) || QFileInfo::exists(selection) || !isInvalidEmailAddress(selection);
}

QString selectionTarget(const QString &selection)
{
    // The same three tests as isOpenableSelection: only a text that has no prefix, is no existing
    // path and is an e-mail address gets "mailto:".
    if (!hasScheme(selection) && !QFileInfo::exists(selection) && !isInvalidEmailAddress(selection))
        return mailAddress(selection);
    return selection;
}

QString mailAddress(const QString &email) { return QStringLiteral("mailto:") + email; }
QString skypeCallAddress(const QString &number) { return QStringLiteral("callto:") + number; }
QString skypeChatAddress(const QString &number) { return QStringLiteral("skype:") + number + QStringLiteral("?chat"); }

QString mapAddress(const QString &postalAddress)
{
    QString text;
    // CR LF becomes LF first so no carriage return enters the query; each line then ends in a
    // blank, so "Via Roma 1\nMilano" becomes "Via Roma 1 Milano " before encoding.
    const QString normalised = QString(postalAddress).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &line : normalised.split(QLatin1Char('\n')))
        text += line + QLatin1Char(' ');
    return QStringLiteral("https://maps.google.com/maps?q=") + encodedQuery(text);
}

QString webSearchAddress(const QString &name)
{
    return QStringLiteral("https://www.google.com/search?q=") + encodedQuery(name.left(50));
}

namespace {
struct SchemeRule {
    LinkKind kind;
    QStringList schemes;
    const char *field; // for the message
};

const SchemeRule &schemeRule(LinkKind kind)
{
    // Map allows only https because mapAddress always builds an https address.
    static const SchemeRule rules[] = {
        {LinkKind::Web, {QStringLiteral("http"), QStringLiteral("https")}, "il sito web"},
        {LinkKind::Mail, {QStringLiteral("mailto")}, "l'e-mail"},
        {LinkKind::Map, {QStringLiteral("https")}, "la mappa"},
    };
    for (const SchemeRule &r : rules)
        if (r.kind == kind)
            return r;
    Q_UNREACHABLE();
}

// The scheme a text starts with, lower case: a path (a drive letter, a
// leading slash, backslash, tilde or dot) counts as "file"; "" for none.
QString schemeOf(const QString &text)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    if (drive.match(text).hasMatch() || text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('\\'))
        || text.startsWith(QLatin1Char('~')) || text.startsWith(QLatin1Char('.')))
        return QStringLiteral("file");
    const QRegularExpressionMatch m = scheme.match(text);
    // "www.uno.it:8080/..." names a port, not a scheme.
    if (!m.hasMatch() || (m.capturedLength() < text.size() && text.at(m.capturedLength()).isDigit()))
        return QString();
    return m.captured(1).toLower();
}
} // namespace

QStringList allowedSchemes(LinkKind kind) { return schemeRule(kind).schemes; }

QString noProgramMessage(LinkKind kind)
{
    if (kind == LinkKind::Mail)
        return QStringLiteral("Nessun programma di posta elettronica installato: impossibile scrivere "
                              "all'indirizzo.");
    return QStringLiteral("Nessun browser installato: impossibile aprire %1.")
        .arg(kind == LinkKind::Map ? QStringLiteral("la mappa") : QStringLiteral("il sito web"));
}

Link link(LinkKind kind, const QString &text)
{
    const QString t = text.trimmed();
    QString address = t;
    if (schemeOf(t).isEmpty())
        address = (kind == LinkKind::Mail ? QStringLiteral("mailto:") : QStringLiteral("http://")) + t;
    const QString scheme = schemeOf(address);
    const SchemeRule &rule = schemeRule(kind);
    const QUrl url(address);
    // An empty text is refused whatever address was built from it.
    if (!t.isEmpty() && url.isValid() && rule.schemes.contains(scheme))
        return {url, {}};
    const QString shown = scheme.isEmpty() ? QStringLiteral("(nessuno)") : scheme;
    return {QUrl(), QStringLiteral("Non apro \"%1\": lo schema \"%2\" non è ammesso per %3 (solo %4).")
                        .arg(t, shown, QString::fromLatin1(rule.field), rule.schemes.join(QStringLiteral(", ")))};
}

bool isUsableSite(const QString &site) { return !site.isEmpty() && site != QLatin1String("http://"); }

QString cardTitle(const QString &name)
{
    const QString caption = name + QStringLiteral("   ");
    // A 30-character name gives a 33-character caption, over 29, so it becomes its first 26
    // characters plus "...", 29 in all; a 26-character name keeps its three blanks.
    return caption.size() > 29 ? caption.left(26) + QStringLiteral("...") : caption;
}

QString picsFolder(const QString &programFolder) { return programFolder + QStringLiteral("/pics"); }

QString photoFile(const QString &foto, const QString &programFolder)
{
    // An address (a card's "file:", "http:" ... reference) is kept as text
    // and never opened.
    static const QRegularExpression address(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    // A Windows drive path such as "C:\pics\a.jpg" is never taken for an address.
    const bool drive = foto.size() > 2 && foto.at(1) == QLatin1Char(':')
        && (foto.at(2) == QLatin1Char('/') || foto.at(2) == QLatin1Char('\\'));
    if (foto.isEmpty() || (!drive && address.match(foto).hasMatch()))
        return QString();
    if (QFileInfo(foto).isFile())
        return foto;
    // In the folder of pictures a link is not followed.
    const QString name = afterLastSeparator(foto);
    const QFileInfo inPics(picsFolder(programFolder) + QLatin1Char('/') + name);
    return !name.isEmpty() && !inPics.isSymLink() && inPics.isFile() ? inPics.filePath() : QString();
}

} // namespace vk::contactlinks
