#pragma once

#include <QString>
#include <QVector>

namespace vk {

// The seven printed lists, one per list section.
enum class ReportKind { Agenda, OneShot, Yearly, Monthly, Weekly, Contacts, Todo };

inline constexpr ReportKind AllReportKinds[] = {ReportKind::Agenda,  ReportKind::OneShot,  ReportKind::Yearly,
                                                ReportKind::Monthly, ReportKind::Weekly,   ReportKind::Contacts,
                                                ReportKind::Todo};

// One column of a printed list: caption over the data, width on the page.
struct ReportColumn {
    QString caption;   // "Descrizione"
    QString field;     // column of the list it shows ("id")
    double widthMm = 0;
    bool bold = false;
    bool centred = false;
};

// What a printed list looks like on A4 with 10 mm margins: the title band
// (title box in the section colour, "Oggi:" and the total), the column
// captions, one detail row per listed row (texts wrap, rows grow) and the
// page footer with the product name and the page number.
struct ReportLayout {
    ReportKind kind;
    QString name;           // the word of the command line: "agenda", "oneshot", ...
    bool landscape = true;
    QString title;          // "  Impegni  " (spaces included: they pad the box)
    QString totalCaption;   // "Totale impegni:"
    QString footerCaption;  // "Pagina:"
    int dataPoints = 10;    // font size of the rows
    int captionPoints = 11; // font size of the column captions
    bool tickBox = false;   // an empty 4 mm square before every row (to-do)
    bool dateLabel = false; // the agenda's date at the right of the title band
    bool groupLabel = false; // "Gruppo:" after the title and in the footer (contacts)
    QVector<ReportColumn> columns;

    // Width of the detail row, tick box included.
    double rowWidthMm() const;
};

const ReportLayout &reportLayout(ReportKind kind);
// By its command-line name; false when unknown.
bool reportKindFromName(const QString &name, ReportKind *kind);
// "agenda, oneshot, yearly, ..." for messages.
QString reportNames();

// Edge of the tick box and the gap after it.
inline constexpr double TickBoxMm = 4.0;
inline constexpr double TickGapMm = 2.0;

} // namespace vk
