/*
 * Turns a Report into pages. ReportPainter::paint opens a painter on the device and drives a
 * PageWriter, which keeps the running position on the page: firstPage draws the title band and
 * column captions, row lays each detail row out as RowCells and draws it, breaking pages only
 * where the row allows, newPage closes a page with its footer and repeats the captions, and finish
 * writes the last footer. writePdf sends the same drawing into a PDF file written whole or not at
 * all. Lengths are given in millimetres and turned into device units at the device's dpi.
 */
#include "printing/gui/ReportPainter.h"

#include "appearance/TextContrast.h"
#include "platform/Regional.h"
#include "printing/gui/PlainPages.h"
#include "printing/gui/ReportCells.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace vk {

namespace {

// Colour 13498622 of the agenda's date label (a pale yellow).
const QColor DateLabelColour(0xFE, 0xF7, 0xCD);

// One page after another on one device: the bands and the detail rows.
class PageWriter {
public:
    PageWriter(const Report &r, QPagedPaintDevice &device, QPainter &p)
        : m_r(r), m_layout(r.layout()), m_device(device), m_p(p), m_dpi(device.logicalDpiX())
    {
        // Example: a row 2000 units wide on a device 1800 wide gives scale 0.9, so a device height
        // of 2700 becomes 3000 units. Everything is drawn at full millimetre size and the painter
        // shrinks it.
        const double wanted = mm(m_layout.rowWidthMm());
        // A device narrower than the layout (a smaller paper chosen in the
        // print dialog) gets the layout scaled down rather than cut.
        m_scale = wanted > device.width() ? device.width() / wanted : 1.0;
        m_width = device.width() / m_scale;
        m_height = device.height() / m_scale;
        p.scale(m_scale, m_scale);
        // The bottom 6 mm of every page belong to the footer; rows stop at m_footerTop.
        m_footerTop = m_height - mm(6);
    }

    double mm(double v) const { return v * m_dpi / 25.4; }

    // Must run once before any row: it sets m_pageTop, the top of the rows below the captions.
    void firstPage()
    {
        m_page = 1;
        m_y = titleBand();
        m_y = columnBand(m_y);
        m_pageTop = m_y;
    }

    // Later pages have no title band; their captions start at the top of the page.
    void newPage()
    {
        footer();
        m_device.newPage();
        ++m_page;
        m_y = columnBand(0);
        m_pageTop = m_y;
    }

    void finish() { footer(); }
    int pages() const { return m_page; }

    void row(const QStringList &cells)
    {
        RowCells row(m_layout, cells, mm(0.5), m_device, m_dpi);
        const double height = row.height();
        // The room a row has on a page holding only the captions.
        const double fresh = m_footerTop - m_pageTop;
        // A row that fits on a fresh page is never split; it moves on.
        if (m_y + height > m_footerTop && m_y > m_pageTop && height <= fresh)
            newPage();
        double done = 0;
        // Each pass draws the slice [done, upTo) on the current page. When the rest does not fit,
        // upTo is the deepest cut within the remaining room that crosses no line. Example: height
        // 100, room 60, lines every 25 units: cutBefore(60) gives 50, so [0,50) goes here and
        // [50,100) on the next page.
        while (done < height) {
            const double room = m_footerTop - m_y;
            double upTo = height;
            if (done + room < height) {
                upTo = row.cutBefore(done + room);
                if (upTo <= done) {
                    // Not even one line fits here.
                    if (m_y > m_pageTop) {
                        newPage();
                        continue;
                    }
                    upTo = done + room; // a line taller than a page: cut it
                }
            }
            drawSlice(row, done, upTo);
            m_y += upTo - done;
            done = upTo;
            if (done < height)
                newPage();
        }
    }

private:
    void drawSlice(const RowCells &row, double from, double to)
    {
        double x = 0;
        if (m_layout.tickBox) {
            // The tick box goes only with a row's first slice, so a row split over pages shows one
            // box.
            if (from == 0) {
                const double edge = mm(TickBoxMm);
                m_p.setPen(QPen(Qt::black, mm(0.25)));
                m_p.setBrush(Qt::NoBrush);
                m_p.drawRect(QRectF(mm(0.3), m_y + mm(1), edge, edge));
            }
            // Cells start after the box and its gap in every slice, so the columns line up with
            // the captions.
            x = mm(TickBoxMm + TickGapMm);
        }
        for (int c = 0; c < m_layout.columns.size(); ++c) {
            const double w = mm(m_layout.columns.at(c).widthMm);
            row.drawCell(c, m_p, QPointF(x, m_y), w, from, to);
            x += w;
        }
    }

