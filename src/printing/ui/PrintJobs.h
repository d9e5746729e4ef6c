#pragma once

#include "platform/ui/PrintTarget.h"

#include <QFont>
#include <QStringList>

class QWidget;

namespace vk {

// "Stampa nota": the print dialog, then every line of the editor as one
// printed line in the editor's font, page after page. On a machine without
// printers it says so in one line and offers a PDF file instead. False
// when nothing was printed or written.
bool printNoteLines(QWidget *parent, const QStringList &lines, const QFont &font);

} // namespace vk
