#include "store/Archive.h"
#include "platform/Clock.h"

#include "store/ArchiveCheck.h"
#include "store/ArchiveUi.h"
#include "store/DbError.h"
#include "store/SafetyCopies.h"
#include "store/SchemaBuilder.h"
#include "store/SchemaUpgrade.h"
#include "store/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vk {

namespace {
const char *const kArchiveName = "vkarc.abs";
const char *const kRestoreName = "restore.abs";

QString native(const QString &path) { return QDir::toNativeSeparators(path); }
} // namespace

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
    try {
        openInWorkFolder();
    } catch (const DbError &e) {
        // A redirected folder that cannot hold the archive (read-only, a
        // system folder) would end every start: the default folder is offered.
        const QString netTxt = QDir(m_folders.defaultWorkFolder).filePath(workfolder::redirectFileName());
        if (e.busy() || m_folders.workFolder == m_folders.defaultWorkFolder || !QFileInfo::exists(netTxt))
            throw;
        const QString text =
            QStringLiteral("Non riesco a lavorare nella cartella di lavoro che mi hai assegnato in \"%1\" (%2):\n%3\n\n"
                           "Vuoi tornare a lavorare in quella di default (%4)? Se rispondi No mi chiudo, e al prossimo "
                           "avvio ci riprovo.")
                .arg(native(netTxt), native(m_folders.workFolder), e.message(), native(m_folders.defaultWorkFolder));
        if (!m_ui.offerDefaultFolder(text))
            throw DbError(QStringLiteral("%1\nLa cartella di lavoro \"%2\" è indicata in \"%3\": cancellalo per "
                                         "tornare alla cartella di default.")
                              .arg(e.message(), native(m_folders.workFolder), native(netTxt)));
        m_db.close();
        m_folders.workFolder = m_folders.defaultWorkFolder;
        m_folders.redirectFilePresent = !workfolder::removeRedirect(m_folders.defaultWorkFolder);
        if (!m_folders.redirectFilePresent)
            m_ui.information(QStringLiteral("Ok, da adesso in poi si riprende a lavorare nella cartella di default!"));
        else
            m_ui.warning(QStringLiteral("Non riesco a cancellare \"%1\": per questa volta lavoro nella cartella di "
                                        "default, cancellalo a mano prima del prossimo avvio.")
                             .arg(native(netTxt)));
        openInWorkFolder();
    }
}

void Archive::openInWorkFolder()
{
    const QString folder = m_folders.workFolder;
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        m_ui.warning(QStringLiteral("Abbiamo un bel problema! Non riesco a creare la cartella \"%1\"")
                         .arg(QDir::toNativeSeparators(folder)));
    if (m_swapRestore)
        swapInRestore();
    else if (QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(kRestoreName))))
        m_ui.information(QStringLiteral("È in attesa un ripristino (\"%1\"): lo farà l'organizer al suo prossimo "
                                        "avvio. Intanto lavoro sull'archivio attuale.")
                             .arg(native(QDir(folder).filePath(QString::fromLatin1(kRestoreName)))));
    m_db.setFilePath(archivePath());
    keepEmptyArchiveAside();
    if (!m_db.fileExists() && !m_db.createFile())
        throw DbError(QStringLiteral("Non riesco a creare l'archivio \"%1\"").arg(native(archivePath())));
    m_db.open();
    if (m_shareReads)
        m_db.beginSharedRead();
    removeForeignObjects();
}

QString Archive::asideName(const QString &prefix, const QString &suffix) const
{
    const QDir dir(m_folders.workFolder);
    const QString stamp = SystemClock::instance().now().toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"));
    QString name = dir.filePath(QStringLiteral("%1-%2%3.abs").arg(prefix, stamp, suffix));
    // Never over an earlier file of the same second.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = dir.filePath(QStringLiteral("%1-%2%3-%4.abs").arg(prefix, stamp, suffix).arg(n));
    return name;
}

QString Archive::safetyCopyFolder() const { return safetycopy::folder(m_folders.workFolder); }

QString Archive::latestCopyHint() const
{
    const QString copy = safetycopy::latest(m_folders.workFolder);
    if (copy.isEmpty())
        return {};
    return QStringLiteral("\nLa copia di sicurezza più recente è \"%1\".").arg(native(copy));
}

void Archive::keepEmptyArchiveAside()
{
    // A zero-length file is what a write cut short can leave: the engine
    // would take it for a new, empty archive and the user would find an
    // organizer without data and no word of why.
    const QFileInfo file(archivePath());
    if (!file.isFile() || file.size() != 0)
        return;
    const QString aside = asideName(QStringLiteral("vkarc"), QStringLiteral("-vuoto"));
    const bool moved = QFile::rename(archivePath(), aside);
    m_ui.warning(QStringLiteral("L'archivio \"%1\" era vuoto (0 byte): forse una scrittura è stata interrotta. %2"
                                "Ne creo uno nuovo.%3")
                     .arg(native(archivePath()),
                          moved ? QStringLiteral("L'ho messo da parte come \"%1\". ").arg(native(aside))
                                : QString(),
                          latestCopyHint()));
}

