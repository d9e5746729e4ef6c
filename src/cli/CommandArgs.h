#pragma once

#include "cli/CliArchive.h"
#include "cli/Command.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>
#include <QVector>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

namespace vk::cli {

// The arguments after a command name: positional ones, switches and
// options with a value. --json is accepted here too.
struct Args {
    QStringList positional;
    QSet<QString> switches;
    QMap<QString, QString> values;
};

// False after printing the reason (code says which exit code to return).
bool parseArgs(Context &ctx, const QStringList &switchNames, const QStringList &valueNames, Args &args,
               int &code);
bool tooMany(Context &ctx, const Args &args, int max, const char *usage, int &code);

// Opens the archive; a --workdir that does not exist is an input error.
// onlyReads: a listing, whose reads share one read transaction.
std::unique_ptr<CliArchive> openArchive(Context &ctx, int &code, bool onlyReads = false);

// A whole number written with digits only (" 1" and "+1" are none); ok
// says whether it was one.
qint64 strictNumber(const QString &text, bool &ok);

void printJson(Context &ctx, const QJsonDocument &doc);

// The code of a row as the commands take it (digits only, above 0); false
// after printing "codice di <what> non valido: ..." (exit code 2).
bool rowCode(Context &ctx, const QString &text, const QString &what, qint64 *key, int &code);

// The row of a table whose key column holds key, keyed by the table's
// column names (see rowJson()); empty when there is no such row. table and
// keyColumn are the program's own names, never user input.
QJsonObject tableRow(Database &db, const QString &table, const QString &keyColumn, qint64 key);

// One row keyed by the table's column names, values as stored (numbers as
// numbers, NULL as null, the rest as text).
QJsonObject rowJson(const QStringList &fields, const QVector<QVariant> &values);

// The commands that write one row of a section: "add", "set" and "delete"
// as the first argument.
struct WriteActions {
    QStringList switches, values; // the options the three take
    int (*add)(Context &, const Args &);
    int (*set)(Context &, const Args &);
    int (*remove)(Context &, const Args &);
};
bool isWriteAction(const QString &firstWord);
int runWriteAction(Context &ctx, const WriteActions &actions);

// "... delete CODE": the row read, removed, and answered with (JSON: the row
// keyed by its columns, with what extra adds; text: done, filled with the
// code and the row's title, then what extra adds).
struct RowDelete {
    QString usage;       // "uso: velmora todo delete CODTOD"
    QString what;        // "compito", for "codice di compito non valido"
    QString table, key;  // "VLtod63", "codtod"
    QString missing;     // "compito inesistente: %1"
    QString done;        // "Compito %1 \"%2\" eliminato"
    QString title;       // the column the text names the row by ("id")
    std::function<void(Database &, qint64)> remove;
    std::function<void(Database &, qint64, QJsonObject &answer, QString &tail)> extra = nullptr;
};
int runRowDelete(Context &ctx, const Args &args, const RowDelete &d);

} // namespace vk::cli
