#pragma once

#include "platform/ProgramFolder.h"
#include "store/Database.h"
#include "store/WorkFolder.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vk {

class ArchiveUi;

// The archive of a run: the folders, the database file vkarc.abs and what
// happened while it was opened. The organizer and the command-line program
// open it through the same four steps:
//
//   Archive a(ui);
//   if (!a.computeWorkFolder(programFolder)) { show a.error(); end; }
//   a.readWorkFolderRedirect();
//   a.openArchive();   // throws DbError
//   a.buildSchema();   // throws DbError
//
// or all at once with open(). The subsystems above the store add their own
// share of the schema (indexes, ...) as schema steps, run at the end of
// buildSchema(); the organizer and the command-line program get them from
// organizer::makeArchive() (src/app/OrganizerArchive.h).
class Archive {
public:
    using SchemaStep = std::function<void(Database &)>;

    explicit Archive(ArchiveUi &ui);
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    // Runs the four steps. False when the work folder path is too long
    // (error() says why; the organizer shows it and ends at once). Engine
    // errors throw DbError. The program folder is the one the program may
    // write in (the per-user data folder when its own is read-only).
    bool open(const QString &programFolder = programfolder::writablePath());
    // The same with a work folder given outright (the command-line program's
    // --workdir): no default folder, no Net.txt.
    void openIn(const QString &workFolder, const QString &programFolder);

    bool computeWorkFolder(const QString &programFolder);
    void readWorkFolderRedirect();
    // Makes sure the work folder exists, swaps in restore.abs, opens or
    // creates vkarc.abs. A file that is not a database throws DbError naming
    // it and is left untouched; a file another program holds throws the busy
    // DbError (the step may simply be run again). A zero-length vkarc.abs is
    // kept aside before a new archive takes its place, and triggers and views
    // found in the archive are removed after a copy of the file is kept aside;
    // the user is told of both. A redirected work folder that cannot hold
    // the archive gives way to the default one when the user agrees (Net.txt
    // is deleted); otherwise the DbError names Net.txt.
    void openArchive();
    void buildSchema();
    // layout: gives the statements the step runs, or any text that changes
    // whenever what the step does changes (see layoutVersion()).
    void addSchemaStep(SchemaStep step, QString (*layout)())
    {
        m_schemaSteps.push_back(std::move(step));
        m_stepLayouts.push_back(layout);
    }
    // The layout this program builds, as a number: the store's tables and
    // upgrades and the steps' layout texts, hashed. buildSchema() records it
    // in the archive once the whole layout is in place, and an archive that
    // holds it already is not inspected or built again at the next opening.
    int layoutVersion() const;
    // The number layoutVersion() gives, written down in the program's source:
    // an opening then compares it with the archive's without building the
    // layout's texts (a good part of what a short command costs). The two
    // must be the same; the program's test of its archive holds them so.
    void useRecordedLayout(int version) { m_recordedLayout = version; }
    // A step that looks at the data, not the layout: it runs at every
    // opening, after the layout is in place.
    void addOpeningStep(SchemaStep step) { m_openingSteps.push_back(std::move(step)); }

    // Before a repair of the data: a copy of the archive as it is, kept aside
    // in the work folder as vkarc-<time stamp><suffix>.abs. Returns the
    // sentence that tells the user where it is (or that it could not be kept).
    QString keepCopyAside(const QString &suffix);
    ArchiveUi &ui() const { return m_ui; }

    // Whether this opening may swap restore.abs in (default). Only the
    // organizer's start-up, holding the single-instance lock, does; the
    // command-line program says a restore is pending and works on the
    // archive in use.
    void setSwapRestore(bool on) { m_swapRestore = on; }
    // Whether the reads from the opening on share one read transaction
    // (Database::beginSharedRead()), for a run that only reads and ends at
    // once; a write of the opening or of the run ends it.
    void setShareReads(bool on) { m_shareReads = on; }

    QString error() const { return m_error; }
    Database &database() { return m_db; }
    const WorkFolders &folders() const { return m_folders; }
    QString programFolder() const { return m_folders.programFolder; }
    QString defaultWorkFolder() const { return m_folders.defaultWorkFolder; }
    QString workFolder() const { return m_folders.workFolder; }
    QString archivePath() const;
    // Net.txt was present at start: "Auto" is enabled, "Aggiorna tutto" shown.
    bool redirected() const { return m_folders.redirectFilePresent; }

    // True unless restore.abs was swapped in at this start or the migration
    // notice was closed.
    bool noRestore() const { return m_noRestore; }
    void clearNoRestore() { m_noRestore = false; }

    // The notice about archives of a much older version is due at the first
    // appearance: no archive was swapped in and migrationinfo is on.
    bool migrationNoticeDue();
    // "Chiudi" of the notice: clears the no-restore flag and stores whether
    // the notice comes again at the next start.
    void closeMigrationNotice(bool stopShowing);

    // One line per table created at this opening, in creation order.
    QStringList creationReport() const { return m_report; }
    // The report as the box shows it, with the folder it happened in; empty
    // when nothing was created.
    QString creationReportText() const;
    static QString creationReportCaption();
    void clearCreationReport() { m_report.clear(); }

    // The daily safety copies of this archive (<work folder>/copie): where
    // the restore dialog starts.
    QString safetyCopyFolder() const;

private:
    void openInWorkFolder();
    void swapInRestore();
    void keepEmptyArchiveAside();
    void removeForeignObjects();
    bool settingsResetAllowed();
    // A free name in the work folder: prefix + time stamp + suffix + ".abs".
    QString asideName(const QString &prefix, const QString &suffix) const;
    // " La copia di sicurezza più recente è ..." or "".
    QString latestCopyHint() const;

    ArchiveUi &m_ui;
    Database m_db;
    WorkFolders m_folders;
    QString m_error;
    bool m_noRestore = true;
    bool m_swapRestore = true;
    bool m_shareReads = false;
    bool m_settingsReset = false;
    QStringList m_report;
    std::vector<SchemaStep> m_schemaSteps;
    std::vector<QString (*)()> m_stepLayouts;
    int m_recordedLayout = 0;
    std::vector<SchemaStep> m_openingSteps;
};

} // namespace vk