    // Returns the bottom of the band.
    double titleBand()
    {
        const double boxTop = mm(1), boxHeight = mm(9);
        // The band fills from the right: the date label, then the group label, then the title box,
        // each moving right leftwards by its width plus 3 mm.
        double right = m_width;
        QColor back = QColor::fromRgba(m_r.titleBackground);
        QColor text = QColor::fromRgba(m_r.titleText);

        if (m_layout.dateLabel) {
            m_p.setFont(reportFont(11, true));
            const double w = m_p.fontMetrics().horizontalAdvance(m_r.dateLabel) + mm(2);
            const QRectF box(right - w, boxTop + mm(1), w, boxHeight - mm(2));
            m_p.fillRect(box, DateLabelColour);
            m_p.setPen(QPen(Qt::black, mm(0.3)));
            m_p.drawRect(box);
            m_p.drawText(box, Qt::AlignCenter, m_r.dateLabel);
            right -= w + mm(3);
        }
        if (m_layout.groupLabel) {
            m_p.setFont(reportFont(10, true));
            const QString g = QStringLiteral("Gruppo: ") + m_r.group;
            const double w = m_p.fontMetrics().horizontalAdvance(g) + mm(2);
            m_p.setPen(Qt::black);
            m_p.drawText(QRectF(right - w, boxTop, w, boxHeight), Qt::AlignVCenter | Qt::AlignRight, g);
            right -= w + mm(3);
        }
        m_p.setFont(reportFont(14, true));
        const double w = m_p.fontMetrics().horizontalAdvance(m_layout.title) + mm(4);
        const QRectF box(right - w, boxTop, w, boxHeight);
        m_p.fillRect(box, back);
        m_p.setPen(QPen(Qt::black, mm(0.3)));
        m_p.drawLine(box.topLeft(), box.topRight());
        m_p.drawLine(box.topRight(), box.bottomRight());
        m_p.drawLine(box.bottomLeft(), box.bottomRight());
        m_p.setPen(readableTextColour(back, text));
        m_p.drawText(box.adjusted(0, 0, -mm(2), 0), Qt::AlignVCenter | Qt::AlignRight, m_layout.title);

        // "Oggi:" and the moment of printing in the tabs' font colour
        // (black where that would not read on paper), the total below.
        const QColor ink = readableTextColour(Qt::white, text);
        m_p.setFont(reportFont(10, true, true));
        const QString today = QStringLiteral("Oggi:");
        m_p.setPen(ink);
        const double line = m_p.fontMetrics().height();
        m_p.drawText(QPointF(0, boxTop + m_p.fontMetrics().ascent()), today);
        const double after = m_p.fontMetrics().horizontalAdvance(today + QLatin1Char(' '));
        m_p.setFont(reportFont(10));
        m_p.drawText(QPointF(after, boxTop + m_p.fontMetrics().ascent()),
                     m_r.printedText);
        m_p.setPen(Qt::black);
        m_p.drawText(QPointF(0, boxTop + line + mm(1) + m_p.fontMetrics().ascent()),
                     m_layout.totalCaption + QLatin1Char(' ') + QString::number(m_r.count()));
        // The band ends 3 mm below the lower of the title box and the two text lines at the left.
        return qMax(boxTop + boxHeight, boxTop + 2 * line + mm(1)) + mm(3);
    }

