/*
 * Sets up what the tests around it share. ProgramDir points the program folder at its own
 * temporary directory for as long as it lives, through both the environment and the in-process
 * override. The other helpers attach Qt's model checker, hand raw SQL to SQLite and run the built
 * command-line program in a chosen environment.
 */
#include "TestSupport.h"

#include "platform/ProgramFolder.h"
#include "store/Database.h"
#include "store/DbError.h"

#include <QAbstractItemModelTester>
#include <QProcessEnvironment>

#include <sqlite3.h>

namespace vk::test {

ProgramDir::ProgramDir()
{
    // Both are set so that child processes, which read the environment, and this process, which
    // reads the override, see the same folder.
    qputenv("VELMORA_PROGRAM_DIR", m_dir.path().toUtf8());
    programfolder::setOverride(m_dir.path());
}

ProgramDir::~ProgramDir()
{
    // These are undone in the reverse order of the constructor; the temporary directory itself is
    // removed afterwards, when m_dir is destroyed.
    programfolder::setOverride(QString());
    qunsetenv("VELMORA_PROGRAM_DIR");
}

void checkModel(QAbstractItemModel *model)
{
    // Parenting the tester to the model deletes it with the model, so the checking lasts exactly
    // as long as the model.
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
}

void execRaw(Database &db, const QString &sql)
{
    db.open();
    // sqlite3_exec runs each statement in the string in turn, so a script of several statements
    // goes through in one call.
    if (sqlite3_exec(db.engine(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError::fromEngine(db.engine(), sql);
}

CliResult runCli(const QStringList &args, const QString &programDir, const QByteArray &input, const QString &locale)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!programDir.isEmpty())
        env.insert(QStringLiteral("VELMORA_PROGRAM_DIR"), programDir);
    if (!locale.isEmpty()) {
        env.insert(QStringLiteral("LANG"), locale);
        env.insert(QStringLiteral("LC_ALL"), locale);
    }
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("VELMORA_VELMORA_BIN"), args);
    p.write(input);
    p.closeWriteChannel();
    // Waits up to 60 seconds for the program to end before its output is read.
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace vk::test
