#pragma once

#include "printing/ReportLayout.h"

#include <QFont>
#include <QPointF>
#include <QStringList>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;
class QTextDocument;

namespace vk {

// The font of the printed lists: Arial, or where it is missing a face of
// the same widths, else a narrow sans serif (the columns are measured for
// Arial). Drawn without ligatures, so that the text of a PDF reads and
// searches as it was written.
QFont reportFont(double points, bool bold = false, bool italic = false);

// The size at which a single word too wide for room fits (down to 70 % of
// the font's size), 0 when it has blanks or does not fit even so.
double fittingPoints(const QString &text, const QFont &font, double room, const QPaintDevice &device);

// The cells of one detail row laid out for a device: each text wrapped in
// its column (at word boundaries, anywhere in a word longer than the
// column; a single short word such as a time or a date is drawn a little
// smaller instead of being broken), the row as tall as its tallest cell, and the places where the
// row may be cut without cutting a line of any of its cells.
class RowCells {
public:
    RowCells(const ReportLayout &layout, const QStringList &texts, double padding, const QPaintDevice &device,
             double dpi);
    ~RowCells();
    RowCells(const RowCells &) = delete;
    RowCells &operator=(const RowCells &) = delete;

    double height() const { return m_height; }
    // The largest cut at or above y that falls between two lines of every
    // cell (0 when the first line of some cell already crosses y).
    double cutBefore(double y) const;
    // Draws the stretch [from, to) of a cell at topLeft.
    void drawCell(int column, QPainter &p, const QPointF &topLeft, double width, double from, double to) const;

private:
    struct Cell {
        QString text;                       // a short text drawn as it is
        std::unique_ptr<QTextDocument> doc; // a text that wraps
        std::vector<std::pair<double, double>> lines; // top and bottom of each line
        Qt::Alignment align;
        QFont font;
    };
    std::vector<Cell> m_cells;
    double m_padding;
    double m_height = 0;
};

} // namespace vk
