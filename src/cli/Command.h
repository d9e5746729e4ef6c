#pragma once

#include "platform/Clock.h"

#include <QDate>
#include <QStringList>
#include <QTextStream>

#include <memory>

class QCoreApplication;

namespace vk {
class Regional;
}

namespace vk::cli {

// What every command gets: the global options given before the command
// name and the arguments after it.
struct Context {
    QString workdir;       // --workdir DIR; empty: found as the organizer finds it
    bool json = false;     // --json
    QDate today;           // --today YYYY-MM-DD, else the current date
    QStringList args;      // arguments after the command name
    QTextStream &out;
    QTextStream &err;
    const Regional &regional; // how dates and names are shown
    const Clock &clock;    // the time of day (the date is today's above)
};

// Exit codes: 0 success, 1 failure of the operation, 2 bad input.
using CommandFn = int (*)(Context &);

// The application object a command runs under; commands that draw (PDF
// files) need a GUI application, every other one a bare core application.
using AppFactory = std::unique_ptr<QCoreApplication> (*)(int &argc, char **argv);

struct CommandInfo {
    QString name;
    QString usage; // one line, shown by "velmora help"
    CommandFn run;
    AppFactory makeApp = nullptr; // null: a QCoreApplication
};

QList<CommandInfo> &commands();

struct Registrar {
    Registrar(const char *name, const char *usage, CommandFn fn, AppFactory makeApp = nullptr);
};

// Registers a command; use once per command in the file that implements it.
#define VELMORA_COMMAND(name, usage, fn) \
    static const ::vk::cli::Registrar velmoraCommand_##fn(name, usage, fn)
// The same for a command that needs a GUI application (makeApp).
#define VELMORA_APP_COMMAND(name, usage, fn, makeApp) \
    static const ::vk::cli::Registrar velmoraCommand_##fn(name, usage, fn, makeApp)

// Error helper: prints "velmora: message" to standard error and returns code.
int fail(Context &ctx, const QString &message, int code = 2);

} // namespace vk::cli
