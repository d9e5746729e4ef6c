#pragma once

#include "cli/Command.h"
#include "store/Archive.h"
#include "store/ArchiveUi.h"

#include <memory>

namespace vk::cli {

// Notices of the opening go to standard error as plain text. The one
// question (keep looking for a missing redirected work folder?) is answered
// Yes, so a command-line run never deletes Net.txt.
class StderrArchiveUi : public ArchiveUi {
public:
    explicit StderrArchiveUi(QTextStream &err) : m_err(err) {}
    bool question(const QString &text) override;
    void information(const QString &text) override;
    void warning(const QString &text) override;
    // A script never loses Net.txt: the reason is printed, the answer is No.
    bool offerDefaultFolder(const QString &text) override;

private:
    QTextStream &m_err;
};

// The archive opened exactly as the organizer opens it: --workdir names the
// work folder outright (it must exist: exit code 2 otherwise), otherwise the
// program folder, its default work folder and Net.txt decide. Creation and
// upgrade included; a pending restore is left to the organizer.
class CliArchive {
public:
    explicit CliArchive(Context &ctx);
    // An archive opened to read is left to the end of the process
    // (Database::leaveToExit()).
    ~CliArchive();
    CliArchive(const CliArchive &) = delete;
    CliArchive &operator=(const CliArchive &) = delete;
    // False after printing the reason on standard error (exitCode() says
    // which code to return). Engine errors are caught and printed as well.
    // onlyReads: the command reads and ends, its reads share one read
    // transaction (Archive::setShareReads()).
    bool open(bool onlyReads = false);
    int exitCode() const { return m_exitCode; }
    Archive &archive() { return *m_archive; }
    // The program folder of the archive worked on, where its files (the
    // contacts' pictures) go: with --workdir DIR, the folder holding DIR
    // when DIR is the default "myarcs", else DIR itself; without, the
    // program folder the archive was found from.
    QString programFolder() const;
    Database &database() { return m_archive->database(); }

private:
    Context &m_ctx;
    StderrArchiveUi m_ui;
    std::unique_ptr<Archive> m_archive;
    int m_exitCode = 0;
    bool m_onlyReads = false;
};

} // namespace vk::cli
