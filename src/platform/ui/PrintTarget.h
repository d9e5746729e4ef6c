#pragma once

#include <QString>

class QWidget;

namespace vk {

// Where a print goes besides a printer: the save dialogs of the files the
// program writes, and a PDF file offered on a machine without printers.

// The system knows at least one printer.
bool printerAvailable();
// The one line that says there is none and offers a PDF file.
QString noPrinterText();

// A save dialog (title, suggested name in the folder of the last file
// written, filter, suffix of a name typed without one), with the question
// before replacing a file; empty when cancelled.
QString askSavePath(QWidget *parent, const QString &title, const QString &suggested, const QString &filter,
                    const QString &suffix);
// The save dialog of a PDF file ("Salva la stampa come PDF", the folder of
// the last one, suggested + ".pdf"), with the question before replacing a
// file; empty when cancelled.
QString askPdfPath(QWidget *parent, const QString &suggested);
// Without printers: asks whether to write a PDF file instead (noPrinterText)
// and where; empty when not.
QString pdfInsteadOfPrinter(QWidget *parent, const QString &suggested);
// ok, after showing error (when there is one) as the file's write error.
bool pdfWritten(QWidget *parent, const QString &path, bool ok, const QString &error);

} // namespace vk
