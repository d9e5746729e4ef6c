#include "cli/CliArchive.h"

#include "app/OrganizerArchive.h"

#include "cli/Printable.h"
#include "platform/ProgramFolder.h"
#include "store/DbError.h"

#include <QDir>
#include <QFileInfo>

namespace vk::cli {

bool StderrArchiveUi::question(const QString &text)
{
    m_err << printable(text) << "\n(riga di comando: risposta Sì)" << Qt::endl;
    return true;
}

// The notices keep their line breaks; only what could drive the terminal
// is escaped.
bool StderrArchiveUi::offerDefaultFolder(const QString &) { return false; }

void StderrArchiveUi::information(const QString &text) { m_err << printableLines(text) << Qt::endl; }
void StderrArchiveUi::warning(const QString &text) { m_err << "Attenzione: " << printableLines(text) << Qt::endl; }

CliArchive::CliArchive(Context &ctx)
    : m_ctx(ctx), m_ui(ctx.err), m_archive(organizer::makeArchive(m_ui))
{
    // The organizer alone swaps a restore in, at its start-up, holding the
    // single-instance lock.
    m_archive->setSwapRestore(false);
}

CliArchive::~CliArchive()
{
    if (m_onlyReads)
        m_archive->database().leaveToExit();
}

bool CliArchive::open(bool onlyReads)
{
    m_onlyReads = onlyReads;
    m_archive->setShareReads(onlyReads);
    // A work folder named outright must exist: a mistyped name is an input
    // error, not a place to create an archive in.
    if (!m_ctx.workdir.isEmpty() && !QFileInfo(m_ctx.workdir).isDir()) {
        m_exitCode = fail(m_ctx, QStringLiteral("la cartella di lavoro non esiste: %1").arg(m_ctx.workdir));
        return false;
    }
    try {
        if (!m_ctx.workdir.isEmpty()) {
            m_archive->openIn(m_ctx.workdir, programfolder::path());
            return true;
        }
        if (m_archive->open(programfolder::writablePath()))
            return true;
        m_exitCode = fail(m_ctx, m_archive->error(), 1);
    } catch (const DbError &e) {
        m_exitCode = fail(m_ctx, e.plainMessage(), 1);
    }
    return false;
}

QString CliArchive::programFolder() const
{
    if (m_ctx.workdir.isEmpty())
        return m_archive->programFolder();
    const QFileInfo dir(QDir::cleanPath(QFileInfo(m_ctx.workdir).absoluteFilePath()));
    return dir.fileName() == QLatin1String("myarcs") ? dir.absolutePath() : dir.absoluteFilePath();
}

} // namespace vk::cli
