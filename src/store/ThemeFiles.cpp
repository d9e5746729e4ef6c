#include "store/ThemeFiles.h"

#include "platform/InputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vk {

namespace {
// The index of each word is its GridStyle value, so this order must match the enum.
const char *const StyleWords[] = {"colorate", "coloratissime", "indicatori"};
}

bool gridStyleFromText(const QString &text, GridStyle *style)
{
    // Exact, case-sensitive comparison; callers trim the text first. *style is left untouched when
    // nothing matches.
    for (int i = 0; i < 3; ++i) {
        if (text == QLatin1String(StyleWords[i])) {
            *style = GridStyle(i);
            return true;
        }
    }
    return false;
}

QString gridStyleText(GridStyle style)
{
    // No range check, so style must be one of the three enum values.
    return QString::fromLatin1(StyleWords[int(style)]);
}

namespace themefolder {

namespace {
// Largest theme text file read: far beyond the 30 lines a theme needs.
constexpr qint64 MaxTextBytes = 256 * 1024;
} // namespace

QString root(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("themes"));
}

bool isPlainName(const QString &name)
{
    // "." and ".." would name the root itself or its parent, and an empty name would name the
    // root.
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
    // Checked before exists(), so a link is refused even when its target is missing.
    if (info.isSymLink())
        return {};
    if (!info.exists())
        return mustExist ? QString() : path;
    if (!info.isDir())
        return {};
    const QString rootCanon = QFileInfo(root).canonicalFilePath();
    const QString canon = info.canonicalFilePath();
    // canonicalFilePath() gives an empty text for a path that does not exist, so a missing root
    // refuses every theme. The resolved folder's parent must be the resolved root itself.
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
    // isFile() is false for folders and missing paths, so both give an empty text.
    if (info.isSymLink() || !info.isFile())
        return {};
    return path;
}

QStringList splitLines(const QByteArray &data, int maxLines)
{
    QStringList lines;
    qsizetype start = 0;
    // "a\r\n\nb" gives "a", "" and "b". A final LF adds no empty line, because start then equals
    // the size and the loop stops.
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
    if (path.isEmpty() || inputfile::open(f, path) != inputfile::Problem::None)
        return {};
    // Reads at most MaxTextBytes, so a file longer than that ends with whatever line the cut
    // leaves.
    return splitLines(f.read(MaxTextBytes), maxLines);
}

bool writeLines(const QString &path, const QStringList &lines)
{
    // Never write through a link (it could point anywhere).
    if (QFileInfo(path).isSymLink())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the old file in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QString &l : lines) {
        f.write(l.toLatin1());
        f.write("\r\n");
    }
    return f.commit();
}

bool keepStyleWord(const QString &programFolder, const QString &themeName, const QString &word)
{
    GridStyle style;
    if (!gridStyleFromText(word.trimmed(), &style))
        return false;
    // A blank theme name falls back to the base theme; a name that does not resolve yields an
    // empty path, and filePath then refuses it.
    const QString theme = themePath(root(programFolder), themeName.trimmed().isEmpty() ? QString::fromLatin1(BaseTheme)
                                                                                        : themeName.trimmed());
    const QString fonts = filePath(theme, QStringLiteral("Fonts.txt"));
    if (fonts.isEmpty())
        return false;
    QStringList lines = readLines(fonts);
    GridStyle current;
    // lines.value() gives an empty text when the file is shorter than 23 lines, and that does not
    // parse as a style word, so writing goes ahead.
    if (gridStyleFromText(lines.value(StyleLine).trimmed(), &current))
        return false;
    while (lines.size() <= StyleLine)
        lines.append(QString());
    lines[StyleLine] = gridStyleText(style);
    return writeLines(fonts, lines);
}

} // namespace themefolder
} // namespace vk
