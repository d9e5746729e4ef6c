#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vk {

class Database;

// What the program checks of an archive file before it trusts it.
namespace archivecheck {

// A trigger or a view of the file's schema.
struct SchemaObject {
    QString type;   // "trigger" or "view"
    QString name;
};

// The program creates neither triggers nor views: every one found was put
// there by someone else and would run with the user's data.
QList<SchemaObject> foreignObjects(Database &db);
// Drops them, all or nothing.
void dropObjects(Database &db, const QList<SchemaObject> &objects);
// "trigger «svuota», vista «v»" for a message.
QString describe(const QList<SchemaObject> &objects);

// PRAGMA quick_check: the problems found, empty when the file is sound.
// Throws the busy DbError when another program holds the file.
QStringList quickCheck(Database &db);

// Why the file at path cannot take the archive's place (a restore): not a
// database, damaged, holding triggers or views, or lacking a table or a
// column that the upgrade steps cannot bring forward. Empty when it is an
// archive of this program.
QString restoreProblem(const QString &path);

} // namespace archivecheck
} // namespace vk
