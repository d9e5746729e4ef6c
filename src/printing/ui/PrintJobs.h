#pragma once

#include "platform/ui/PrintTarget.h"

#include <QFont>
#include <QStringList>

class QPixmap;
class QWidget;

namespace vk {

// "Stampa nota": the print dialog, then every line of the editor as one
// printed line in the editor's font, page after page. On a machine without
// printers it says so in one line and offers a PDF file instead. False
// when nothing was printed or written.
bool printNoteLines(QWidget *parent, const QStringList &lines, const QFont &font);

// "Stampa" of a dialog: its picture in the corner of a page, through the
// print dialog; without printers, offered as a PDF file named after title.
void printPicture(QWidget *parent, const QPixmap &image, const QString &title);

} // namespace vk
