/*
 * Save and PDF dialogs for printing. pdfInsteadOfPrinter() asks first, askPdfPath() fixes the
 * title, name and filter, and askSavePath() shows the dialog and confirms before an existing file
 * is replaced. pdfWritten() reports a failed write once the file has been attempted.
 */
#include "platform/ui/PrintTarget.h"

#include "platform/ui/Choosers.h"
#include "platform/ui/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace vk {

bool printerAvailable() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

QString noPrinterText()
{
    return QStringLiteral("Nessuna stampante installata: vuoi salvare la stampa in un file PDF?");
}

QString askSavePath(QWidget *parent, const QString &title, const QString &suggested, const QString &filter,
                    const QString &suffix)
{
    // The folder of the last file written from here in this run.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = Choosers::saveFile(title, QDir(folder).filePath(suggested), filter, suffix, parent);
    if (path.isEmpty())
        return {};
    // The folder is remembered even when the user then refuses to replace the file, so the next
    // dialog opens there.
    folder = QFileInfo(path).absolutePath();
    if (QFileInfo::exists(path)
        && !Messages::question(
            QStringLiteral("Il file \"%1\" esiste già. Vuoi sostituirlo?").arg(QDir::toNativeSeparators(path)), parent))
        return {};
    return path;
}

QString askPdfPath(QWidget *parent, const QString &suggested)
{
    // The suffix is added to the suggested name here; the dialog adds "pdf" to a name typed
    // without one.
    return askSavePath(parent, QStringLiteral("Salva la stampa come PDF"), suggested + QStringLiteral(".pdf"),
                       QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral("pdf"));
}

QString pdfInsteadOfPrinter(QWidget *parent, const QString &suggested)
{
    if (!Messages::question(noPrinterText(), parent))
        return {};
    return askPdfPath(parent, suggested);
}

bool pdfWritten(QWidget *parent, const QString &path, bool ok, const QString &error)
{
    // A failure with an empty error text shows nothing; either way the result is ok.
    if (!ok && !error.isEmpty())
        Messages::error(QStringLiteral("Impossibile scrivere il file %1:\n%2").arg(QDir::toNativeSeparators(path), error),
                        parent);
    return ok;
}

} // namespace vk