void Archive::removeForeignObjects()
{
    const QList<archivecheck::SchemaObject> foreign = archivecheck::foreignObjects(m_db);
    if (foreign.isEmpty())
        return;
    // The archive as it was is kept, then the objects go: they would run
    // with the user's data at every change.
    const QString kept = keepCopyAside(QStringLiteral("-prima-della-pulizia"));
    archivecheck::dropObjects(m_db, foreign);
    m_ui.warning(QStringLiteral("Nell'archivio \"%1\" c'erano oggetti che Velmora Organizer non crea (%2): "
                                "li ho tolti, perché avrebbero potuto cambiare i tuoi dati di nascosto.\n%3")
                     .arg(native(archivePath()), archivecheck::describe(foreign), kept));
}

QString Archive::keepCopyAside(const QString &suffix)
{
    const QString aside = asideName(QStringLiteral("vkarc"), suffix);
    try {
        m_db.compactCopyTo(aside);
        return QStringLiteral("Una copia dell'archivio com'era è in \"%1\".").arg(native(aside));
    } catch (const DbError &) {
        return QStringLiteral("Non sono riuscito a tenerne da parte una copia.");
    }
}

void Archive::swapInRestore()
{
    const QDir dir(m_folders.workFolder);
    const QString restore = dir.filePath(QString::fromLatin1(kRestoreName));
    if (!QFileInfo::exists(restore))
        return;
    const QString archive = archivePath();
    const QString failed = QStringLiteral("Non riesco ad importare il backup!");
    // Only an archive of this program takes the place of the one in use; any
    // other file is kept aside (so it is not offered again at every start).
    const QString problem = archivecheck::restoreProblem(restore);
    if (!problem.isEmpty()) {
        const QString aside = asideName(QStringLiteral("restore"), QStringLiteral("-rifiutato"));
        const bool moved = QFile::rename(restore, aside);
        m_ui.warning(QStringLiteral("%1\nIl file \"%2\" non è un archivio di Velmora Organizer: %3.\n%4"
                                    "Continuo con l'archivio di prima.")
                         .arg(failed, native(restore), problem,
                              moved ? QStringLiteral("L'ho messo da parte come \"%1\". ").arg(native(aside))
                                    : QString()));
        return;
    }
    bool ok = true;
    if (QFileInfo::exists(archive)) {
        const QString aside = asideName(QStringLiteral("vkarc"), QString());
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

int Archive::layoutVersion() const
{
    // FNV-1a over the layout's text: a fingerprint, not a secret, and read
    // at every opening, so the cheapest hash that tells layouts apart.
    quint64 h = 0xcbf29ce484222325ull;
    auto add = [&h](const QString &text) {
        for (const QChar c : text) {
            h = (h ^ c.unicode()) * 0x100000001b3ull;
        }
    };
    add(schema::layoutText());
    for (QString (*layout)() : m_stepLayouts)
        add(layout());
    // Positive and never 0, the number of an archive no version has built.
    return int((h ^ (h >> 32)) & 0x7fffffff) | 1;
}

void Archive::buildSchema()
{
    // A reset whose marker is gone stays due until a build completes (a busy
    // archive may stop the first one).
    m_settingsReset = m_settingsReset || settingsResetAllowed();
    const int layout = m_recordedLayout ? m_recordedLayout : layoutVersion();
    if (m_settingsReset || m_db.userVersion() != layout) {
        SchemaBuilder builder(m_db, m_folders.workFolder, m_folders.programFolder);
        builder.setNoRestore(m_noRestore);
        builder.setResetSettings(m_settingsReset);
        builder.build();
        m_settingsReset = false;
        m_report << builder.report();
        for (const SchemaStep &step : m_schemaSteps)
            step(m_db);
        // An archive that cannot be written (a read-only file) is simply
        // built again at the next opening.
        try {
            m_db.setUserVersion(layout);
        } catch (const DbError &) {
        }
    } else {
        SchemaBuilder(m_db, m_folders.workFolder, m_folders.programFolder).ensureSettingsRow();
    }
    for (const SchemaStep &step : m_openingSteps)
        step(m_db);
    // A restored archive never brings the notice about old archives with it.
    if (!m_noRestore)
        SettingsStore(m_db).set(&Settings::migrationinfo, false);
}

bool Archive::settingsResetAllowed()
{
    // DROPSET is a file put there by hand. It goes before the reset: a
    // marker that cannot be removed would reset the options (the password
    // among them) at every start.
    const QString marker = QDir(m_folders.workFolder).filePath(QStringLiteral("DROPSET"));
    if (!QFileInfo(marker).isFile() || !m_db.tableExists(QStringLiteral("VLset63")))
        return false;
    if (QFile::remove(marker))
        return true;
    m_ui.warning(QStringLiteral("Ho trovato \"%1\", ma non riesco a cancellarlo: le opzioni non vengono azzerate, "
                                "altrimenti lo sarebbero a ogni avvio. Cancellalo a mano e riavviami.")
                     .arg(native(marker)));
    return false;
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
