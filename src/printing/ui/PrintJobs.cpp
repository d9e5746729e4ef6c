/*
 * Prints a note's lines or a dialog's picture through the print dialog. When no printer is
 * available, each writes a PDF file the user picks instead. Both follow one pattern: check
 * printerAvailable, and on the PDF branch ask for a path and report the result through pdfWritten.
 */
#include "printing/ui/PrintJobs.h"

#include "printing/gui/PlainPages.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>

namespace vk {

bool printNoteLines(QWidget *parent, const QStringList &lines, const QFont &font)
{
    if (!printerAvailable()) {
        const QString path = pdfInsteadOfPrinter(parent, QStringLiteral("Nota"));
        QString error;
        // An empty path means cancel and returns false before writeLinesPdf runs; otherwise
        // pdfWritten gives the result.
        return !path.isEmpty() && pdfWritten(parent, path, writeLinesPdf(path, lines, font, &error), error);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Nota"));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Counts as printed only when paintLines returns more than zero.
    return paintLines(printer, lines, font) > 0;
}

void printPicture(QWidget *parent, const QPixmap &image, const QString &title)
{
    // The image in the page's corner, scaled to fit it (at most four times
    // its size, so a small dialog does not blur over the whole sheet).
    const auto draw = [&image](QPainter &p) {
        const QRect page = p.viewport();
        QSize size = image.size();
        size.scale(page.size(), Qt::KeepAspectRatio);
        // A 100-pixel-wide image on a 2000-pixel-wide page would scale to 2000, which is over 400,
        // so it is drawn 400 wide; multiplying the whole size keeps the aspect.
        if (size.width() > image.width() * 4)
            size = image.size() * 4;
        p.drawPixmap(QRect(page.topLeft(), size), image);
    };
    if (!printerAvailable()) {
        // A blank title falls back to "Stampa", both for the suggested file name and for the
        // document name.
        const QString name = title.trimmed().isEmpty() ? QStringLiteral("Stampa") : title.trimmed();
        const QString path = pdfInsteadOfPrinter(parent, name);
        if (path.isEmpty())
            return;
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                 QPageLayout::Millimeter);
        QString error;
        const bool ok = writePdfFile(path, layout, name, &error, [&](QPagedPaintDevice &pdf) {
            QPainter p(&pdf);
            draw(p);
            return true;
        });
        pdfWritten(parent, path, ok, error);
        return;
    }
    QPrinter printer;
    QPrintDialog dlg(&printer, parent);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QPainter p(&printer);
    draw(p);
}

} // namespace vk
