#include "printing/ui/PrintJobs.h"

#include "platform/ui/Choosers.h"
#include "platform/ui/Messages.h"
#include "printing/gui/PlainPages.h"
#include "printing/ui/ReportOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace vk {

QString askSavePath(QWidget *parent, const QString &title, const QString &suggested, const QString &filter,
                    const QString &suffix)
{
    // The folder of the last file written from here in this run.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = Choosers::saveFile(title, QDir(folder).filePath(suggested), filter, suffix, parent);
    if (path.isEmpty())
        return {};
    folder = QFileInfo(path).absolutePath();
    if (QFileInfo::exists(path)
        && !Messages::question(
            QStringLiteral("Il file \"%1\" esiste già. Vuoi sostituirlo?").arg(QDir::toNativeSeparators(path)), parent))
        return {};
    return path;
}

QString askPdfPath(QWidget *parent, const QString &suggested)
{
    return askSavePath(parent, QStringLiteral("Salva la stampa come PDF"), suggested + QStringLiteral(".pdf"),
                       QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral("pdf"));
}

namespace {

// Without printers: asks whether to write a PDF file instead and where;
// empty when not.
QString pdfInstead(QWidget *parent, const QString &suggested)
{
    if (!Messages::question(ReportOutput::noPrinterText(), parent))
        return {};
    return askPdfPath(parent, suggested);
}

} // namespace

bool pdfWritten(QWidget *parent, const QString &path, bool ok, const QString &error)
{
    if (!ok && !error.isEmpty())
        Messages::error(QStringLiteral("Impossibile scrivere il file %1:\n%2").arg(QDir::toNativeSeparators(path), error),
                        parent);
    return ok;
}

bool printNoteLines(QWidget *parent, const QStringList &lines, const QFont &font)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        const QString path = pdfInstead(parent, QStringLiteral("Nota"));
        QString error;
        return !path.isEmpty() && pdfWritten(parent, path, writeLinesPdf(path, lines, font, &error), error);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Nota"));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return paintLines(printer, lines, font) > 0;
}

} // namespace vk
