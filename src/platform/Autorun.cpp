/*
 * Reads, classifies and writes the autorun.inf in a drive root. driveOf finds the root from a
 * path, and state reads the second line of any present file to tell this program's own file from
 * another's. text builds the lines for the executable relative to that root, and write keeps a
 * foreign file as autorun.old before replacing autorun.inf. Reading and writing both use the local
 * 8-bit encoding.
 */
#include "platform/Autorun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace vk::autorun {

namespace {
// state compares this marker with the trimmed second line of an existing file, and text writes it
// as that same second line, so a file written here reads back as Ours.
const QLatin1String kOwnAction("action=Esegui Velmora Organizer");

QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // An open failure gives an empty string, so to presentText a missing file and an unreadable
    // one look alike.
    return QString::fromLocal8Bit(f.readAll());
}

bool writeWhole(const QString &path, const QString &text)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toLocal8Bit());
    // QSaveFile writes a temporary file and puts it in place only on commit, so a failed write
    // leaves the old file as it was.
    return f.commit();
}
} // namespace

QString driveOf(const QString &path)
{
    const QStorageInfo info(QFileInfo(path).absolutePath());
    QString root = info.isValid() ? info.rootPath() : QStringLiteral("/");
    // Trailing separators are chopped but never below one character: "/media/usb/" becomes
    // "/media/usb", while "/" stays.
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

bool isSystemDrive(const QString &root)
{
#ifdef Q_OS_WIN
    return root.startsWith(QLatin1String("C:"), Qt::CaseInsensitive);
#else
    return QDir::cleanPath(root) == QLatin1String("/");
#endif
}

QString filePath(const QString &root) { return QDir(root).filePath(QStringLiteral("autorun.inf")); }
QString oldFilePath(const QString &root) { return QDir(root).filePath(QStringLiteral("autorun.old")); }

QString presentText(const QString &root) { return readAll(filePath(root)); }

State state(const QString &root)
{
    if (!QFileInfo::exists(filePath(root)))
        return State::Missing;
    // The split is on LF only, so a CR LF file keeps a CR at the end of each line; trimmed()
    // removes it before the comparison.
    const QStringList lines = presentText(root).split(QLatin1Char('\n'));
    const QString second = lines.value(1).trimmed();
    return second == kOwnAction ? State::Ours : State::Foreign;
}

QString text(const QString &root, const QString &executable)
{
    const QFileInfo exe(executable);
    // The program's folder from the root of the drive, with backslashes;
    // empty when the program lies in the root.
    QString folder = QDir(root).relativeFilePath(exe.absolutePath());
    // relativeFilePath gives "." when the executable sits in the root. Clearing it makes the
    // program "\name". With root "/media/usb" and executable "/media/usb/apps/org", folder is
    // "apps" and program is "apps\org".
    if (folder == QLatin1String("."))
        folder.clear();
    folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString program = folder + QLatin1Char('\\') + exe.fileName();
    const QStringList lines = {
        QStringLiteral("[autorun]"),
        kOwnAction,
        QStringLiteral("icon=\\%1,0").arg(program),
        QStringLiteral("open=%1").arg(program),
        QStringLiteral("label=Velmora Organizer"),
        QStringLiteral("shell\\vmorg=Avvia Velmora Organizer"),
        QStringLiteral("shell\\vmorg\\command=%1").arg(program),
    };
    // The last line also ends with CR LF.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool write(const QString &root, const QString &executable)
{
    // Only a foreign file is copied, with two CR LF appended, and any earlier autorun.old is
    // replaced. If that copy cannot be written, autorun.inf is left untouched.
    if (state(root) == State::Foreign
        && !writeWhole(oldFilePath(root), presentText(root) + QStringLiteral("\r\n\r\n")))
        return false;
    return writeWhole(filePath(root), text(root, executable));
}

// QFile::remove returns false both when autorun.inf is absent and when removing it fails.
bool remove(const QString &root) { return QFile::remove(filePath(root)); }

} // namespace vk::autorun
