#pragma once

#include "printing/Report.h"

#include <QPageLayout>
#include <QString>
#include <functional>

class QPagedPaintDevice;

namespace vk {

// Draws a report on paper (a printer, the preview, a PDF file): A4 with
// 10 mm margins in the layout's orientation; the title band on the first
// page, the column captions on every page, the detail rows with their texts
// wrapped in their columns (a row grows with its longest text; a row taller
// than what is left of the page moves to the next one, and a row taller
// than a whole page is split between two lines of text, so no line is ever
// cut or lost), the page footer on every page.
class ReportPainter {
public:
    // After each row; false stops the drawing.
    using Progress = std::function<bool(int done, int total)>;

    explicit ReportPainter(const Report &report);

    // A4, the layout's orientation, 10 mm margins.
    QPageLayout pageLayout() const;
    void preparePage(QPagedPaintDevice &device) const;
    // Draws every page; the number of pages, 0 when stopped or when the
    // device cannot be painted on.
    int paint(QPagedPaintDevice &device, const Progress &progress = {}) const;

    // Writes the report as a PDF file, whole or not at all; false with the
    // reason in error (empty when progress stopped it).
    bool writePdf(const QString &path, QString *error = nullptr, const Progress &progress = {}) const;

private:
    const Report &m_report;
};

} // namespace vk
