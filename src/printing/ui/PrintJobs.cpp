#include "printing/ui/PrintJobs.h"

#include "printing/gui/PlainPages.h"

#include <QPrintDialog>
#include <QPrinter>

namespace vk {

bool printNoteLines(QWidget *parent, const QStringList &lines, const QFont &font)
{
    if (!printerAvailable()) {
        const QString path = pdfInsteadOfPrinter(parent, QStringLiteral("Nota"));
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
