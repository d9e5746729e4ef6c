/*
 * Handles the texts of attachments. It strips the program folder's attachment folders from a text
 * so the path is stored relative to them, builds the fall-back paths tried when a text does not
 * resolve, finds an existing file for a text, and opens a text through the desktop layer. It also
 * derives a menu caption from a text and supplies the shared help paragraph.
 */
#include "store/Attachment.h"

#include "platform/Desktop.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace vk::attachment {

namespace {
QString withSlash(const QString &folder)
{
    // Separators become '/' and a trailing slash is added so folder names can be appended
    // directly: "C:\Prog" gives "C:/Prog/".
    QString f = QDir::fromNativeSeparators(folder);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

// The last part of a path written with either separator.
QString fileNamePart(const QString &text)
{
    // lastIndexOf gives -1 when a separator is absent, so a text with no separator is returned
    // whole; "a\b/c.txt" gives "c.txt".
    const int cut = qMax(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    return text.mid(cut + 1);
}
} // namespace

QStringList folderNames() { return {QStringLiteral("allegati"), QStringLiteral("attaches")}; }

QString relativeText(const QString &text, const QString &programFolder)
{
    // Without this check, the base would be "/" and every "/allegati/" in the text would be
    // removed.
    if (programFolder.isEmpty())
        return text;
    QString out = text;
    const QString base = withSlash(programFolder);
    for (const QString &name : folderNames()) {
        const QString slash = base + name + QLatin1Char('/');
        // Both spellings are removed, because stored texts may use either separator. With base
        // "C:/P/", both "C:/P/allegati/x.pdf" and "C:\P\allegati\x.pdf" become "x.pdf". Matching
        // is case-sensitive.
        QString back = slash;
        back.replace(QLatin1Char('/'), QLatin1Char('\\'));
        out.remove(slash);
        out.remove(back);
    }
    return out;
}

QStringList fallbackTargets(const QString &text, const QString &programFolder)
{
    const QString base = withSlash(programFolder);
    const QString name = fileNamePart(text);
    QStringList out;
    for (const QString &folder : folderNames())
        out << base + folder + QLatin1Char('/') + text;
    for (const QString &folder : folderNames())
        out << base + folder + QLatin1Char('/') + name;
    return out;
}

QString existingPath(const QString &text, const QString &programFolder)
{
    if (text.trimmed().isEmpty())
        return {};
    const QUrl url = desktop::urlFor(text);
    // Only a text that resolves to a local file is checked on disk; other addresses go on to the
    // fall-backs.
    if (url.isLocalFile() && QFileInfo::exists(url.toLocalFile()))
        return url.toLocalFile();
    for (const QString &t : fallbackTargets(text, programFolder))
        if (QFileInfo::exists(t))
            return t;
    return {};
}

bool open(const QString &text, const QString &programFolder)
{
    if (text.isEmpty())
        return false;
    if (desktop::open(text))
        return true;
    for (const QString &t : fallbackTargets(text, programFolder))
        if (desktop::open(t))
            return true;
    return false;
}

// This uses programfolder::path(), the program's own folder, and not the writable data folder.
bool open(const QString &text) { return open(text, programfolder::path()); }

QString entryCaption(const QString &text)
{
    // Example: for "C:\doc\" the trailing backslash is trimmed first, giving "doc". A text made
    // only of separators gives "".
    auto separator = [](QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'); };
    qsizetype end = text.size();
    while (end > 0 && separator(text.at(end - 1)))
        --end;
    qsizetype start = end;
    while (start > 0 && !separator(text.at(start - 1)))
        --start;
    return text.mid(start, end - start);
}

QString helpText()
{
    return QStringLiteral("ALLEGATI:\n\n"
                          "- Se si condivide Velmora Organizer in una rete locale, bisogna aggiungere gli allegati\n"
                          "   passando per \"Risorse di rete\".\n\n"
                          "- Gli allegati e-mail devono seguire alla scritta \"mailto:\" (es. mailto:mario.rossi@esempio.it).\n"
                          "   I caratteri \",\" e \";\" separano un indirizzo dal successivo. Non vanno mai lasciati spazi.\n\n"
                          "- Gli allegati web devono seguire alla scritta \"http://\" (es. http://www.esempio.it).");
}

} // namespace vk::attachment
