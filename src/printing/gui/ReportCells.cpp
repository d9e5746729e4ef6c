/*
 * Measures and draws the cells of printed report rows. RowCells builds one Cell per layout column:
 * a text that fits on one line, possibly after fittingPoints shrinks it, is kept as a string with
 * a single line span; any other text goes into a QTextDocument that wraps at the column width. The
 * recorded top and bottom of every line let cutBefore find page breaks that cross no line, and
 * drawCell then paints any vertical stretch of a cell.
 */
#include "printing/gui/ReportCells.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace vk {

QFont reportFont(double points, bool bold, bool italic)
{
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                   QStringLiteral("DejaVu Sans Condensed")});
    f.setStyleHint(QFont::SansSerif);
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

double fittingPoints(const QString &text, const QFont &base, double room, const QPaintDevice &device)
{
    QFont font = base;
    // Empty text, text that needs complex shaping, or text with any blank gives 0, so only single
    // words are shrunk; text with blanks wraps instead.
    if (text.isEmpty() || !text.isSimpleText())
        return 0;
    for (const QChar c : text)
        if (c.isSpace())
            return 0;
    const double full = font.pointSizeF();
    // Half-point steps from just under the full size down to 70 % of it: a 10 pt font tries 9.5,
    // 9, 8.5, 8, 7.5 and 7 and returns the first that fits.
    for (double size = full - 0.5; size >= full * 0.7; size -= 0.5) {
        font.setPointSizeF(size);
        if (QFontMetricsF(font, &device).horizontalAdvance(text) <= room)
            return size;
    }
    return 0;
}

RowCells::RowCells(const ReportLayout &layout, const QStringList &texts, double padding,
                   const QPaintDevice &device, double dpi)
    : m_padding(padding)
{
    // texts.value(c) gives an empty string for a column beyond the end of texts, so a short list
    // leaves the trailing cells blank.
    m_cells.resize(size_t(layout.columns.size()));
    for (int c = 0; c < layout.columns.size(); ++c) {
        const ReportColumn &col = layout.columns.at(c);
        Cell &cell = m_cells[size_t(c)];
        cell.font = reportFont(layout.dataPoints, col.bold);
        cell.align = col.centred ? Qt::AlignHCenter : Qt::AlignLeft;
        const QString text = texts.value(c);
        // Column widths are in millimetres; at 600 dpi a 25.4 mm column is 600 device units wide.
        const double width = col.widthMm * dpi / 25.4;
        // One line only when the text has no line breaks or tabs, needs no complex shaping, and
        // fits between the two paddings.
        bool oneLine = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))
                       && !text.contains(QLatin1Char('\t')) && text.isSimpleText()
                       && QFontMetricsF(cell.font, &device).horizontalAdvance(text) <= width - 2 * padding;
        if (!oneLine) {
            if (const double size = fittingPoints(text, cell.font, width - 2 * padding, device)) {
                cell.font.setPointSizeF(size);
                oneLine = true;
            }
        }
        const QFontMetricsF fm(cell.font, &device);
        if (oneLine) {
            cell.text = text;
            // A one-line cell has a single span from the top padding down one font height.
            cell.lines.emplace_back(padding, padding + fm.height());
        } else {
            cell.doc = std::make_unique<QTextDocument>();
            cell.doc->documentLayout()->setPaintDevice(const_cast<QPaintDevice *>(&device));
            // The layout scales the margin by the device's resolution over
            // the screen's (96 dpi): give it in those units.
            cell.doc->setDocumentMargin(padding * 96.0 / device.logicalDpiY());
            cell.doc->setDefaultFont(cell.font);
            QTextOption option(cell.align);
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            cell.doc->setDefaultTextOption(option);
            QString plain = text;
            // CR LF and lone CR become LF, so setPlainText starts a new block at every break.
            plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            cell.doc->setPlainText(plain);
            cell.doc->setTextWidth(width);
            cell.doc->size(); // lays out every block (the layout is lazy)
            for (QTextBlock b = cell.doc->begin(); b.isValid(); b = b.next()) {
                const QTextLayout *tl = b.layout();
                // Line rectangles are relative to their block; adding the block's top gives
                // document coordinates, margin included, which cutBefore compares across cells.
                const double top = tl->position().y();
                for (int i = 0; i < tl->lineCount(); ++i) {
                    const QRectF r = tl->lineAt(i).rect();
                    cell.lines.emplace_back(top + r.top(), top + r.bottom());
                }
            }
        }
        // A one-line cell is its line plus the bottom padding; a wrapped one is its document's
        // height, both margins included. The row is as tall as its tallest cell.
        const double h = (cell.doc ? cell.doc->size().height() : cell.lines.back().second + padding);
        m_height = qMax(m_height, h);
    }
}

RowCells::~RowCells() = default;

double RowCells::cutBefore(double y) const
{
    // A cut inside a line of some cell moves up to that line's top, which may now fall inside a
    // line of another cell, so passes repeat until none moves it. Example: lines [0,12] and
    // [10,22] in two cells, cut 15 goes to 10, then to 0.
    double cut = y;
    bool moved = true;
    while (moved) {
        moved = false;
        for (const Cell &cell : m_cells) {
            for (const auto &[top, bottom] : cell.lines) {
                if (top < cut && cut < bottom) {
                    cut = top;
                    moved = true;
                }
            }
        }
    }
    return cut;
}

void RowCells::drawCell(int column, QPainter &p, const QPointF &topLeft, double width, double from, double to) const
{
    const Cell &cell = m_cells.at(size_t(column));
    p.save();
    // Shifting by -from puts the top of the stretch at topLeft, so the cell's own coordinates can
    // be used unchanged.
    p.translate(topLeft.x(), topLeft.y() - from);
    const QRectF visible(0, from, width, to - from);
    p.setClipRect(visible);
    p.setPen(Qt::black);
    if (cell.doc) {
        // Line by line, only the lines inside the stretch: those above and
        // below it are not drawn at all (a clip alone would hide them from
        // the eye but leave their text in a PDF).
        p.setFont(cell.font);
        for (QTextBlock b = cell.doc->begin(); b.isValid(); b = b.next()) {
            const QTextLayout *tl = b.layout();
            for (int i = 0; i < tl->lineCount(); ++i) {
                const QTextLine line = tl->lineAt(i);
                const double top = tl->position().y() + line.y();
                // A line counts as inside when its edges lie within half a unit of from and to.
                if (top + 0.5 >= from && top + line.height() - 0.5 <= to)
                    line.draw(&p, tl->position());
            }
        }
    } else if (!cell.text.isEmpty()) {
        p.setFont(cell.font);
        // A one-line cell is drawn in its recorded span between the paddings, aligned as its
        // column says.
        const auto [top, bottom] = cell.lines.front();
        p.drawText(QRectF(m_padding, top, width - 2 * m_padding, bottom - top), int(cell.align | Qt::AlignTop),
                   cell.text);
    }
    p.restore();
}

} // namespace vk
