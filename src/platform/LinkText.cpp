/*
 * Judges a selected text for opening. A known link prefix, an existing path or a well-formed
 * e-mail address makes it openable, and a bare command word is refused. target() puts mailto:
 * before a bare address. The checks are independent of each other, and callers combine them.
 */
#include "platform/LinkText.h"

#include <QFileInfo>
#include <QStringList>

namespace vk::linktext {

namespace {
const char *const Prefixes[] = {"WWW", "HTTP://", "HTTPS://", "SKYPE:", "MAILTO:", "CALLTO:"};

bool hasLinkPrefix(const QString &text)
{
    for (const char *p : Prefixes)
        if (text.startsWith(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

bool isInvalidEmailAddress(const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    const QString lower = text.toLower();
    // Checked on a lowercase copy, so capital umlauts are refused as well.
    for (const QChar c : QStringLiteral(" äöüß[]():"))
        if (lower.contains(c))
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

bool isOpenable(const QString &selection)
{
    if (selection.isEmpty())
        return false;
    // A prefix is decided before the file system is asked, so a link never costs a file lookup.
    if (hasLinkPrefix(selection))
        return true;
    if (QFileInfo::exists(selection))
        return true;
    return !isInvalidEmailAddress(selection);
}

bool isRefusedCommand(const QString &selection)
{
    static const QStringList Words = {
        QStringLiteral("format"), QStringLiteral("deltree"), QStringLiteral("delete"), QStringLiteral("del"),
        QStringLiteral("copy"),   QStringLiteral("move"),    QStringLiteral("xcopy"),  QStringLiteral("make"),
        QStringLiteral("dir"),    QStringLiteral("attrib"),  QStringLiteral("fdisk")};
    return Words.contains(selection, Qt::CaseInsensitive);
}

QString target(const QString &selection)
{
    // A link that names its own kind is opened as it is ("mailto:a@b.it",
    // "http://user@host"): only a bare address becomes an e-mail link.
    if (!hasLinkPrefix(selection) && selection.left(50).contains(QLatin1Char('@')))
        return QStringLiteral("mailto:") + selection;
    return selection;
}

} // namespace vk::linktext
