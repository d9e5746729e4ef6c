/*
 * Starts a desktop tool by walking its candidate programs. Each candidate is resolved through a
 * replaceable finder and started through a replaceable starter. The finder defaults to a PATH
 * search and the starter to a detached start.
 */
#include "platform/SystemTools.h"

#include <QProcess>
#include <QStandardPaths>

namespace vk::systemtools {

namespace {
Finder &finder()
{
    static Finder f;
    return f;
}
Starter &starter()
{
    static Starter s;
    return s;
}

QString find(const QString &program)
{
    // An empty function object means none was set, so the system lookup is used.
    return finder() ? finder()(program) : QStandardPaths::findExecutable(program);
}

bool launch(const QString &path)
{
    return starter() ? starter()(path) : QProcess::startDetached(path, {});
}

QString toolName(Tool tool)
{
    return tool == Tool::CharacterMap ? QStringLiteral("la mappa caratteri") : QStringLiteral("la calcolatrice");
}
} // namespace

void setSystem(Finder f, Starter s)
{
    finder() = std::move(f);
    starter() = std::move(s);
}

QStringList candidates(Tool tool)
{
#ifdef Q_OS_WIN
    return {tool == Tool::CharacterMap ? QStringLiteral("charmap.exe") : QStringLiteral("calc.exe")};
#else
    if (tool == Tool::CharacterMap)
        return {QStringLiteral("gnome-characters"), QStringLiteral("gucharmap"), QStringLiteral("kcharselect")};
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk")};
#endif
}

QString start(Tool tool)
{
    const QStringList programs = candidates(tool);
    for (const QString &program : programs) {
        const QString path = find(program);
        if (path.isEmpty())
            continue;
        // The first program found decides: if its start fails, later candidates are not tried and
        // the message names its path.
        if (launch(path))
            return {};
        return QStringLiteral("Non riesco ad avviare %1 (%2).").arg(toolName(tool), path);
    }
    // Reached only when no candidate was found; the message lists all of them.
    return QStringLiteral("Nessun programma per %1 è installato.\nInstallane uno, per esempio: %2.")
        .arg(toolName(tool), programs.join(QStringLiteral(", ")));
}

} // namespace vk::systemtools
