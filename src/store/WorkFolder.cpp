/*
 * Works out where the archive lives and keeps the one-line redirection file that sits in the
 * default work folder. compute() sets the program folder and the default folder "myarcs" below it,
 * and starts the work folder equal to that default. applyRedirect() then reads the file through
 * readRedirect() and moves the work folder when the line names an existing folder that is short
 * enough; otherwise it asks whether to keep the file. writeRedirect() and removeRedirect() change
 * the file for later starts, and every function builds the file's path the same way from the
 * default work folder.
 */
#include "store/WorkFolder.h"

#include "platform/TextCodec.h"
#include "store/ArchiveUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vk::workfolder {

namespace {
QString redirectPath(const QString &defaultWorkFolder)
{
    return QDir(defaultWorkFolder).filePath(redirectFileName());
}

// The length of the redirection text: the path and its line break.
int redirectTextLength(const QString &folder) { return int(folder.size()) + 2; }
} // namespace

WorkFolders compute(const QString &programFolder, QString *error)
{
    WorkFolders f;
    f.programFolder = QDir::cleanPath(programFolder);
    f.defaultWorkFolder = QDir(f.programFolder).filePath(QStringLiteral("myarcs"));
    f.workFolder = f.defaultWorkFolder;
    const int length = int(QDir::toNativeSeparators(f.workFolder).size());
    // The limit is checked on the default work folder. Example: a 130-character path asks for a
    // path shorter by at least 130 - 127 = 3 characters.
    if (length >= PathLimit) {
        if (error)
            *error = QStringLiteral("Il percorso dove stai cercando di eseguirmi è troppo lungo:\n%1\n\n"
                                    "Devi installarmi in un altro più corto di almeno %2 caratteri.")
                         .arg(QDir::toNativeSeparators(f.programFolder + QLatin1Char('/')))
                         .arg(length - (PathLimit - 1));
    } else if (error) {
        // Cleared on success, so the caller can test the error text for emptiness.
        error->clear();
    }
    return f;
}

QString readRedirect(const QString &defaultWorkFolder)
{
    QFile file(redirectPath(defaultWorkFolder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // UTF-8 when the bytes are, else Windows-1252 (older files).
    const QString text = textcodec::decode(file.readAll()).text;
    // Only the first line counts. Cutting at LF and then at CR handles CRLF and LF endings alike.
    QString line = text.section(QLatin1Char('\n'), 0, 0);
    line = line.section(QLatin1Char('\r'), 0, 0);
    // A leading byte-order mark, if the decoded text keeps one, is dropped so that it does not
    // become part of the path.
    if (line.startsWith(QChar(0xFEFF)))
        line.remove(0, 1);
    return line.trimmed();
}

void applyRedirect(WorkFolders &folders, ArchiveUi &ui)
{
    const QString file = redirectPath(folders.defaultWorkFolder);
    // Set before the line is read, so it stays true when the line turns out unusable and the user
    // keeps the file.
    folders.redirectFilePresent = QFileInfo::exists(file);
    if (!folders.redirectFilePresent)
        return;
    const QString line = readRedirect(folders.defaultWorkFolder);
    // A relative path names a folder below the program folder, wherever the
    // program happens to be started from.
    const QString target = line.isEmpty() ? QString() : QDir(folders.programFolder).absoluteFilePath(line);
    // An empty line is never usable, so an empty or unreadable file also leads to the question
    // below.
    const bool usable = !line.isEmpty() && redirectTextLength(line) < PathLimit && QFileInfo(target).isDir();
    if (usable) {
        folders.workFolder = QDir::cleanPath(target);
        return;
    }
    const QString text =
        QStringLiteral("Dato che non ho trovato la nuova cartella di lavoro che mi hai assegnato (%1), "
                       "sono tornato a lavorare in quella di default (%2). "
                       "Vuoi che continuo a cercarla al mio prossimo riavvio?")
            .arg(QDir::toNativeSeparators(line), QDir::toNativeSeparators(folders.defaultWorkFolder));
    // On Yes nothing changes: the file stays for the next start, and this run still uses the
    // default folder.
    if (!ui.question(text)) {
        // Gone: "Auto" has nothing left to undo.
        folders.redirectFilePresent = !QFile::remove(file);
        ui.information(QStringLiteral("Ok, da adesso in poi si riprende a lavorare nella cartella di default!"));
    }
}

QString writeRedirect(const QString &defaultWorkFolder, const QString &folder)
{
    // The path is stored cleaned and with native separators, the same form that the length check
    // measures.
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(folder));
    const int length = redirectTextLength(path);
    if (length >= PathLimit)
        return QStringLiteral("Il percorso che hai scelto è troppo lungo:\n%1\n\n"
                              "Ritenta con uno più corto di almeno %2 caratteri.")
            .arg(path)
            .arg(length - (PathLimit - 1));
    // The default work folder may not exist yet, and the file can only be created inside an
    // existing folder.
    QDir().mkpath(defaultWorkFolder);
    QSaveFile file(redirectPath(defaultWorkFolder));
    // QSaveFile replaces the old file only on commit, so a failed write leaves the previous
    // redirection in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(path.toUtf8() + "\r\n") < 0 || !file.commit())
        return QStringLiteral("Non riesco a scrivere il file \"%1\"").arg(redirectPath(defaultWorkFolder));
    return {};
}

bool removeRedirect(const QString &defaultWorkFolder)
{
    const QString file = redirectPath(defaultWorkFolder);
    // A file that is already missing counts as removed.
    return !QFileInfo::exists(file) || QFile::remove(file);
}

} // namespace vk::workfolder
