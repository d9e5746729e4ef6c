#pragma once

#include "printing/Report.h"

#include <QDate>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace vk {

// What the parts ask of the printing part through the shell
// (Shell::request()): they never include its widgets. Each request is
// handled at once; false when no printing part is plugged in.

// A section's list on paper. With menuAt, the print menu (PopupMenu_STAMPA:
// "Anteprima", "Stampa", "PDF", "Annulla") opens at that point of the
// screen; without, the preview opens at once (the table menu's
// "Anteprima"). The report is built when an entry is chosen, from the rows
// the list shows then (source may throw DbError), and wears the colour of
// the section (its tab index) with the tabs' font colour.
struct PrintList {
    int section = 0;
    std::function<Report()> source;
    std::optional<QPoint> menuAt;
};

// "Esporta il piano del giorno": the day agenda of date as a CSV file,
// through the save dialog.
struct ExportDayAgenda {
    QDate date;
    bool withSuspended = false;
};

// "Stampa" of a dialog: its picture on a page (or, without printers, in a
// PDF file the user names); the printing part's windows open over parent.
struct PrintPicture {
    QPixmap picture;
    QString title;
    QWidget *parent = nullptr;
};

} // namespace vk
