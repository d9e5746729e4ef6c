#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QAbstractItemModel;

namespace vk {
class Database;
}

namespace vk::test {

// A fresh, empty program folder for one test: sets VELMORA_PROGRAM_DIR (and
// the process override) while alive, so nothing touches the user's files.
class ProgramDir {
public:
    ProgramDir();
    ~ProgramDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.filePath(relative); }
    // Default work folder: <program folder>/myarcs
    QString workFolder() const { return m_dir.filePath(QStringLiteral("myarcs")); }

private:
    QTemporaryDir m_dir;
};

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Puts Qt's model checker over model for the model's whole life: every
// reset, change and read the test causes is checked against the rules of
// item models, and a breach fails the running test.
void checkModel(QAbstractItemModel *model);

// Runs sql whole, as another SQLite tool would (a trigger's body holds
// ";"), on db (opened first); throws DbError when the engine refuses it.
void execRaw(Database &db, const QString &sql);

// Runs the velmora command-line program built next to the tests; input is
// written to its standard input.
// locale: LANG and LC_ALL of the run ("de_DE.UTF-8"); empty keeps the tests' own.
CliResult runCli(const QStringList &args, const QString &programDir = QString(), const QByteArray &input = {},
                 const QString &locale = QString());

} // namespace vk::test
