#include "platform/DesktopLinks.h"

#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace vk::desktoplinks {

namespace {
QString g_autostart;
QString g_desktop;

// One argument of the Exec key: reserved characters put the argument
// between double quotes, where a double quote, backquote, dollar sign or
// backslash takes a backslash before it; a percent sign is doubled (alone
// it would start a field code).
QString quotedArgument(const QString &arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needs = arg.isEmpty();
    for (QChar c : arg)
        needs = needs || reserved.contains(c);
    QString out;
    for (QChar c : arg) {
        if (needs && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%');
        out += c;
    }
    return needs ? QLatin1Char('"') + out + QLatin1Char('"') : out;
}

// The escapes of every string value of a desktop entry, applied after the
// quoting of the Exec key: a backslash is doubled, a line break becomes
// backslash and n (tab t, carriage return r).
QString escapedValue(const QString &value)
{
    QString out;
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// The desktops that ask before starting a link on the desktop (GNOME's
// file manager) start it once it is marked trusted.
void markTrusted(const QString &path)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        return;
    QProcess p;
    p.start(gio, {QStringLiteral("set"), path, QStringLiteral("metadata::trusted"), QStringLiteral("true")});
    p.waitForFinished(3000);
}

bool writeLink(const QString &folder, const QString &text)
{
    if (!QDir().mkpath(folder))
        return false;
    QSaveFile f(QDir(folder).filePath(fileName()));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    if (!f.commit())
        return false;
    QFile::setPermissions(QDir(folder).filePath(fileName()),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}
} // namespace

QString fileName() { return QStringLiteral("velmora-organizer.desktop"); }

QString autostartFolder()
{
    if (!g_autostart.isEmpty())
        return g_autostart;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(config).filePath(QStringLiteral("autostart"));
}

QString desktopFolder()
{
    if (!g_desktop.isEmpty())
        return g_desktop;
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString desktopOrHome()
{
    const QString desktop = desktopFolder();
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

void setFolders(const QString &autostart, const QString &desktop)
{
    g_autostart = autostart;
    g_desktop = desktop;
}

QString portableFolder()
{
    const QString folder = programfolder::path();
    return folder == QDir::cleanPath(QCoreApplication::applicationDirPath()) ? QString() : folder;
}

QString entryText(const QString &program, const QStringList &arguments, const QString &programFolder)
{
    QStringList exec;
    if (!programFolder.isEmpty())
        exec << QStringLiteral("env") << quotedArgument(QStringLiteral("VELMORA_PROGRAM_DIR=") + programFolder);
    exec << quotedArgument(program);
    for (const QString &a : arguments)
        exec << quotedArgument(a);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Velmora Organizer\n"
                          "Comment=Agenda, contatti, note e promemoria\n"
                          "Exec=%1\n"
                          "Path=%2\n"
                          "Icon=x-office-calendar\n"
                          "Terminal=false\n"
                          "Categories=Office;Calendar;\n")
        .arg(escapedValue(exec.join(QLatin1Char(' '))), escapedValue(QFileInfo(program).absolutePath()));
}

bool startupLinkExists() { return QFile::exists(QDir(autostartFolder()).filePath(fileName())); }

bool createStartupLink(const QString &program, const QStringList &arguments)
{
    return writeLink(autostartFolder(), entryText(program, arguments, portableFolder()));
}

bool removeStartupLink()
{
    const QString path = QDir(autostartFolder()).filePath(fileName());
    return !QFile::exists(path) || QFile::remove(path);
}

bool desktopLinkExists() { return QFile::exists(QDir(desktopFolder()).filePath(fileName())); }

bool createDesktopLink(const QString &program)
{
    if (!writeLink(desktopFolder(), entryText(program, {}, portableFolder())))
        return false;
    markTrusted(QDir(desktopFolder()).filePath(fileName()));
    return true;
}

} // namespace vk::desktoplinks