    double columnBand(double top)
    {
        const QFont font = reportFont(m_layout.captionPoints, true, true);
        m_p.setFont(font);
        m_p.setPen(Qt::black);
        // One caption line plus 1.5 mm; the rule beneath it spans the layout's row width, not the
        // page.
        const double h = m_p.fontMetrics().height() + mm(1.5);
        double x = m_layout.tickBox ? mm(TickBoxMm + TickGapMm) : 0;
        // Every caption sits on one baseline, that of the full size.
        const QFontMetricsF full(font, &m_device);
        const double baseline = top + (h - full.height()) / 2 + full.ascent();
        for (const ReportColumn &c : m_layout.columns) {
            const double w = mm(c.widthMm);
            QRectF cell(x + mm(1), top, w - mm(2), h);
            // A caption wider than its column takes the column's margins
            // first, and only then is drawn smaller rather than over the
            // next one.
            QFont f = font;
            if (full.horizontalAdvance(c.caption) > cell.width()) {
                cell = QRectF(x + mm(0.3), top, w - mm(0.6), h);
                if (full.horizontalAdvance(c.caption) > cell.width())
                    if (const double size = fittingPoints(c.caption, f, cell.width(), m_device))
                        f.setPointSizeF(size);
            }
            m_p.setFont(f);
            // Measured in the font actually used, so a shrunk centred caption centres on its real
            // width.
            const double width = QFontMetricsF(f, &m_device).horizontalAdvance(c.caption);
            const double left = c.centred ? cell.center().x() - width / 2 : cell.left();
            m_p.drawText(QPointF(left, baseline), c.caption);
            x += w;
        }
        m_p.setPen(QPen(Qt::black, mm(0.3)));
        m_p.drawLine(QPointF(0, top + h), QPointF(mm(m_layout.rowWidthMm()), top + h));
        return top + h + mm(1);
    }

    void footer()
    {
        // The footer fills the page from 1 mm below m_footerTop down to the bottom.
        const double top = m_footerTop + mm(1), h = m_height - top;
        m_p.setPen(QPen(Qt::gray, mm(0.2)));
        m_p.drawLine(QPointF(0, m_footerTop + mm(0.5)), QPointF(m_width, m_footerTop + mm(0.5)));
        m_p.setPen(Qt::black);
        m_p.setFont(reportFont(8));
        m_p.drawText(QRectF(0, top, m_width / 3, h), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Velmora Organizer"));
        m_p.setFont(reportFont(9));
        // The page caption is centred across the whole width; the name at the left and the group
        // at the right take a third each.
        const QString page = m_layout.footerCaption.trimmed() + QLatin1Char(' ') + QString::number(m_page);
        m_p.drawText(QRectF(0, top, m_width, h), Qt::AlignHCenter | Qt::AlignVCenter, page);
        if (m_layout.groupLabel)
            m_p.drawText(QRectF(m_width * 2 / 3, top, m_width / 3, h), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Gruppo: ") + m_r.group);
    }

    const Report &m_r;
    const ReportLayout &m_layout;
    QPagedPaintDevice &m_device;
    QPainter &m_p;
    double m_dpi;
    double m_scale = 1;
    double m_width = 0, m_height = 0;
    double m_footerTop = 0;
    // Where rows begin on the current page: below the title band on the first, below the captions
    // on the others.
    double m_pageTop = 0;
    // The top of the next drawing on the current page, in unscaled units.
    double m_y = 0;
    int m_page = 0;
};

} // namespace

ReportPainter::ReportPainter(const Report &report) : m_report(report) {}

// Set before painting, so the width and height PageWriter reads are those of this page.
void ReportPainter::preparePage(QPagedPaintDevice &device) const { device.setPageLayout(pageLayout()); }

int ReportPainter::paint(QPagedPaintDevice &device, const Progress &progress) const
{
    QPainter p;
    if (!p.begin(&device))
        return 0;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    PageWriter pages(m_report, device, p);
    pages.firstPage();
    // With no rows the report still has one page with its bands and footer.
    const int total = m_report.count();
    for (int i = 0; i < total; ++i) {
        pages.row(m_report.rows.at(i));
        // After each row with the rows done so far; false ends the painter mid-page and gives 0,
        // which writePdf turns into a cancelled file with an empty error.
        if (progress && !progress(i + 1, total)) {
            p.end();
            return 0;
        }
    }
    // newPage writes the footer of every earlier page; this writes the last one.
    pages.finish();
    p.end();
    return pages.pages();
}

QPageLayout ReportPainter::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4),
                       m_report.layout().landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

bool ReportPainter::writePdf(const QString &path, QString *error, const Progress &progress) const
{
    // The PDF's title is the layout's title, trimmed.
    return writePdfFile(path, pageLayout(), m_report.layout().title.trimmed(), error,
                        [&](QPagedPaintDevice &pdf) { return paint(pdf, progress) > 0; });
}

} // namespace vk
