#include "platform/DesktopLinks.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace vk::desktoplinks {

namespace {
QString g_autostart;
QString g_desktop;

// Quoting of the Exec key: reserved characters inside double quotes.
QString quoted(const QString &arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needs = arg.isEmpty();
    for (QChar c : arg)
        needs = needs || reserved.contains(c);
    if (!needs)
        return arg;
    QString out = QStringLiteral("\"");
    for (QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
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

void setFolders(const QString &autostart, const QString &desktop)
{
    g_autostart = autostart;
    g_desktop = desktop;
}

QString entryText(const QString &program, const QStringList &arguments)
{
    QStringList exec{quoted(program)};
    for (const QString &a : arguments)
        exec << quoted(a);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Velmora Organizer\n"
                          "Comment=Agenda, contatti, note e promemoria\n"
                          "Exec=%1\n"
                          "Icon=x-office-calendar\n"
                          "Terminal=false\n"
                          "Categories=Office;Calendar;\n")
        .arg(exec.join(QLatin1Char(' ')));
}

bool startupLinkExists() { return QFile::exists(QDir(autostartFolder()).filePath(fileName())); }

bool createStartupLink(const QString &program, const QStringList &arguments)
{
    return writeLink(autostartFolder(), entryText(program, arguments));
}

bool removeStartupLink()
{
    const QString path = QDir(autostartFolder()).filePath(fileName());
    return !QFile::exists(path) || QFile::remove(path);
}

bool desktopLinkExists() { return QFile::exists(QDir(desktopFolder()).filePath(fileName())); }

bool createDesktopLink(const QString &program) { return writeLink(desktopFolder(), entryText(program)); }

} // namespace vk::desktoplinks
