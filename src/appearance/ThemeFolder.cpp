/*
 * Lists, checks, imports and deletes theme folders under a themes root. Every theme folder and
 * theme file is looked up through themePath() and filePath(), and an empty result from either is
 * taken as a refusal. import() takes the theme name from the last component of the cleaned source
 * path, creates the target folder, then copies plain files one by one, so one bad file does not
 * stop the rest.
 */
#include "appearance/ThemeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vk::themefolder {

namespace {

// The canonical form of a folder that exists, "" otherwise.
QString canonical(const QString &path)
{
    // canonicalFilePath() resolves links and gives an empty string for a path that does not exist.
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

QStringList list(const QString &root)
{
    QStringList names;
    const QDir dir(root);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        if (!themePath(root, name).isEmpty())
            names.append(name);
    return names;
}

bool isImportable(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    return !filePath(folder, QStringLiteral("Fonts.txt")).isEmpty()
        && !filePath(folder, QStringLiteral("Colors.clr")).isEmpty();
}

ImportResult import(const QString &root, const QString &source)
{
    ImportResult r;
    // cleanPath drops a trailing separator, so "/x/Dark/" gives the name "Dark" rather than an
    // empty name.
    const QString name = QFileInfo(QDir::cleanPath(source)).fileName();
    r.theme = name;
    const QString target = themePath(root, name, false);
    // The canonical comparison refuses a source that already is the target folder; otherwise the
    // remove-then-copy step below would delete each file before copying it onto itself.
    if (target.isEmpty() || canonical(source) == canonical(target)) {
        r.error = QStringLiteral("Il nome \"%1\" non è valido per un tema.").arg(name);
        return r;
    }
    if (!QDir().mkpath(target)) {
        r.error = QStringLiteral("Non riesco a creare la cartella \"%1\"").arg(QDir::toNativeSeparators(target));
        return r;
    }
    const QDir from(source);
    // With QDir::Files, links to files are also listed, so the check below is what skips them.
    for (const QFileInfo &f : from.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (f.isSymLink() || !f.isFile()) {
            r.failed.append(f.fileName());
            continue;
        }
        const QString to = QDir(target).filePath(f.fileName());
        const QFileInfo toInfo(to);
        // A link or folder of the same name in the target is not replaced.
        if (toInfo.isSymLink() || toInfo.isDir() || (toInfo.exists() && !QFile::remove(to))
            || !QFile::copy(f.filePath(), to))
            r.failed.append(f.fileName());
    }
    // ok is true even when some files failed; those names are in failed.
    r.ok = true;
    return r;
}

bool remove(const QString &root, const QString &name)
{
    const QString path = themePath(root, name);
    if (path.isEmpty())
        return false;
    // QDir::removeRecursively() removes links without following them.
    return QDir(path).removeRecursively();
}

} // namespace vk::themefolder
