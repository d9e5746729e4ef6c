#pragma once

#include <QFont>
#include <QStringList>

class QWidget;

namespace vk {

// Printing without a report: the note editor's text. On a machine without
// printers it says so in one line and offers a PDF file instead. False when
// nothing was printed or written.

// "Stampa nota": the print dialog, then every line of the editor as one
// printed line in the editor's font, page after page.
bool printNoteLines(QWidget *parent, const QStringList &lines, const QFont &font);

// A save dialog (title, suggested name in the folder of the last file
// written, filter, suffix of a name typed without one), with the question
// before replacing a file; empty when cancelled.
QString askSavePath(QWidget *parent, const QString &title, const QString &suggested, const QString &filter,
                    const QString &suffix);
// The save dialog of a PDF file ("Salva la stampa come PDF", the folder of
// the last one, suggested + ".pdf"), with the question before replacing a
// file; empty when cancelled.
QString askPdfPath(QWidget *parent, const QString &suggested);
// ok, after showing error (when there is one) as the file's write error.
bool pdfWritten(QWidget *parent, const QString &path, bool ok, const QString &error);

} // namespace vk
