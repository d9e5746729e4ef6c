#include "contacts/ContactLinks.h"

#include <QFileInfo>
#include <QUrl>

namespace vk::contactlinks {

namespace {
// The part after the last "/" or "\" (a path written on either system).
QString afterLastSeparator(const QString &text)
{
    const qsizetype cut = qMax(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    return text.mid(cut + 1);
}

bool hasScheme(const QString &text)
{
    for (const char *s : {"WWW", "HTTP://", "HTTPS://", "SKYPE:", "MAILTO:", "CALLTO:"})
        if (text.startsWith(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    return false;
}

// Query text encoded for an address, blanks as "+".
QString encodedQuery(const QString &text)
{
    QStringList words;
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
    for (const QString &bad : {QStringLiteral(" "), QStringLiteral("ä"), QStringLiteral("ö"), QStringLiteral("ü"),
                               QStringLiteral("ß"), QStringLiteral("["), QStringLiteral("]"), QStringLiteral("("),
                               QStringLiteral(")"), QStringLiteral(":")})
        if (lower.contains(bad))
            return true;
    const qsizetype at = text.indexOf(QLatin1Char('@'));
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
    const QString normalised = QString(postalAddress).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &line : normalised.split(QLatin1Char('\n')))
        text += line + QLatin1Char(' ');
    return QStringLiteral("https://maps.google.com/maps?q=") + encodedQuery(text);
}

QString webSearchAddress(const QString &name)
{
    return QStringLiteral("https://www.google.com/search?q=") + encodedQuery(name.left(50));
}

bool isUsableSite(const QString &site) { return !site.isEmpty() && site != QLatin1String("http://"); }

QString cardTitle(const QString &name)
{
    const QString caption = name + QStringLiteral("   ");
    return caption.size() > 29 ? caption.left(26) + QStringLiteral("...") : caption;
}

QString attachmentCaption(const QString &text)
{
    QString t = text;
    while (t.size() > 1 && (t.endsWith(QLatin1Char('/')) || t.endsWith(QLatin1Char('\\'))))
        t.chop(1);
    const QString name = afterLastSeparator(t);
    if (name.size() != t.size())
        return name;
    const qsizetype colon = t.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 && colon + 1 < t.size() ? t.mid(colon + 1) : t;
}

QString photoFile(const QString &foto, const QString &programFolder)
{
    if (foto.isEmpty())
        return QString();
    if (QFileInfo(foto).isFile())
        return foto;
    const QString name = afterLastSeparator(foto);
    const QString inPics = programFolder + QStringLiteral("/pics/") + name;
    return !name.isEmpty() && QFileInfo(inPics).isFile() ? inPics : QString();
}

} // namespace vk::contactlinks
