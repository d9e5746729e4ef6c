#include "store/SchemaBuilder.h"

#include "store/Database.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/SchemaUpgrade.h"
#include "store/Settings.h"
#include "store/ThemeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vk {

namespace {
// Case-insensitive look-up of a file in a folder: old table files may come
// from a file system that does not tell the case apart.
bool hasEntry(const QString &folder, const QString &name, bool wantDir)
{
    const QDir dir(folder);
    const QStringList entries = dir.entryList(wantDir ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void execStatements(Database &db, const QStringList &statements)
{
    Query q(db);
    for (const QString &s : statements) {
        q.setSql(s);
        q.exec();
    }
}
} // namespace

SchemaBuilder::SchemaBuilder(Database &db, const QString &workFolder, const QString &programFolder)
    : m_db(db), m_workFolder(workFolder), m_programFolder(programFolder)
{
}

QStringList SchemaBuilder::seedGroups(QChar section)
{
    switch (section.toUpper().unicode()) {
    case 'C':
        return {QString(), "Amante", "Amico", "Cavia", "Cliente", "Compagno", "Femmina", "Fornitore",
                "Insegnante", "Lavoro", "Maschio", "Nessuno", "Parente", "Scuola", "Società", "Sport"};
    case 'N':
        return {QString(), "Appunti", "Casa", "Idee", "Importanti", "Lavoro", "Personali", "Preferite",
                "Progetti", "Racconti", "Ricette", "Salute", "Shopping", "Sogni", "Sport", "Studio"};
    case 'L':
        return {QString(), "Cocktails", "Gita", "Nera", "Nozze", "Regali", "Shopping", "Spesa"};
    }
    return {};
}

void SchemaBuilder::build()
{
    m_report.clear();
    // Contacts of the first layout may name "no group" NESSUNO; they are
    // emptied once, when such an archive is upgraded. A table just created
    // (first start, DROPSET) does not count: a group "Nessuno" chosen later by
    // the user is kept.
    m_firstLayoutSettings = m_db.tableExists(QStringLiteral("VLset63"))
                            && !m_db.columns(QStringLiteral("VLset63"))
                                    .contains(QStringLiteral("futuro_flag"), Qt::CaseInsensitive);
    createMissingTables();
    upgradeSettings(1, 12);
    addGroupColumn(QStringLiteral("VLnot80"), QLatin1Char('N'));
    addGroupColumn(QStringLiteral("VLtod63"), QLatin1Char('L'));
    upgradeSettings(13, schema::settingsUpgradeSteps().last().number);
    dropGridStyleColumn();
    renewUidIndex();
    // Settings added after the upgrade steps come from the settings table.
    SettingsStore(m_db).addMissingColumns();
    ensureSettingsRow();
}

void SchemaBuilder::renewUidIndex()
{
    // Archives of earlier versions hold the UID index in its first words
    // (an IN list): the same rows and rule, only slower to keep.
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = 'VLuid27_unico'"));
    q.open();
    if (q.isEmpty() || !q.text(QStringLiteral("sql")).contains(QLatin1String(" IN (")))
        return;
    inTransaction(m_db, [&] {
        execStatements(m_db, {QStringLiteral("DROP INDEX VLuid27_unico"), schema::uidUniqueIndexStatement()});
    });
}

void SchemaBuilder::dropGridStyleColumn()
{
    // The grid style is the theme's (line 22 of its Fonts.txt). Earlier
    // versions kept a copy in the settings; the theme's own word always won
    // over it at the first display, so the copy matters only to a theme
    // without one, which gets it before the column goes.
    if (!m_db.columns(QStringLiteral("VLset63")).contains(QStringLiteral("gridstyle"), Qt::CaseInsensitive))
        return;
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT gridstyle, theme_name FROM VLset63"));
    q.open();
    if (!q.isEmpty())
        themefolder::keepStyleWord(m_programFolder, q.text(QStringLiteral("theme_name")), q.text(QStringLiteral("gridstyle")));
    execStatements(m_db, {schema::dropGridStyleStatement()});
}

void SchemaBuilder::ensureSettingsRow()
{
    // Every writer of the settings updates the one row without WHERE: with
    // the row gone nothing would ever be stored. The columns the creation
    // insert leaves empty read as their defaults.
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT COUNT(*) AS n FROM VLset63"));
    q.open();
    if (q.integer(QStringLiteral("n")) == 0)
        SettingsStore(m_db).insertDefaults();
}

void SchemaBuilder::createMissingTables()
{
    // DROPSET: the settings table is dropped and created again with its
    // defaults in one transaction, so an interrupted reset never leaves the
    // archive without settings.
    const bool resetSettings = m_resetSettings && m_db.tableExists(QStringLiteral("VLset63"));
    for (const schema::TableDef &t : schema::tables()) {
        const bool isSettings = t.name == QLatin1String("VLset63");
        const bool drop = isSettings && resetSettings;
        if (!drop && m_db.tableExists(t.name))
            continue;
        inTransaction(m_db, [&] {
            if (drop)
                execStatements(m_db, {QStringLiteral("DROP TABLE VLset63")});
            execStatements(m_db, {schema::createStatement(t)});
            if (t.name == QLatin1String("VLcat80"))
                insertSeeds(QLatin1Char('C'));
            else if (isSettings)
                SettingsStore(m_db).insertDefaults();
        });
        m_report << schema::reportLine(t);
    }
    m_resetSettings = false;
}

void SchemaBuilder::insertSeeds(QChar section)
{
    Query q(m_db);
    q.add(QStringLiteral("INSERT INTO VLcat80"));
    q.add(QStringLiteral("(id,sezione)"));
    q.add(QStringLiteral("values (:id,:sezione)"));
    for (const QString &name : seedGroups(section)) {
        q.setText(QStringLiteral("id"), name);
        q.setText(QStringLiteral("sezione"), QString(section));
        q.exec();
    }
}

void SchemaBuilder::upgradeSettings(int firstStep, int lastStep)
{
    for (const schema::UpgradeStep &step : schema::settingsUpgradeSteps()) {
        if (step.number < firstStep || step.number > lastStep)
            continue;
        if (step.addsTable()) {
            addTable(step);
            continue;
        }
        // The columns are read again before each test, so each step sees the
        // layout left by the one before.
        const QStringList present = m_db.columns(QStringLiteral("VLset63"));
        if (present.contains(step.testColumn, Qt::CaseInsensitive))
            continue;
        const bool migration = step.number == 11 && migrationTestHolds();
        inTransaction(m_db, [&] {
            Query q(m_db);
            if (step.number == 1 && m_firstLayoutSettings) {
                q.add(QStringLiteral("UPDATE VLcon63"));
                q.add(QStringLiteral("SET gruppo = :gruppo WHERE UPPER(gruppo) = 'NESSUNO'"));
                q.setText(QStringLiteral("gruppo"), QString());
                q.exec();
            }
            execStatements(m_db, schema::addColumnStatements(QStringLiteral("VLset63"), step.columns));
            if (!step.fill.isEmpty()) {
                q.clear();
                q.setSql(step.fill);
                q.setBool(QStringLiteral("value"), migration);
                q.exec();
            }
        });
    }
}

void SchemaBuilder::addTable(const schema::UpgradeStep &step)
{
    if (m_db.tableExists(step.newTable.name)
        || (!step.supersededBy.isEmpty() && m_db.tableExists(step.supersededBy)))
        return;
    inTransaction(m_db, [&] {
        execStatements(m_db, QStringList{schema::createStatement(step.newTable)} + step.statements);
    });
}

void SchemaBuilder::addGroupColumn(const QString &table, QChar section)
{
    if (m_db.columns(table).contains(QStringLiteral("gruppo"), Qt::CaseInsensitive))
        return;
    inTransaction(m_db, [&] {
        execStatements(m_db, schema::addColumnStatements(
                                 table, {{QStringLiteral("gruppo"), schema::ColType::Char, 50}}));
        insertSeeds(section);
    });
}

bool SchemaBuilder::migrationTestHolds() const
{
    if (!m_noRestore)
        return false;
    for (const char *f : {"VLarc66.DB", "VLcon63.DB", "VLtod63.DB", "VLset63.DB"})
        if (!hasEntry(m_workFolder, QString::fromLatin1(f), false))
            return false;
    return hasEntry(m_programFolder, QStringLiteral("BDE"), true);
}

} // namespace vk
