#include "appearance/ThemeFolder.h"

#include "platform/InputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vk::themefolder {

namespace {

// The canonical form of a folder that exists, "" otherwise.
QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Largest theme text file read: far beyond the 30 lines a theme needs.
constexpr qint64 MaxTextBytes = 256 * 1024;

} // namespace

QString root(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("themes"));
}

bool isPlainName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.size() > 200)
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0) || c.unicode() < 32)
            return false;
    return true;
}

QString themePath(const QString &root, const QString &name, bool mustExist)
{
    if (!isPlainName(name))
        return {};
    const QString path = QDir(root).filePath(name);
    const QFileInfo info(path);
    if (info.isSymLink())
        return {};
    if (!info.exists())
        return mustExist ? QString() : path;
    if (!info.isDir())
        return {};
    const QString rootCanon = canonical(root);
    const QString canon = info.canonicalFilePath();
    if (rootCanon.isEmpty() || QFileInfo(canon).absolutePath() != rootCanon)
        return {};
    return path;
}

QString filePath(const QString &themePath, const QString &fileName)
{
    if (themePath.isEmpty() || !isPlainName(fileName))
        return {};
    const QString path = QDir(themePath).filePath(fileName);
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return {};
    return path;
}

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
    const QString name = QFileInfo(QDir::cleanPath(source)).fileName();
    r.theme = name;
    const QString target = themePath(root, name, false);
    if (target.isEmpty() || canonical(source) == canonical(target)) {
        r.error = QStringLiteral("Il nome \"%1\" non è valido per un tema.").arg(name);
        return r;
    }
    if (!QDir().mkpath(target)) {
        r.error = QStringLiteral("Non riesco a creare la cartella \"%1\"").arg(QDir::toNativeSeparators(target));
        return r;
    }
    const QDir from(source);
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

QStringList splitLines(const QByteArray &data, int maxLines)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < data.size() && lines.size() < maxLines) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        QByteArray line = data.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(QString::fromLatin1(line));
        start = end + 1;
    }
    return lines;
}

QStringList readLines(const QString &path, int maxLines)
{
    // Only a plain file, opened without waiting (a FIFO or a device put in
    // the theme is refused), and only its first MaxTextBytes.
    QFile f;
    if (inputfile::open(f, path) != inputfile::Problem::None)
        return {};
    return splitLines(f.read(MaxTextBytes), maxLines);
}

bool writeLines(const QString &path, const QStringList &lines)
{
    // Never write through a link (it could point anywhere).
    if (QFileInfo(path).isSymLink())
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QString &l : lines) {
        f.write(l.toLatin1());
        f.write("\r\n");
    }
    return f.commit();
}

} // namespace vk::themefolder
