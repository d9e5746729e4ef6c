/*
 * Lays plain lines of text out as pages and writes PDF files whole or not at all. paintLines wraps
 * each line with QTextLayout at the device's full width and flows the wrapped lines down the page,
 * starting a new page when the next one would overflow. writePdfFile opens a QSaveFile, lets a
 * caller's function draw on a QPdfWriter over it, and commits the file only when that function
 * returns true. writeLinesPdf joins the two on an A4 portrait page.
 */
#include "printing/gui/PlainPages.h"

#include <functional>

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

namespace vk {

int paintLines(QPagedPaintDevice &device, const QStringList &lines, const QFont &font)
{
    QPainter p;
    if (!p.begin(&device))
        return 0;
    // The font is rebuilt for the device so that its metrics follow the device's resolution and
    // not the screen's.
    const QFont f(font, &device);
    p.setFont(f);
    p.setPen(Qt::black);
    const double width = device.width(), height = device.height();
    int pages = 1;
    double y = 0;
    for (const QString &text : lines) {
        QTextLayout layout(text, f, &device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double lineTop = 0;
        // Positions here are relative to this one paragraph; the page position is added only when
        // each line is drawn.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, lineTop));
            lineTop += line.height();
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // The y > 0 test draws a line taller than the whole page on an empty page instead of
            // opening new pages for it forever.
            if (y + line.height() > height && y > 0) {
                device.newPage();
                ++pages;
                y = 0;
            }
            // Subtracting line.y() undoes the paragraph-relative position, so the line lands at
            // the page's running y.
            line.draw(&p, QPointF(0, y - line.y()));
            y += line.height();
        }
        if (layout.lineCount() == 0) // an empty line still takes its place
            y += QFontMetricsF(f, &device).lineSpacing();
    }
    p.end();
    return pages;
}

bool writePdfFile(const QString &path, const QPageLayout &layout, const QString &title, QString *error,
                  const std::function<bool(QPagedPaintDevice &)> &paint)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // The writer lives only in this block, so it is destroyed before commit() is called.
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("Velmora Organizer"));
        pdf.setTitle(title);
        pdf.setResolution(600);
        pdf.setPageLayout(layout);
        if (!paint(pdf)) {
            // Cancelling leaves any earlier file at path as it was; the error is cleared so a stop
            // by the caller can be told from an I/O failure.
            file.cancelWriting();
            if (error)
                error->clear();
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

namespace {
const QPageLayout A4Portrait(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                             QPageLayout::Millimeter);
} // namespace

bool writeLinesPdf(const QString &path, const QStringList &lines, const QFont &font, QString *error)
{
    return writePdfFile(path, A4Portrait, QString(), error,
                        [&](QPagedPaintDevice &d) { return paintLines(d, lines, font) > 0; });
}

} // namespace vk
