/*
 * Checks an archive file before the program relies on it. foreignObjects lists the triggers and
 * views in the file's schema, dropObjects removes them in one transaction, and describe turns them
 * into text for a message. quickCheck runs the engine's integrity check. restoreProblem opens a
 * candidate file on a Database of its own and runs the checks in order (damage, then triggers and
 * views, then tables and columns), returning the first problem's sentence or an empty string.
 */
#include "store/ArchiveCheck.h"

#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"
#include "store/RowView.h"
#include "store/Schema.h"

#include <algorithm>
#include <utility>

namespace vk::archivecheck {

namespace {
// An identifier written between double quotes, as SQL wants names that
// come from a file.
QString quotedName(const QString &name)
{
    // Each double quote inside the name is doubled so the name stays one identifier: a"b becomes
    // "a""b".
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// The tables every archive has had since the first layout; the others are
// created by the opening when they are missing.
const QStringList &requiredTables()
{
    static const QStringList names = {QStringLiteral("VLarc66"), QStringLiteral("VLcon63"),
                                      QStringLiteral("VLtod63"), QStringLiteral("VLset63")};
    return names;
}

// Walks schema::tables() in order and returns only the first problem found. A missing table
// outside requiredTables() is skipped, since the opening creates it. Columns are matched without
// regard to case, as the engine matches names; extra columns in the file are accepted.
QString tableProblem(Database &db)
{
    for (const schema::TableDef &t : schema::tables()) {
        if (!db.tableExists(t.name)) {
            if (requiredTables().contains(t.name))
                return QStringLiteral("manca la tabella %1").arg(t.name);
            continue;
        }
        const QStringList present = db.columns(t.name);
        for (const schema::ColumnDef &c : t.columns)
            if (!present.contains(c.name, Qt::CaseInsensitive))
                return QStringLiteral("nella tabella %1 manca la colonna %2").arg(t.name, c.name);
    }
    return {};
}
} // namespace

QList<SchemaObject> foreignObjects(Database &db)
{
    // Asked at every opening and nearly always empty: read without a
    // sorter, put in order here (as the engine orders text, by its bytes).
    Query q(db);
    // The engine stores these type values in lower case, which is what describe() and
    // dropObjects() compare against.
    q.setSql(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view')"));
    QList<SchemaObject> out;
    q.scan([&out](const RowView &row) { out.append({row.text(0), row.text(1)}); });
    // Sorted by type first, so every trigger comes before every view. Comparing UTF-8 bytes gives
    // the engine's binary text order, in which "Z" comes before "a".
    std::sort(out.begin(), out.end(), [](const SchemaObject &a, const SchemaObject &b) {
        return std::pair(a.type.toUtf8(), a.name.toUtf8()) < std::pair(b.type.toUtf8(), b.name.toUtf8());
    });
    return out;
}

void dropObjects(Database &db, const QList<SchemaObject> &objects)
{
    if (objects.isEmpty())
        return;
    inTransaction(db, [&] {
        Query q(db);
        for (const SchemaObject &o : objects) {
            // Any type other than "view" is dropped as a trigger.
            const QString kind = o.type == QLatin1String("view") ? QStringLiteral("VIEW") : QStringLiteral("TRIGGER");
            // IF EXISTS keeps the transaction going when an entry of the list is already gone.
            q.setSql(QStringLiteral("DROP %1 IF EXISTS %2").arg(kind, quotedName(o.name)));
            q.exec();
        }
    });
}

QString describe(const QList<SchemaObject> &objects)
{
    QStringList parts;
    for (const SchemaObject &o : objects)
        parts << QStringLiteral("%1 «%2»").arg(o.type == QLatin1String("view") ? QStringLiteral("vista")
                                                                               : QStringLiteral("trigger"),
                                               o.name.left(60));
    return parts.join(QStringLiteral(", "));
}

QStringList quickCheck(Database &db)
{
    Query q(db);
    // A sound file gives a single row "ok"; otherwise each row describes one problem.
    q.setSql(QStringLiteral("PRAGMA quick_check"));
    q.open();
    QStringList problems;
    for (int r = 0; r < q.rowCount(); ++r) {
        const QString line = Query::toText(q.valueAt(r, 0));
        if (line != QLatin1String("ok"))
            problems << line;
    }
    return problems;
}

QString restoreProblem(const QString &path)
{
    // A Database of its own on the candidate file, so the check does not touch the archive the
    // program has open.
    Database probe(QStringLiteral("VKARC-CHECK"));
    probe.setFilePath(path);
    try {
        probe.open();
        if (!quickCheck(probe).isEmpty())
            return QStringLiteral("è danneggiato");
        const QList<SchemaObject> foreign = foreignObjects(probe);
        if (!foreign.isEmpty())
            return QStringLiteral("contiene oggetti che Velmora Organizer non crea (%1)").arg(describe(foreign));
        return tableProblem(probe);
    } catch (const DbError &e) {
        if (e.busy())
            return QStringLiteral("è in uso da un altro programma");
        return QStringLiteral("non è un archivio leggibile");
    }
}

} // namespace vk::archivecheck
