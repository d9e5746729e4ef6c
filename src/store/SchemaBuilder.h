#pragma once

#include "store/SchemaUpgrade.h"

#include <QString>
#include <QStringList>

namespace vk {

class Database;

// Brings the archive into the current layout at every start: the settings
// reset asked by DROPSET, the tables that are missing (with their seed rows
// and a line of the creation report each), and the upgrade steps of older
// archives. Each creation and each upgrade step is its own transaction, so a
// start that is cut short leaves an archive that the next start completes.
// An archive in the current layout passes with reads only.
class SchemaBuilder {
public:
    SchemaBuilder(Database &db, const QString &workFolder, const QString &programFolder);

    // Whether the notice about archives of a much older version applies:
    // set from the no-restore flag before build().
    void setNoRestore(bool noRestore) { m_noRestore = noRestore; }
    // The settings table is dropped and created again with its defaults
    // (DROPSET, decided by the archive).
    void setResetSettings(bool reset) { m_resetSettings = reset; }

    void build();
    // Puts the one settings row back when it is gone (part of build(); an
    // archive of the current layout gets this check alone at each opening).
    void ensureSettingsRow();

    // One line per created table, in creation order.
    QStringList report() const { return m_report; }

    // The seed group lists, each starting with the empty name.
    static QStringList seedGroups(QChar section);

private:
    void createMissingTables();
    void upgradeSettings(int firstStep, int lastStep);
    void addTable(const schema::UpgradeStep &step);
    void addGroupColumn(const QString &table, QChar section);
    void dropGridStyleColumn();
    void renewUidIndex();
    bool migrationTestHolds() const;
    void insertSeeds(QChar section);

    Database &m_db;
    QString m_workFolder;
    QString m_programFolder;
    bool m_noRestore = true;
    bool m_resetSettings = false;
    bool m_firstLayoutSettings = false;
    QStringList m_report;
};

} // namespace vk
