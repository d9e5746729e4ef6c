#include "store/Archive.h"

#include "store/ArchiveUi.h"
#include "store/DbError.h"
#include "store/SchemaBuilder.h"
#include "store/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vk {

namespace {
const char *const kArchiveName = "vkarc.abs";
const char *const kRestoreName = "restore.abs";
} // namespace

bool Archive::isArchiveFile(const QString &path)
{
    Database probe(QStringLiteral("VKARC-CHECK"));
    probe.setFilePath(path);
    try {
        probe.open();
        const bool ok = probe.tableExists(QStringLiteral("VLset63")) || probe.tableExists(QStringLiteral("VLarc66"));
        probe.close();
        return ok;
    } catch (const DbError &) {
        return false;
    }
}

Archive::Archive(ArchiveUi &ui) : m_ui(ui) {}

bool Archive::open(const QString &programFolder)
{
    if (!computeWorkFolder(programFolder))
        return false;
    readWorkFolderRedirect();
    openArchive();
    buildSchema();
    return true;
}

void Archive::openIn(const QString &workFolder, const QString &programFolder)
{
    m_folders = WorkFolders{};
    m_folders.programFolder = QDir::cleanPath(programFolder);
    m_folders.defaultWorkFolder = QDir::cleanPath(QDir(workFolder).absolutePath());
    m_folders.workFolder = m_folders.defaultWorkFolder;
    openArchive();
    buildSchema();
}

bool Archive::computeWorkFolder(const QString &programFolder)
{
    m_folders = workfolder::compute(programFolder, &m_error);
    return m_error.isEmpty();
}

void Archive::readWorkFolderRedirect() { workfolder::applyRedirect(m_folders, m_ui); }

QString Archive::archivePath() const
{
    return QDir(m_folders.workFolder).filePath(QString::fromLatin1(kArchiveName));
}

void Archive::openArchive()
{
    const QString folder = m_folders.workFolder;
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        m_ui.warning(QStringLiteral("Abbiamo un bel problema! Non riesco a creare la cartella \"%1\"")
                         .arg(QDir::toNativeSeparators(folder)));
    swapInRestore();
    m_db.setFilePath(archivePath());
    if (!m_db.fileExists() && !m_db.createFile())
        throw DbError(QStringLiteral("Non riesco a creare l'archivio \"%1\"")
                          .arg(QDir::toNativeSeparators(archivePath())));
    m_db.open();
}

void Archive::swapInRestore()
{
    const QDir dir(m_folders.workFolder);
    const QString restore = dir.filePath(QString::fromLatin1(kRestoreName));
    if (!QFileInfo::exists(restore))
        return;
    const QString archive = archivePath();
    const QString failed = QStringLiteral("Non riesco ad importare il backup!");
    // A file that is no archive would leave the organizer without one: it
    // stays where it is and the archive in use is kept.
    if (!isArchiveFile(restore)) {
        m_ui.warning(QStringLiteral("%1\nIl file \"%2\" non è un archivio valido.")
                         .arg(failed, QDir::toNativeSeparators(restore)));
        return;
    }
    bool ok = true;
    if (QFileInfo::exists(archive)) {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"));
        const QString aside = dir.filePath(QStringLiteral("vkarc-%1.abs").arg(stamp));
        // QFile::rename never replaces an existing file: an earlier copy of
        // the same second is never overwritten.
        if (!QFile::rename(archive, aside)) {
            m_ui.warning(failed);
            ok = false;
        }
    }
    // With the old archive still in place the restored one must not replace it.
    if (ok && !QFile::rename(restore, archive))
        m_ui.warning(failed);
    m_noRestore = false;
}

void Archive::buildSchema()
{
    SchemaBuilder builder(m_db, m_folders.workFolder, m_folders.programFolder);
    builder.setNoRestore(m_noRestore);
    builder.build();
    m_report << builder.report();
    for (const SchemaStep &step : m_schemaSteps)
        step(m_db);
    // A restored archive never brings the notice about old archives with it.
    if (!m_noRestore)
        SettingsStore(m_db).set(&Settings::migrationinfo, false);
}

bool Archive::migrationNoticeDue()
{
    return m_noRestore && SettingsStore(m_db).load().migrationinfo;
}

void Archive::closeMigrationNotice(bool stopShowing)
{
    m_noRestore = false;
    SettingsStore(m_db).set(&Settings::migrationinfo, !stopShowing);
}

QString Archive::creationReportText() const
{
    if (m_report.isEmpty())
        return {};
    QString text;
    for (const QString &line : m_report)
        text += line + QLatin1Char('\n');
    text += QStringLiteral("\nTutto questo è accaduto nella cartella:\n%1\n")
                .arg(QDir::toNativeSeparators(m_folders.workFolder));
    return text;
}

QString Archive::creationReportCaption()
{
    return QStringLiteral("Velmora Organizer - Rapporto archivi");
}

} // namespace vk
