#include "cli/CliArchive.h"

#include "app/OrganizerArchive.h"

#include "platform/ProgramFolder.h"
#include "store/DbError.h"

namespace vk::cli {

bool StderrArchiveUi::question(const QString &text)
{
    m_err << text << "\n(riga di comando: risposta Sì)" << Qt::endl;
    return true;
}

void StderrArchiveUi::information(const QString &text) { m_err << text << Qt::endl; }
void StderrArchiveUi::warning(const QString &text) { m_err << "Attenzione: " << text << Qt::endl; }

CliArchive::CliArchive(Context &ctx)
    : m_ctx(ctx), m_ui(ctx.err), m_archive(organizer::makeArchive(m_ui))
{
}

bool CliArchive::open()
{
    try {
        if (!m_ctx.workdir.isEmpty()) {
            m_archive->openIn(m_ctx.workdir, programfolder::path());
            return true;
        }
        if (m_archive->open(programfolder::writablePath()))
            return true;
        m_exitCode = fail(m_ctx, m_archive->error(), 1);
    } catch (const DbError &e) {
        m_exitCode = fail(m_ctx, e.message(), 1);
    }
    return false;
}

} // namespace vk::cli
